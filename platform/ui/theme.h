#pragma once
// The one look of the interface: dark slate panels with rounded corners, a warm amber accent,
// blue action buttons and white type. Builders take their colours from here so every screen
// matches.
#include "platform/ui/color.h"

namespace platform::theme {

inline constexpr Color kPanel = Color::rgba8(22, 28, 40, 232);
inline constexpr Color kPanelLight = Color::rgba8(40, 50, 68, 240);
inline constexpr Color kAccent = Color::rgba8(255, 176, 32);
inline constexpr Color kButton = Color::rgba8(44, 118, 232);
inline constexpr Color kButtonDanger = Color::rgba8(222, 64, 64);
inline constexpr Color kButtonGo = Color::rgba8(46, 184, 92);
inline constexpr Color kText = Color::rgba8(250, 251, 253);
inline constexpr Color kTextDim = Color::rgba8(170, 180, 196);
inline constexpr Color kPressedTint = Color::rgba8(190, 196, 206);

inline constexpr float kPanelRadius = 18;  // reference units
inline constexpr float kButtonRadius = 14;
inline constexpr float kTitleSize = 40;
inline constexpr float kBodySize = 24;
inline constexpr float kButtonTextSize = 26;

}  // namespace platform::theme
