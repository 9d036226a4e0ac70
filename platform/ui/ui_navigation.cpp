// Focus navigation: the arrow keys and the pad's d-pad move a focus between the widgets that a
// touch could reach, Enter or the pad's A presses the focused one.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

Vec2 centre(const Rect& r) {
  return Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

// The direction asked for this frame, or (0, 0). Screen axes: y grows downwards.
Vec2 askedDirection(const Input& in) {
  if (in.keyDown("Up") || in.gamepadButtonDown("dpup")) return Vec2(0, -1);
  if (in.keyDown("Down") || in.gamepadButtonDown("dpdown")) return Vec2(0, 1);
  if (in.keyDown("Left") || in.gamepadButtonDown("dpleft")) return Vec2(-1, 0);
  if (in.keyDown("Right") || in.gamepadButtonDown("dpright")) return Vec2(1, 0);
  return Vec2(0);
}

}  // namespace

void UiSystem::setNavigation(bool on) {
  navigation_ = on;
  if (!on) navFocus_.reset();
}

std::vector<Selectable*> UiSystem::navigationTargets() const {
  std::vector<Selectable*> out;
  for (const LaidOutWidget& w : widgets_) {
    if (!w.shown || w.alpha <= 0.001f || w.pixelRect.width <= 0 || w.pixelRect.height <= 0) {
      continue;
    }
    Selectable* s = w.object->getComponent<Selectable>();
    if (!s || !s->isInteractable()) continue;
    // Only what a touch at its centre would reach: a panel drawn over the menu hides the
    // buttons beneath it from the focus too.
    if (hitTest(centre(w.pixelRect)) != s) continue;
    out.push_back(s);
  }
  return out;
}

void UiSystem::routeNavigation() {
  Input* in = engine_.module<Input>();
  if (!navigation_ || !in || focused_.get()) return;
  const Vec2 dir = askedDirection(*in);
  const bool pressAsked =
      in->keyDown("Return") || in->keyDown("Keypad Enter") || in->gamepadButtonDown("a");
  if (dir == Vec2(0) && !pressAsked) return;

  const std::vector<Selectable*> targets = navigationTargets();
  Selectable* current = navFocus_.get();
  if (current && std::find(targets.begin(), targets.end(), current) == targets.end()) {
    current = nullptr;  // hidden or covered since: start again
  }
  auto rectOf = [&](Selectable* s) { return laidOutFor(&s->gameObject())->pixelRect; };

  if (dir != Vec2(0)) {
    Selectable* best = nullptr;
    if (!current) {
      // The first press lands on the top left widget, reading order.
      float bestKey = std::numeric_limits<float>::max();
      for (Selectable* s : targets) {
        Vec2 c = centre(rectOf(s));
        float key = c.y * 4 + c.x;
        if (key < bestKey) bestKey = key, best = s;
      }
    } else {
      // Widgets ahead that share some of the focus's row (or column) come first, nearest
      // first: a wide button centred over two small ones is reached from either. Without one,
      // the nearest ahead, sideways distance counting double.
      const Rect here = rectOf(current);
      const Vec2 from = centre(here);
      float bestCost = std::numeric_limits<float>::max();
      for (Selectable* s : targets) {
        if (s == current) continue;
        const Rect r = rectOf(s);
        Vec2 d = centre(r) - from;
        float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead <= 1) continue;
        float side = std::abs(d.x * dir.y - d.y * dir.x);
        bool overlaps = dir.x != 0 ? (r.y < here.y + here.height && here.y < r.y + r.height)
                                   : (r.x < here.x + here.width && here.x < r.x + r.width);
        float cost = overlaps ? ahead : 1e6f + ahead + 2 * side;
        if (cost < bestCost) bestCost = cost, best = s;
      }
      if (!best) best = current;  // at the edge: stay
    }
    if (best) navFocus_ = Ref<Selectable>(best);
    return;
  }
  if (current) {
    if (auto* field = dynamic_cast<InputField*>(current)) setFocus(field);
    current->simulatedClick(centreEvent(*current));
  }
}

}  // namespace platform
