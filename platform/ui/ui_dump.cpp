// The widget trees as JSON, for tests, scripted runs and bug reports.
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/shapes.h"
#include "platform/ui/slider.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// The tests run in order and the first match returns, so a new kind must be placed ahead of the
// kinds it is combined with on one object. An object with none of these components is reported as
// Rect.
std::string kindOf(const GameObject& o) {
  // The most specific role wins: a button's Image is only its face.
  if (o.getComponent<Canvas>()) return "Canvas";
  if (o.getComponent<Button>()) return "Button";
  if (o.getComponent<Slider>()) return "Slider";
  if (o.getComponent<Toggle>()) return "Toggle";
  if (o.getComponent<InputField>()) return "InputField";
  if (o.getComponent<SteeringWheel>()) return "SteeringWheel";
  if (o.getComponent<Shapes>()) return "Shapes";
  if (o.getComponent<Text>()) return "Text";
  if (o.getComponent<Panel>()) return "Panel";
  if (o.getComponent<Image>()) return "Image";
  return "Rect";
}

// Searches depth first in child order, checking each child before that child's own descendants.
// The object's own Text is not considered, and null means there is none below.
const Text* firstTextBelow(const GameObject& o) {
  for (const Transform* c : o.transform().children()) {
    if (const Text* t = c->gameObject().getComponent<Text>()) return t;
    if (const Text* t = firstTextBelow(c->gameObject())) return t;
  }
  return nullptr;
}

nlohmann::json node(const GameObject& o) {
  nlohmann::json j;
  j["name"] = o.name();
  j["kind"] = kindOf(o);
  j["shown"] = o.activeInHierarchy();

  // Starts as JSON null so that the key is written for every widget, even one that has no text.
  nlohmann::json text = nullptr;
  if (const auto* t = o.getComponent<Text>()) {
    text = t->text;
  } else if (const auto* f = o.getComponent<InputField>()) {
    text = f->text();
  } else if (o.getComponent<Button>() || o.getComponent<Toggle>()) {
    if (const Text* t = firstTextBelow(o)) text = t->text;  // the label
  }
  j["text"] = text;

  nlohmann::json value = nullptr;
  if (const auto* s = o.getComponent<Slider>()) {
    value = s->value();
  } else if (const auto* t = o.getComponent<Toggle>()) {
    value = t->isOn();
  } else if (const auto* w = o.getComponent<SteeringWheel>()) {
    // The Image test comes last because a slider, toggle or wheel may carry an Image on the same
    // object, and its fill would then hide the real value.
    value = w->angle();
  } else if (const auto* img = o.getComponent<Image>(); img && !o.getComponent<Button>()) {
    value = img->fillAmount;  // bars are images filled part way
  }
  j["value"] = value;

  const auto* sel = o.getComponent<Selectable>();
  j["interactable"] = sel ? (sel->interactable && sel->enabled()) : false;

  nlohmann::json children = nlohmann::json::array();
  for (const Transform* c : o.transform().children()) {
    // Skipping a child that is about to be destroyed drops its whole subtree, since the recursion
    // never enters it.
    if (!c->gameObject().destroyPending()) children.push_back(node(c->gameObject()));
  }
  j["children"] = std::move(children);
  return j;
}

}  // namespace

nlohmann::json UiSystem::dumpJson() {
  // The laid-out list is emptied at the end of each frame, so a dump taken between frames needs
  // its own layout pass.
  layout();
  nlohmann::json canvases = nlohmann::json::array();
  for (const LaidOutWidget& w : widgets_) {
    // Depth 0 marks the outermost canvases. Deeper widgets are reached through node()'s recursion
    // and would appear twice if they were added here.
    if (w.depth == 0) canvases.push_back(node(*w.object));
  }
  return nlohmann::json{{"canvases", std::move(canvases)}};
}

bool UiSystem::dumpUi(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  // If the file did not open, the dump is skipped and the stream stays failed, so the check below
  // reports it.
  if (out) out << dumpJson().dump(2) << '\n';
  out.close();  // a write the disk refuses shows only once the buffer is flushed
  if (!out) {
    log::error("ui: cannot write the widget dump to " + path);
    return false;
  }
  return true;
}

}  // namespace platform
