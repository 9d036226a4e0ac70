#pragma once
// Shared by the tests of the colour-blind look (a header only): colours as seen with each
// common kind of colour blindness, simulated with the full-severity matrices of Machado,
// Oliveira and Fernandes (2009) on linear RGB, and the lightness contrast between two colours.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/state/colour_look.h"

namespace testsupport {

enum class Vision { Typical, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Typical, Vision::Protanopia,
                                                   Vision::Deuteranopia, Vision::Tritanopia};
inline const char* visionName(Vision v) {
  switch (v) {
    case Vision::Typical:
      return "typical";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
  }
  return "";
}

inline platform::Color seenWith(Vision v, const platform::Color& c) {
  using M = std::array<float, 9>;
  static constexpr M kProtan = {0.152286f, 1.052583f,  -0.204868f, 0.114503f, 0.786281f,
                                0.099216f, -0.003882f, -0.048116f, 1.051998f};
  static constexpr M kDeutan = {0.367322f, 0.860646f,  -0.227968f, 0.280085f, 0.672501f,
                                0.047413f, -0.011820f, 0.042940f,  0.968881f};
  static constexpr M kTritan = {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                                0.147602f, 0.004733f,  0.691367f,  0.303900f};
  if (v == Vision::Typical) return c;
  const M& m = v == Vision::Protanopia ? kProtan : v == Vision::Deuteranopia ? kDeutan : kTritan;
  auto lin = [](float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  };
  auto gamma = [](float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x <= 0.0031308f ? x * 12.92f : 1.055f * std::pow(x, 1 / 2.4f) - 0.055f;
  };
  const float r = lin(c.r), g = lin(c.g), b = lin(c.b);
  return {gamma(m[0] * r + m[1] * g + m[2] * b), gamma(m[3] * r + m[4] * g + m[5] * b),
          gamma(m[6] * r + m[7] * g + m[8] * b), c.a};
}

// The smallest lightness contrast between two colours over every kind of vision.
inline float worstContrast(const platform::Color& a, const platform::Color& b) {
  float worst = 1e9f;
  for (Vision v : kVisions) worst = std::min(worst, contrastRatio(seenWith(v, a), seenWith(v, b)));
  return worst;
}

}  // namespace testsupport
