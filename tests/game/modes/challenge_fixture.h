#pragma once
// The level controller's small scene (tests/game/play/play_fixture.h) in challenge mode, with a
// bare bus whose speed the test sets and a ChallengeModeController holding the missions given.

#include <vector>

#include "../play/play_fixture.h"
#include "game/modes/challenge.h"
#include "game/modes/challenge_mode_controller.h"

namespace modes_test {

using Kind = Challenge::Cmodes;

inline Mission mission(Kind objective, float value, Kind condition, float conditionValue,
                       int reward = 300) {
  Mission m;
  m.Challenges = {{objective, value}, {condition, conditionValue}};
  m.Reward = reward;
  m.title = "Test";
  return m;
}

struct ChallengeWorld : play_test::PlayWorld {
  ChallengeModeController* controller = nullptr;
  SimpleCarController* bus = nullptr;
  platform::GameObject* timer = nullptr;
  platform::GameObject* distance = nullptr;

  // Challenge `index` (1-based) of `missions`, started and run for one frame.
  explicit ChallengeWorld(std::vector<Mission> missions, int index = 1)
      : play_test::PlayWorld(play_test::PlayOptions{static_cast<int>(LevelMode::Challenge)}) {
    store.setInt("CurrentChallenge", index);
    bus = addBus();
    auto* row = object("_challengeReward", false);
    object("Label", true, row);
    object("Amount", true, row)->addComponent<platform::Text>();
    gp->_challengeReward = row->handle();
    gp->_TripReward = object("_TripReward")->handle();
    gp->_ParkingReward = object("_ParkingReward")->handle();
    gp->CompletePaneLTitle = text("CompletePaneLTitle");
    auto* c = object("ChallengeModeController");
    controller = c->addComponent<ChallengeModeController>();
    controller->Missions = std::move(missions);
    controller->ChallengePanel = object("ChallengePanel", false)->handle();
    timer = object("Timer", false);
    object("TimerValue", true, timer)->addComponent<platform::Text>();
    distance = object("Distance", false);
    object("DistanceValue", true, distance)->addComponent<platform::Text>();
    controller->timerText = timer->handle();
    controller->distanceText = distance->handle();
    controller->conditionText = text("ConditionText");
    frames(1);
    // The bus's speed is what the test says: no body to measure it from.
    bus->r_body = nullptr;
  }

  // Drives at kmh for s seconds of game time.
  void drive(float kmh, double s) {
    bus->CurrentSpeed = kmh;
    seconds(s, 0.25);
  }
  std::string timerShown() const {
    return timer->transform().child(0)->gameObject().getComponent<platform::Text>()->text;
  }
  std::string result() const { return gp->levelResult(); }
};

}  // namespace modes_test
