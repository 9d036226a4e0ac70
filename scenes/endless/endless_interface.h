#pragma once
// The endless scene's own interface canvas, "EndlessCanvas" (tag "UI", above the gameplay
// panels), laid out the way Endless finds it by position:
//   0 "EndlessPausePanel"     0 card "PAUSED" with the run so far, 1 "Resume", 2 "Restart",
//                             3 "MainMenu"
//   1 "EndlessFailPanel"      0 card "RUN OVER" with the reason ("EndlessFailText") and the
//                             run's distance, 1 "Restart", 2 "MainMenu"
//   2 "EndlessCompletePanel"  0 card, 1 "Next", 2 "Restart", 3 "MainMenu" (the road has no end,
//                             so nothing opens it; Endless wires it all the same)
//   3 "EndlessHud"            the distance read-out: "DistanceValue", "BestDistance"
//   4 "Loading"               0 "LoadingBar" (filled from the left), 1 "LoadingText",
//                             2 "LoadingPercent"
// The level controller's pause, fail and completion panels and its loading overlay are pointed
// at these, so its own operations (pause, the crash allowance, the revive offer) open them.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

class GamePlay;

namespace platform {
class Text;
}

namespace scenes::endless {

struct EndlessInterface {
  platform::GameObject* canvas = nullptr;
  platform::Text* distance = nullptr;
  platform::Text* best = nullptr;
  platform::Text* pauseDistance = nullptr;
  platform::Text* failDistance = nullptr;
};

EndlessInterface buildEndlessInterface(platform::Scene& scene, GamePlay& gamePlay);

}  // namespace scenes::endless
