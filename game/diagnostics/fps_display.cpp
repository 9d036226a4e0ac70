#include "game/diagnostics/fps_display.h"

#include <cmath>

#include "platform/core/time.h"

namespace {
// 600 frames of 1/30 s add up to a hair under 20 s in floating point; without the slack
// that shows as 29.
constexpr double kRateSlack = 1e-3;
}  // namespace

std::string FPSDisplay::averageText(std::int64_t frames, double seconds, int* average) {
  int rate = 0;
  if (seconds > 0 && frames > 0) {
    rate = static_cast<int>(std::floor(static_cast<double>(frames) / seconds + kRateSlack));
  }
  if (average) *average = rate;
  return std::to_string(rate) + " FPS";
}

void FPSDisplay::update() {
  // frameCount() counts finished frames; this one is being made.
  const std::string text =
      averageText(time().frameCount() + 1, time().unscaledTime(), &avgFrameRate);
  if (display_Text && display_Text->text != text) display_Text->text = text;
}
