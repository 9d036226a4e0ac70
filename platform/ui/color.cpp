/*
 * Packs a float colour into 32 bits, red lowest and alpha highest; 0.5 becomes 128.
 */
#include "platform/ui/color.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::uint32_t Color::packed() const {
  auto byte = [](float v) -> std::uint32_t {
    // Infinity also becomes 0, not 255.
    if (!std::isfinite(v)) v = 0;
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

}  // namespace platform
