/*
 * Restarts the countdown when the label is shown and steps it by reading the number back from the
 * label's own text, so the text is the only state.
 */
#include "game/passengers/counter.h"

#include <charconv>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {
platform::Text* label(const platform::Component& c) {
  return c.gameObject().getComponent<platform::Text>();
}
}  // namespace

void Counter::onEnable() {
  if (auto* t = label(*this)) t->text = kStartText;
  CounterFunction();
}

void Counter::onDisable() {
  if (auto* t = label(*this)) t->text = kStartText;
}

// From "5", enabling gives "4", three more calls reach "1", and the fourth ends the countdown. A
// value of 0 or less ends it at once.
void Counter::CounterFunction() {
  platform::Text* t = label(*this);
  if (!t) return;
  int value = 0;
  const std::string& s = t->text;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A label that does not hold a number is a scene fault: leave it alone.
  if (err != std::errc() || end != s.data() + s.size()) return;
  if (value > 1) {
    t->text = std::to_string(value - 1);
    return;
  }
  t->setEnabled(false);
  platform::Transform* parent = transform().parent();
  if (!parent) return;
  if (platform::Transform* close = parent->find(kCloseName)) {
    if (auto* b = close->gameObject().getComponent<platform::Button>()) b->interactable = true;
  }
}
