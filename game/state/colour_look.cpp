/*
 * Measures how far two colours differ in lightness, by linearising clamped channels and weighting
 * them into a luminance.
 */
#include "game/state/colour_look.h"

#include <algorithm>
#include <cmath>

namespace {
float linear(float channel) {
  const float c = std::clamp(channel, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float relativeLuminance(const platform::Color& c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrastRatio(const platform::Color& a, const platform::Color& b) {
  const float la = relativeLuminance(a), lb = relativeLuminance(b);
  // Taking the larger over the smaller makes argument order irrelevant.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
