#pragma once
// The game's build list: every scene by build position and name, and the first scene a run
// opens (the start-up scene, or a level straight away when the command line asks for one).

#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace scenes {

struct RunSetup {
  std::string mode;              // "free", "challenge", "endless" or empty
  std::optional<int> route;      // career route to open directly
  std::optional<int> parking;    // parking level to open directly, 1 to 30
  std::optional<int> challenge;  // challenge to open directly (its preparation, level mode 1)
  bool autopilot = false;
  bool widgetDemo = false;   // open the widget demo screen instead of the game
  bool openingShot = false;  // career routes open with their cut-scene
};

void registerBuildList(platform::Engine& engine, const RunSetup& setup);
// Loads the first scene; false (logged) when the build list cannot provide it.
bool startFirstScene(platform::Engine& engine);

}  // namespace scenes
