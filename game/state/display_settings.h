#pragma once
// The Graphics screen's settings as the save keeps them: window or fullscreen ("Fullscreen"),
// the window's size ("Resolution", "1600x900"), vsync ("Vsync"), the renderer's quality level
// ("QualityLevel", 0 low to 2 high; what each level turns on is the renderer's
// QualitySettings), the interface's scale in percent ("UiScale", 75 to 150) and the
// colour-blind look ("ColourBlind").
//
// A stored value that makes no sense (a size of "12x4", "wide", a scale of 90 in a save from
// elsewhere) reads as the default, never as an error: the player can always fix it on the
// screen.
//
// The window, the renderer and the interface belong to the app, so the game reaches them
// through two settable functions: the applier (called whenever a setting changes and at
// start-up) and the display-modes query. Without them (headless runs, tests) applying only
// remembers the settings, and the modes are the fallback list.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/preferences.h"

struct Resolution {
  int width = 1280;
  int height = 800;
  bool operator==(const Resolution&) const = default;
};

// Window sizes outside these bounds are refused (a size of 0 or of a wall of monitors is a
// damaged save, not a choice).
inline constexpr Resolution kMinResolution{800, 600};
inline constexpr Resolution kMaxResolution{7680, 4320};
inline constexpr int kMinUiScalePercent = 75;
inline constexpr int kMaxUiScalePercent = 150;
inline constexpr int kUiScaleStepPercent = 25;

struct DisplaySettings {
  bool fullscreen = false;
  Resolution resolution{};
  bool vsync = true;
  int qualityLevel = 1;
  int uiScalePercent = 100;
  bool colourBlind = false;
  bool operator==(const DisplaySettings&) const = default;
};

// "1600x900" -> {1600, 900}; nullopt for anything else or a size outside the bounds.
std::optional<Resolution> parseResolution(std::string_view text);
std::string resolutionName(Resolution r);

// The sizes offered when the display lists none (offscreen, headless, a driver that answers
// nothing): common desktop sizes from small to large.
std::vector<Resolution> fallbackResolutions();

// What the save holds, each value checked; `defaultQuality` is the level for a save without one
// (the device's memory picks it at start-up).
DisplaySettings readDisplaySettings(const platform::Preferences& prefs, int defaultQuality = 1);
void writeDisplaySettings(platform::Preferences& prefs, const DisplaySettings& settings);
// F11's toggle: the window mode alone (the run's --no-vsync must not become the save's).
void storeFullscreen(platform::Preferences& prefs, bool fullscreen);

// Sets the settings live (the applier) and remembers them as the current ones.
void applyDisplaySettings(const DisplaySettings& settings);
// The settings last applied (the defaults before any call).
const DisplaySettings& currentDisplaySettings();
// Replaces the applier; nullptr: applying only remembers.
void setDisplayApplier(std::function<void(const DisplaySettings&)> applier);

// The window sizes the display offers, largest first with no repeats; the fallback list when
// no query is set or it answers none.
std::vector<Resolution> displayModes();
void setDisplayModesQuery(std::function<std::vector<Resolution>()> query);

// Whether the colour-blind look is on (read from the save each call, so a marker built after
// the setting changed sees it).
bool colourBlindLook();
