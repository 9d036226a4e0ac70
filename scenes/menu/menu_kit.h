#pragma once
// Internal to the menu and start-up builders: widgets placed in the menu's look (the common
// theme, large rounded buttons, dark glass panels over the showroom) and the few colours the
// menu adds to the theme.

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/widget_factory.h"

namespace scenes::menu::kit {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

inline constexpr Color kGlass = Color::rgba8(14, 20, 32, 214);  // panels over the 3D view
inline constexpr Color kSolid = Color::rgba8(18, 24, 36, 246);  // sheets that need calm
inline constexpr Color kCard = Color::rgba8(34, 44, 62, 236);   // cards inside a panel
inline constexpr Color kCardLight = Color::rgba8(52, 66, 90, 240);
inline constexpr Color kGo = platform::theme::kButtonGo;
inline constexpr Color kBlue = platform::theme::kButton;
inline constexpr Color kAmber = platform::theme::kAccent;
inline constexpr Color kDanger = platform::theme::kButtonDanger;
inline constexpr Color kDim = platform::theme::kTextDim;
inline constexpr Color kLock = Color::rgba8(12, 16, 24, 250);  // lock veil over a locked card
inline constexpr Color kDarkText = Color::rgba8(30, 24, 10);

// Anchors kTopLeft .. kBottomRight of a parent's rect, y down.
using namespace platform::anchor;

inline platform::Panel* panel(GameObject& parent, const std::string& name, Vec2 anchor,
                              Vec2 position, Vec2 size, Color color = kGlass,
                              float radius = platform::theme::kPanelRadius) {
  return platform::placed::panel(parent, name, anchor, position, size, color, radius);
}

using platform::placed::text;

// A rounded button (never rounder than half its height) with a faint outline and a bold label;
// the click runs onClick.
inline platform::Button* button(GameObject& parent, const std::string& name,
                                const std::string& label, Color color, Vec2 anchor, Vec2 position,
                                Vec2 size, std::function<void()> onClick = {},
                                float fontSize = platform::theme::kButtonTextSize) {
  platform::Button* b =
      platform::placed::button(parent, name, label, color, anchor, position, size,
                               {.radius = std::min(platform::theme::kButtonRadius, size.y * 0.5f),
                                .outlineAlpha = 0.16f,
                                .fontSize = fontSize});
  if (onClick) b->onClick.addListener(std::move(onClick));
  return b;
}

inline platform::Image* image(GameObject& parent, const std::string& name, Color color, Vec2 anchor,
                              Vec2 position, Vec2 size, float radius = 0) {
  platform::Image* img = platform::makeImage(parent, name, color);
  platform::layoutOf(*img).place(anchor, position, size);
  img->cornerRadius = radius;
  img->raycastTarget = false;
  return img;
}

using platform::placed::cover;  // a full-size layer over the parent (backdrops, veils)

// A panel that fades and settles in whenever it is shown.
inline void openClip(GameObject& panel, Vec2 restPosition) {
  auto* anim = panel.addComponent<platform::ClipAnimation>();
  platform::Clip open;
  open.name = "Open";
  open.ease = platform::Ease::Out;
  open.fade = {{0, 0}, {0.22f, 1}};
  open.move = {{0, restPosition + Vec2(0, 24)}, {0.22f, restPosition}};
  anim->addClip(open);
  anim->playOnEnable = "Open";
  anim->unscaledTime = true;
}

}  // namespace scenes::menu::kit
