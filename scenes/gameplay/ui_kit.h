#pragma once
// Internal to the gameplay scene's builder: small helpers that place widgets in the driving
// display's style and bind them to the level controller. Every binding holds a checked Ref to
// GamePlay, so a button pressed after the controller is gone does nothing.

#include <functional>
#include <string>

#include "game/play/game_play.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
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
inline constexpr Color kBackdrop = Color::rgba8(6, 10, 18, 170);
inline constexpr Color kTextDim = platform::theme::kTextDim;

// Anchors (x, y) of the reference screen: y grows downwards.
inline constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0};
inline constexpr Vec2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr Vec2 kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};

// A button placed at an anchor of its parent, its label at the given size.
inline platform::Button* button(GameObject& parent, const std::string& name,
                                const std::string& label, Color color, Vec2 anchor, Vec2 position,
                                Vec2 size, float fontSize = platform::theme::kButtonTextSize,
                                float radius = platform::theme::kButtonRadius) {
  platform::Button* b = platform::makeButton(parent, name, label, color);
  platform::layoutOf(*b).place(anchor, position, size);
  if (auto* img = b->gameObject().getComponent<platform::Image>()) {
    img->cornerRadius = radius;
    img->outlineColor = Color(1, 1, 1, 0.18f);
    img->outlineThickness = 1.5f;
  }
  if (auto* t = b->gameObject().getComponentInChildren<platform::Text>()) {
    t->fontSize = fontSize;
    t->bold = true;
  }
  return b;
}

inline platform::Text* text(GameObject& parent, const std::string& name, const std::string& value,
                            float size, Vec2 anchor, Vec2 position, Vec2 box,
                            platform::TextAlign align = platform::TextAlign::Center,
                            bool bold = false, Color color = platform::theme::kText) {
  platform::Text* t = platform::makeText(parent, name, value, size, align);
  platform::layoutOf(*t).place(anchor, position, box);
  t->bold = bold;
  t->color = color;
  t->wrap = false;
  return t;
}

inline platform::Panel* panel(GameObject& parent, const std::string& name, Vec2 anchor,
                              Vec2 position, Vec2 size, Color color = platform::theme::kPanel,
                              float radius = platform::theme::kPanelRadius) {
  platform::Panel* p = platform::makePanel(parent, name, color, radius);
  platform::layoutOf(*p).place(anchor, position, size);
  return p;
}

// A full-screen layer (backdrop of a panel, overlays).
inline platform::Image* cover(GameObject& parent, const std::string& name, Color color) {
  platform::Image* img = platform::makeImage(parent, name, color);
  platform::layoutOf(*img).stretch();
  return img;
}

// --- bindings to GamePlay --------------------------------------------------------------------

inline std::function<void()> call(GamePlayRef gp, void (GamePlay::*fn)()) {
  return [gp, fn] {
    if (GamePlay* g = gp.get()) (g->*fn)();
  };
}
template <class A>
std::function<void()> call(GamePlayRef gp, void (GamePlay::*fn)(A), A arg) {
  return [gp, fn, arg] {
    if (GamePlay* g = gp.get()) (g->*fn)(arg);
  };
}

inline void onClick(platform::Button* b, std::function<void()> fn) {
  b->onClick.addListener(std::move(fn));
}
// A control that acts while held: fn(true) when pressed, fn(false) when let go.
inline void onHold(platform::Button* b, GamePlayRef gp, void (GamePlay::*fn)(bool)) {
  b->onPress.addListener(call(gp, fn, true));
  b->onRelease.addListener(call(gp, fn, false));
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

}  // namespace scenes::gameplay::ui
