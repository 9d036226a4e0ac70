#pragma once
// Internal to the gameplay scene's builder: small helpers that place widgets in the driving
// display's style and bind them to the level controller. Every binding holds a checked Ref to
// GamePlay, so a button pressed after the controller is gone does nothing.

#include <functional>
#include <string>

#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/state_light.h"
#include "platform/ui/widget_factory.h"

namespace scenes::gameplay::ui {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using GamePlayRef = platform::Ref<GamePlay>;

// Driving display colours: the common theme plus the pedal and lamp colours.
inline constexpr Color kGo = platform::theme::kButtonGo;
inline constexpr Color kStop = platform::theme::kButtonDanger;
inline constexpr Color kControl = Color::rgba8(30, 38, 54, 215);  // round control buttons
inline constexpr Color kControlLight = Color::rgba8(58, 70, 92, 225);
inline constexpr Color kAmber = platform::theme::kAccent;
// Behind a panel's card: a light tint, so the stopped city stays in view.
inline constexpr Color kBackdrop = Color::rgba8(6, 10, 18, 60);
inline constexpr Color kTextDim = platform::theme::kTextDim;

// Anchors kTopLeft .. kBottomRight of the reference screen (y grows downwards).
using namespace platform::anchor;

// A button placed at an anchor of its parent, its label at the given size.
inline platform::Button* button(GameObject& parent, const std::string& name,
                                const std::string& label, Color color, Vec2 anchor, Vec2 position,
                                Vec2 size, float fontSize = platform::theme::kButtonTextSize,
                                float radius = platform::theme::kButtonRadius) {
  return platform::placed::button(parent, name, label, color, anchor, position, size,
                                  {.radius = radius, .outlineAlpha = 0.18f, .fontSize = fontSize});
}

using platform::placed::cover;  // a full-screen layer (backdrop of a panel, overlays)
using platform::placed::panel;
using platform::placed::text;

// --- bindings to the level's components (GamePlay, DriveControls) ---------------------------

template <class C>
std::function<void()> call(platform::Ref<C> c, void (C::*fn)()) {
  return [c, fn] {
    if (C* g = c.get()) (g->*fn)();
  };
}
template <class C, class A>
std::function<void()> call(platform::Ref<C> c, void (C::*fn)(A), A arg) {
  return [c, fn, arg] {
    if (C* g = c.get()) (g->*fn)(arg);
  };
}

inline void onClick(platform::Button* b, std::function<void()> fn) {
  b->onClick.addListener(std::move(fn));
}
// A control that acts while held: fn(true) when pressed, fn(false) when let go.
template <class C>
void onHold(platform::Button* b, platform::Ref<C> c, void (C::*fn)(bool)) {
  b->onPress.addListener(call(c, fn, true));
  b->onRelease.addListener(call(c, fn, false));
}
// Panel buttons click audibly.
inline void clicks(platform::Button* b, GamePlayRef gp) {
  b->onClick.addListener(call(gp, &GamePlay::ButtonSoundClick));
}
// Driving controls tell the orbit camera to ignore the finger while it is down.
inline void blocksOrbit(platform::Button* b, GamePlayRef gp) {
  b->onPress.addListener(call(gp, &GamePlay::touchscreen, true));
  b->onRelease.addListener(call(gp, &GamePlay::touchscreen, false));
}

// A switch button lit while the component reports it on; with bright given, fully lit only
// while that also holds (a blinker between flashes keeps just the lit outline).
template <class C>
platform::StateLight* litWhile(platform::Button& b, platform::Ref<C> c, bool (C::*on)() const,
                               bool (C::*bright)() const = nullptr) {
  auto* light = b.gameObject().addComponent<platform::StateLight>();
  light->isOn = [c, on] {
    const C* g = c.get();
    return g && (g->*on)();
  };
  if (bright) {
    light->isBright = [c, bright] {
      const C* g = c.get();
      return g && (g->*bright)();
    };
  }
  return light;
}

}  // namespace scenes::gameplay::ui
