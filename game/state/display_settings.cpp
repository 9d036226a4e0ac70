/*
 * Turns stored display preferences into a checked DisplaySettings and back, and keeps the set last
 * applied. Reading judges each value separately, so one damaged entry does not cost the player the
 * others. Applying records the settings and hands them to the applier if one is set; it does not
 * store them, so a change that must last also needs writeDisplaySettings or storeFullscreen.
 */
#include "game/state/display_settings.h"

#include <algorithm>
#include <charconv>

#include "game/state/pref_keys.h"
#include "platform/render/renderer.h"

namespace {

std::function<void(const DisplaySettings&)>& applier() {
  static std::function<void(const DisplaySettings&)> f;
  return f;
}
std::function<std::vector<Resolution>()>& modesQuery() {
  static std::function<std::vector<Resolution>()> f;
  return f;
}
DisplaySettings& current() {
  static DisplaySettings s;
  return s;
}

bool parseInt(std::string_view text, int& out) {
  // from_chars accepts a leading minus, so signs are turned away first.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must use up the whole text: "900p" stops at the p and fails, as does a value too
  // large for int.
  return ec == std::errc() && end == text.data() + text.size();
}

bool withinBounds(Resolution r) {
  return r.width >= kMinResolution.width && r.height >= kMinResolution.height &&
         r.width <= kMaxResolution.width && r.height <= kMaxResolution.height;
}

}  // namespace

std::optional<Resolution> parseResolution(std::string_view text) {
  // Splits at the first x, so "1600x900x2" leaves "900x2" as the height, which parseInt refuses.
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  Resolution r;
  if (!parseInt(text.substr(0, x), r.width) || !parseInt(text.substr(x + 1), r.height)) {
    return std::nullopt;
  }
  if (!withinBounds(r)) return std::nullopt;
  return r;
}

std::string resolutionName(Resolution r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height);
}

std::vector<Resolution> fallbackResolutions() {
  return {{1920, 1080}, {1600, 900}, {1440, 900}, {1366, 768},
          {1280, 800},  {1280, 720}, {1024, 768}};
}

DisplaySettings readDisplaySettings(const platform::Preferences& prefs, int defaultQuality) {
  DisplaySettings s;
  // Only 1 means fullscreen and only 0 turns vsync off, so an odd number lands on the struct's
  // default for either.
  s.fullscreen = getPref(prefs, pref::kFullscreen) == 1;
  s.vsync = getPref(prefs, pref::kVsync) != 0;
  if (auto r = parseResolution(getPref(prefs, pref::kResolution))) s.resolution = *r;
  // hasPref tells an absent level from a stored one, so the caller's default stands in only when
  // nothing is stored or the stored level is out of range.
  const int quality =
      hasPref(prefs, pref::kQualityLevel) ? getPref(prefs, pref::kQualityLevel) : defaultQuality;
  // The caller's default is not checked beforehand, so it is clamped when used.
  s.qualityLevel =
      quality >= platform::kLowestQualityLevel && quality <= platform::kHighestQualityLevel
          ? quality
          : std::clamp(defaultQuality, platform::kLowestQualityLevel,
                       platform::kHighestQualityLevel);
  // Only the screen's steps are offered; anything between them came from outside.
  const int scale = getPref(prefs, pref::kUiScale);
  // 125 is 50 above the minimum, a multiple of 25, and is kept; 110 is 35 above it and becomes
  // 100.
  s.uiScalePercent = scale >= kMinUiScalePercent && scale <= kMaxUiScalePercent &&
                             (scale - kMinUiScalePercent) % kUiScaleStepPercent == 0
                         ? scale
                         : 100;
  s.colourBlind = getPref(prefs, pref::kColourBlind) == 1;
  return s;
}

void writeDisplaySettings(platform::Preferences& prefs, const DisplaySettings& s) {
  setPref(prefs, pref::kFullscreen, s.fullscreen ? 1 : 0);
  setPref(prefs, pref::kResolution, resolutionName(s.resolution));
  setPref(prefs, pref::kVsync, s.vsync ? 1 : 0);
  setPref(prefs, pref::kQualityLevel, s.qualityLevel);
  setPref(prefs, pref::kUiScale, s.uiScalePercent);
  setPref(prefs, pref::kColourBlind, s.colourBlind ? 1 : 0);
}

void storeFullscreen(platform::Preferences& prefs, bool fullscreen) {
  setPref(prefs, pref::kFullscreen, fullscreen ? 1 : 0);
}

void applyDisplaySettings(const DisplaySettings& settings) {
  // Recorded before the applier runs, so an applier that asks for the current settings sees the
  // new ones.
  current() = settings;
  if (applier()) applier()(settings);
}

const DisplaySettings& currentDisplaySettings() {
  return current();
}

void setDisplayApplier(std::function<void(const DisplaySettings&)> f) {
  applier() = std::move(f);
}

std::vector<Resolution> displayModes() {
  std::vector<Resolution> modes;
  if (modesQuery()) {
    for (Resolution r : modesQuery()()) {
      if (withinBounds(r) && std::find(modes.begin(), modes.end(), r) == modes.end()) {
        modes.push_back(r);
      }
    }
  }
  // Also reached when the query listed only sizes outside the bounds.
  if (modes.empty()) modes = fallbackResolutions();
  // Sorts either list by width, then height: 1280x800 comes before 1280x720.
  std::sort(modes.begin(), modes.end(), [](Resolution a, Resolution b) {
    return a.width != b.width ? a.width > b.width : a.height > b.height;
  });
  return modes;
}

void setDisplayModesQuery(std::function<std::vector<Resolution>()> query) {
  modesQuery() = std::move(query);
}

bool colourBlindLook() {
  return getPref(pref::kColourBlind) == 1;
}
