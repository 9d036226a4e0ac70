#pragma once
// The menu's beginner pointers and the parking tutorial's progress in "ParkingTut".
//
// arrowObject holds six pointers: 0 the PLAY button, 1 the Parking mode card, 2 Route 1 on the
// route screen, 3 bay 1 on the parking grid, 4 the dark overlay of the parking grid, 5 the
// mode screen's caption towards the Parking card.
//
// First frame: "ParkingTut" becomes 1 (started) when it is absent and exactly one parking level
// is open, and 5 (skipped) when more than kSkipLevels are open and it is 4 or less; it never
// goes back. Every frame: the pointers 0, 1, 3, 4 and 5 show while at most one parking level is
// open; pointer 2 keeps its scene state until a route has been chosen ("ParkingTut" above 5),
// then it hides.
//
// The open-level count is the larger of the shared asset's and the saved "levelUnlocked": the
// parking grid loads the asset only when it opens, after this component's first frame.

#include <vector>

#include "game/state/shared_assets.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class TutorialUI : public platform::Component {
 public:
  static constexpr int kPointers = 6;
  static constexpr int kRoutePointer = 2;
  static constexpr int kSkipLevels = 10;
  // "ParkingTut" steps.
  static constexpr int kStarted = 1;
  static constexpr int kLevelChosen = 4;
  static constexpr int kSkipped = 5;
  static constexpr int kRouteChosen = 6;

  std::vector<platform::ObjectHandle> arrowObject;
  LevelHandler* levelHandler = &LevelHandler::instance();

  void start() override;
  void update() override;

  int levelsOpen() const;
};
