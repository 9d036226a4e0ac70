/*
 * Keeps one overlay alive across scenes and draws the frame time as text. update() watches the
 * reveal gesture, lateUpdate() rebuilds the text at intervals, and onGui() draws the text built
 * last. awake() settles which instance stays; a rejected copy sits out those three callbacks
 * through their destroyPending() checks.
 */
#include "game/diagnostics/fps_debug.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

bool FPSDebug::show_ = false;
platform::Ref<FPSDebug> FPSDebug::instanceRef;

namespace {

constexpr float kMsPerSec = 1000;
constexpr int kVirtualWidth = 1280;
constexpr int kVirtualHeight = 800;
constexpr int kRevealFingers = 3;

// At most one decimal and no trailing zero: 16.7, 20, 0.3.
std::string oneDecimal(double value) {
  // Rounding to whole tenths first makes the test below exact: 16.667 gives 167 and prints 16.7,
  // while 20.04 gives 200 and prints 20.
  const double tenths = std::round(value * 10);
  char buf[32];
  if (std::fmod(tenths, 10) == 0) {
    std::snprintf(buf, sizeof buf, "%.0f", tenths / 10);
  } else {
    std::snprintf(buf, sizeof buf, "%.1f", tenths / 10);
  }
  return buf;
}

}  // namespace

std::string FPSDebug::displayText(float frameSeconds) {
  // The negated comparison refuses NaN as well as zero and less.
  if (!(frameSeconds > 0) || !std::isfinite(frameSeconds)) return "";
  const double rate = 1.0 / frameSeconds;
  return oneDecimal(kMsPerSec / rate) + " msf\n(" + std::to_string(std::lround(rate)) + " FPS)";
}

void FPSDebug::autoResize(platform::UiSystem& ui, int screenWidth, int screenHeight) {
  const platform::Vec2 window = ui.windowSize();
  ui.setGuiMatrix(
      {window.x / static_cast<float>(screenWidth), window.y / static_cast<float>(screenHeight)});
}

void FPSDebug::awake() {
  if (instanceRef && instanceRef.get() != this) {
    scene().destroy(&gameObject());
    return;
  }
  instanceRef = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void FPSDebug::start() {
  fps_label.fontSize = static_cast<float>(font_size);
  show_ = true;
}

void FPSDebug::update() {
  if (gameObject().destroyPending()) return;
  if (show_) {
    fps_label.color = font_color;
    fps_label.fontSize = static_cast<float>(font_size);
  }
  const platform::Input* input = engine().module<platform::Input>();
  const bool gesture = input && (input->key("Escape") || input->touchCount() >= kRevealFingers);
  // Letting go resets the count, so the hold must be unbroken.
  if (!gesture) {
    timer_ = 0;
    return;
  }
  if (timer_ < kRevealSeconds) timer_ += time().unscaledDeltaTime();
  if (timer_ >= kRevealSeconds) {
    show_ = true;
    timer_ = 0;
  }
}

void FPSDebug::lateUpdate() {
  if (gameObject().destroyPending()) return;
  const float dt = time().unscaledDeltaTime();
  // Tested before it is reduced, so the refresh falls on the frame after the one that brings the
  // timer to zero or below.
  if (update_timer > 0) {
    update_timer -= dt;
    return;
  }
  update_timer = kRefreshSeconds;
  // A frame of no length has no rate: the last text stays rather than "inf".
  if (!(dt > 0)) return;
  fps = 1.0f / dt;
  fps_s = displayText(dt);
}

void FPSDebug::onGui() {
  if (gameObject().destroyPending()) return;
  platform::UiSystem* ui = engine().module<platform::UiSystem>();
  if (!ui) return;
  // The matrix must be set before the label is drawn through it.
  autoResize(*ui, kVirtualWidth, kVirtualHeight);
  if (show_ && !fps_s.empty()) ui->label(fps_rect, fps_s, fps_label);
}
