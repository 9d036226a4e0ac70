#pragma once
// ChallengeModeController: watches a running challenge in the gameplay scene. It keeps the
// challenge clock (game time, so pausing stops it; standing still stops it too, and with a speed
// condition it runs only above that speed), the distance covered (a repeating call once a second),
// decides the primary objective against the condition, pays the reward once and opens the next
// challenge, or fails the challenge into the revive offer and then the fail panel.
//
// One per gameplay scene, reached through Instante. It runs only in level mode 1 (challenge): in
// any other mode it hides ChallengePanel at start and stays idle. Every scene reference may be
// missing; the step that needs it is skipped.
//
// Departures kept on purpose:
//   - speeds compare the bus's CurrentSpeed as shown on the dash (km/h), so one second adds
//     CurrentSpeed / 3600 km; the bus counts as standing below standing_kmh;
//   - a Collision condition is the level's crash allowance: the crash that reaches it opens the
//     revive offer at once (a revive forgives one crash);
//   - a Traffic_Rules condition is lost as soon as the breaks reach its Value (it could no longer
//     be met); a revive forgives one break, as it forgives one crash.

#include <string>
#include <vector>

#include "game/modes/challenge.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

class GamePlay;

class ChallengeModeController : public platform::Component {
 public:
  static ChallengeModeController* Instante;

  // --- Scene data ----------------------------------------------------------------------------
  std::vector<Mission> Missions;  // challenge k at index k - 1
  platform::ObjectHandle ChallengePanel;
  // Read-out frames; the text shown is on each one's first child.
  platform::ObjectHandle timerText, distanceText;
  platform::Ref<platform::Text> objectiveText;  // the challenge's title and objective
  platform::Ref<platform::Text> conditionText;  // the condition and how it stands
  int trafficDensity = 3;  // the traffic a challenge is played in, whatever the setting
  float standing_kmh = 0.5f;

  // --- State -----------------------------------------------------------------------------------
  int currentMissionIndex = 1;  // 1-based, from "CurrentChallenge"
  bool Speed_LimitBased = false;
  float CurrentlimitedSpeed = 0;
  bool IsTimeBased = false;
  float timeCount = 0;  // seconds on the challenge clock
  int min = 0, sec = 0;
  bool Result = false;        // the time objective has been decided
  float CoveredDistance = 0;  // km

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void CalDistance();
  void IsTimeMissionComplete();
  void IsDistanceMissionComplete();
  void CompleteChallenge();
  void FailedChallenge();

  // --- Read-outs -------------------------------------------------------------------------------
  bool running() const { return mode == 1; }
  const Mission* mission() const;
  // "running", "complete" or "failed" as far as the challenge itself is decided.
  std::string outcome() const;
  bool rewardPaid() const { return paid_; }
  // The condition's progress as the driving display shows it ("Crashes 1 / 3").
  std::string conditionProgress() const;
  // The clock as shown: "0" + minutes + ":" + two-digit seconds.
  static std::string clockText(int minutes, int seconds);

  static constexpr const char* kDistanceCall = "CalDistance";

 private:
  // The scene's level controller, found on first need.
  GamePlay* gamePlay() const;
  mutable platform::Ref<GamePlay> level_;
  void decide(bool complete);
  void refreshCondition();
  void forgiveAfterRevive();

  int mode = 0;  // 1 in a challenge
  bool firstFrame_ = true;
  bool paid_ = false;
  bool failed_ = false;
  bool lostOnRules_ = false;  // failed because the breaks reached the condition
  int revivesSeen_ = 0;
};
