#pragma once
// Colours of the interface: straight (not premultiplied) RGBA, each channel 0..1.
#include <cstdint>

namespace platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // From 8-bit channels, as colour pickers give them.
  static constexpr Color rgba8(int r, int g, int b, int a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  }
  constexpr Color withAlpha(float alpha) const { return Color(r, g, b, alpha); }
  // Channel-wise product (a tint).
  constexpr Color operator*(const Color& o) const {
    return Color(r * o.r, g * o.g, b * o.b, a * o.a);
  }
  constexpr bool operator==(const Color&) const = default;
  // Packed as ImGui wants it (ABGR in memory order R, G, B, A), channels clamped.
  std::uint32_t packed() const;
};

}  // namespace platform
