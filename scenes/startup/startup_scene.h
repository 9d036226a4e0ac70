#pragma once
// The start-up scene (build position 0): the game's title card over the loading screen, which
// on the first frame writes the first-run defaults, warms up the shaders and loads the menu "UI"
// in the background with its bar and percentage. The defaults must be in the store from the
// first frame on (a short headless run reports them), so the loading screen does not wait for a
// timed splash; the splash component stays available to scenes that want one.

namespace platform {
class SceneBuild;
}

namespace scenes::startup {

// What the version label shows.
inline constexpr const char* kVersionText = "citybus 0.1";

void buildStartupScene(platform::SceneBuild& build);

}  // namespace scenes::startup
