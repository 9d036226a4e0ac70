#pragma once
// The colour-blind-safe look of the markers told apart by colour: the parking bay's states, the
// minimap's route, stop and cars. The colours come from the Okabe-Ito set (told apart with
// each common kind of colour blindness), and each pair that marks two states also differs in
// lightness by a clear contrast ratio, with a shape or pattern on top where one fits: the
// parked bay is filled almost solid, the route carries dark dots, the stop is a diamond.

#include "platform/ui/color.h"

namespace safe_colours {

inline constexpr platform::Color kVermillion = platform::Color::rgba8(213, 94, 0);
inline constexpr platform::Color kYellow = platform::Color::rgba8(240, 228, 66);
inline constexpr platform::Color kBlue = platform::Color::rgba8(0, 114, 178);
inline constexpr platform::Color kSkyBlue = platform::Color::rgba8(86, 180, 233);
// The sky blue lightened, for a state that must stand out from a vermillion one in lightness.
inline constexpr platform::Color kPaleSky = platform::Color::rgba8(153, 217, 255);
inline constexpr platform::Color kNearBlack = platform::Color::rgba8(20, 24, 32);
inline constexpr platform::Color kWhite = platform::Color::rgba8(255, 255, 255);

}  // namespace safe_colours

// Relative luminance of a colour (sRGB channels, alpha ignored), 0 black to 1 white.
float relativeLuminance(const platform::Color& c);
// The lighter's luminance plus 0.05 over the darker's plus 0.05: 1 for the same lightness,
// 21 for black on white.
float contrastRatio(const platform::Color& a, const platform::Color& b);
