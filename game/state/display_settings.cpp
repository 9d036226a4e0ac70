#include "game/state/display_settings.h"

#include <algorithm>
#include <charconv>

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
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool withinBounds(Resolution r) {
  return r.width >= kMinResolution.width && r.height >= kMinResolution.height &&
         r.width <= kMaxResolution.width && r.height <= kMaxResolution.height;
}

}  // namespace

std::optional<Resolution> parseResolution(std::string_view text) {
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
  s.fullscreen = prefs.getInt("Fullscreen", 0) == 1;
  s.vsync = prefs.getInt("Vsync", 1) != 0;
  if (auto r = parseResolution(prefs.getString("Resolution"))) s.resolution = *r;
  const int quality = prefs.getInt("QualityLevel", defaultQuality);
  s.qualityLevel =
      quality >= platform::kLowestQualityLevel && quality <= platform::kHighestQualityLevel
          ? quality
          : std::clamp(defaultQuality, platform::kLowestQualityLevel,
                       platform::kHighestQualityLevel);
  // Only the screen's steps are offered; anything between them came from outside.
  const int scale = prefs.getInt("UiScale", 100);
  s.uiScalePercent = scale >= kMinUiScalePercent && scale <= kMaxUiScalePercent &&
                             (scale - kMinUiScalePercent) % kUiScaleStepPercent == 0
                         ? scale
                         : 100;
  s.colourBlind = prefs.getInt("ColourBlind", 0) == 1;
  return s;
}

void writeDisplaySettings(platform::Preferences& prefs, const DisplaySettings& s) {
  prefs.setInt("Fullscreen", s.fullscreen ? 1 : 0);
  prefs.setString("Resolution", resolutionName(s.resolution));
  prefs.setInt("Vsync", s.vsync ? 1 : 0);
  prefs.setInt("QualityLevel", s.qualityLevel);
  prefs.setInt("UiScale", s.uiScalePercent);
  prefs.setInt("ColourBlind", s.colourBlind ? 1 : 0);
}

void storeFullscreen(platform::Preferences& prefs, bool fullscreen) {
  prefs.setInt("Fullscreen", fullscreen ? 1 : 0);
}

void applyDisplaySettings(const DisplaySettings& settings) {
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
  if (modes.empty()) modes = fallbackResolutions();
  std::sort(modes.begin(), modes.end(), [](Resolution a, Resolution b) {
    return a.width != b.width ? a.width > b.width : a.height > b.height;
  });
  return modes;
}

void setDisplayModesQuery(std::function<std::vector<Resolution>()> query) {
  modesQuery() = std::move(query);
}

bool colourBlindLook() {
  return platform::Preferences::instance().getInt("ColourBlind", 0) == 1;
}
