/*
 * Steps a private copy of the display settings and pushes each change out to the preferences, the
 * display and the labels. onEnable loads the copy; step changes one field, writes and saves it,
 * applies it, sets the quality level and redraws the labels, in that order. The text methods
 * depend only on their arguments, so they work without a screen instance.
 */
#include "game/menu/graphics_screen.h"

#include <algorithm>

#include "game/state/device_quality.h"
#include "platform/prefs/preferences.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"

namespace {

constexpr const char* kQualityNames[] = {"Low", "Medium", "High"};

// Brings value into 0..count-1, for a count above zero. The % operator keeps the sign, so count is
// added before the second %: wrap(-1, 3) goes -1, 2, 2.
int wrap(int value, int count) {
  return ((value % count) + count) % count;
}

}  // namespace

void GraphicsScreen::onEnable() {
  const int running = currentDisplaySettings().qualityLevel;
  // The copy is replaced at every enable, so it picks up settings saved elsewhere while the screen
  // was hidden.
  settings_ = readDisplaySettings(platform::Preferences::instance(), running);
  refresh();
}

void GraphicsScreen::step(Row row, int direction) {
  const int d = direction < 0 ? -1 : 1;
  DisplaySettings& s = settings_;
  switch (row) {
    case Row::Display:
      s.fullscreen = !s.fullscreen;
      break;
    case Row::Resolution: {
      const std::vector<Resolution> modes = displayModes();
      auto at = std::find(modes.begin(), modes.end(), s.resolution);
      // A size the display does not list (an old monitor's) steps onto the list's first.
      const int i = at == modes.end() ? (d > 0 ? -1 : 0) : static_cast<int>(at - modes.begin());
      // For an unlisted size, forward gives -1 + 1 = 0, the first mode; backward gives 0 - 1 = -1,
      // which wraps to the last.
      s.resolution = modes[static_cast<std::size_t>(wrap(i + d, static_cast<int>(modes.size())))];
      break;
    }
    case Row::Vsync:
      s.vsync = !s.vsync;
      break;
    case Row::Quality:
      // The level is shifted to count from 0 for wrap and shifted back afterwards; the + 1
      // includes the highest level.
      s.qualityLevel = platform::kLowestQualityLevel +
                       wrap(s.qualityLevel - platform::kLowestQualityLevel + d,
                            platform::kHighestQualityLevel - platform::kLowestQualityLevel + 1);
      break;
    case Row::UiScale: {
      // Both end values count as steps, hence the + 1. The integer division below drops a
      // percentage between two steps to the lower one before moving.
      const int steps = (kMaxUiScalePercent - kMinUiScalePercent) / kUiScaleStepPercent + 1;
      const int i = (s.uiScalePercent - kMinUiScalePercent) / kUiScaleStepPercent;
      s.uiScalePercent = kMinUiScalePercent + wrap(i + d, steps) * kUiScaleStepPercent;
      break;
    }
    case Row::ColourBlind:
      s.colourBlind = !s.colourBlind;
      break;
  }
  platform::Preferences& prefs = platform::Preferences::instance();
  writeDisplaySettings(prefs, s);
  prefs.save();
  applyDisplaySettings(s);
  // The start-up quality switch and the renderer hear the level the same way.
  setQualityLevel(s.qualityLevel, /*applyExpensiveChanges=*/true);
  refresh();
}

std::string GraphicsScreen::valueText(Row row, const DisplaySettings& s) {
  switch (row) {
    case Row::Display:
      return s.fullscreen ? "Fullscreen" : "Window";
    case Row::Resolution: {
      std::string text =
          std::to_string(s.resolution.width) + " x " + std::to_string(s.resolution.height);
      // Fullscreen takes the desktop's own size; the choice holds for the window.
      return s.fullscreen ? text + " (window)" : text;
    }
    case Row::Vsync:
      return s.vsync ? "On" : "Off";
    case Row::Quality:
      // The clamped level is itself the index, so the names must stay in level order.
      return kQualityNames[std::clamp(s.qualityLevel, platform::kLowestQualityLevel,
                                      platform::kHighestQualityLevel)];
    case Row::UiScale:
      return std::to_string(s.uiScalePercent) + " %";
    case Row::ColourBlind:
      return s.colourBlind ? "On" : "Off";
  }
  return "";
}

std::string GraphicsScreen::qualityText(int level) {
  const platform::QualitySettings q = platform::qualitySettings(level, /*softwareRenderer=*/false);
  std::string text =
      q.msaaSamples > 1 ? std::to_string(q.msaaSamples) + "x anti-aliasing" : "no anti-aliasing";
  text += q.perPixelLighting ? ", light per pixel" : ", light per vertex";
  return text;
}

void GraphicsScreen::refresh() {
  // Each index is cast to a Row, so kRows must match the number of Row entries.
  for (int i = 0; i < kRows; ++i) {
    if (auto* t = values[static_cast<std::size_t>(i)].get()) {
      t->text = valueText(static_cast<Row>(i), settings_);
    }
  }
  if (auto* t = qualityDetail.get()) t->text = qualityText(settings_.qualityLevel);
}
