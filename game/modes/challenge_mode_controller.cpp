/*
 * Referees one challenge in the gameplay scene. At start it picks the challenge from the stored
 * number and shows the read-outs it needs; from then on update runs the clock and watches the
 * condition, while a repeating call adds up the distance. Reaching the time or distance goal
 * weighs the condition against the counts kept in GamePlay and can end in completion or failure. A
 * revive, noticed through GamePlay's OnceSpawn, can reopen a failed challenge, but a paid one
 * stays decided. Other code gets the reward and distance through providers registered in awake.
 */
#include "game/modes/challenge_mode_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/audio/audio_manager.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/play/play_helpers.h"
#include "game/state/coins.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/traffic/traffic_pool.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"

using namespace play_detail;
using Kind = Challenge::Cmodes;

ChallengeModeController* ChallengeModeController::Instante = nullptr;

namespace {
constexpr float kFinishDrag = 3;         // the bus's linear drag once the challenge is won
constexpr float kSecondsPerHour = 3600;  // km/h over one second, in km
constexpr int kLastCompleteChallenges = kMaxChallenges + 1;

// The text on a read-out frame's first child.
void setFirstChildText(const platform::ObjectHandle& frame, const std::string& value) {
  platform::GameObject* o = frame.get();
  if (!o || o->transform().childCount() < 1) return;
  setObjectText(&o->transform().child(0)->gameObject(), value);
}

float busSpeed(const GamePlay* gp) {
  const SimpleCarController* bus = gp ? gp->_currentCar.get() : nullptr;
  return bus ? bus->CurrentSpeed : 0.0f;
}

// Whether the condition allows completion now (the table both objectives share); nullopt for
// kinds the objective does not judge.
std::optional<bool> conditionMet(const Challenge& c, const GamePlay& gp) {
  // All three comparisons are strict. Collision with Value 3 passes at 2 crashes and fails at 3;
  // Overtakes with Value 2 fails at 2 and passes at 3.
  switch (c.state) {
    case Kind::Traffic_Rules:
      return c.Value > static_cast<float>(gp.trafficRulesBreakAmountDone);
    case Kind::Collision:
      return c.Value > static_cast<float>(gp.CollisionAmountDone);
    case Kind::Overtakes:
      return c.Value < static_cast<float>(gp.OverTakeAmountDone);
    default:
      return std::nullopt;
  }
}
}  // namespace

std::string ChallengeModeController::clockText(int minutes, int seconds) {
  return "0" + std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

// Turns the 1-based number into an index: challenge 1 is Missions[0]. The result is nullptr for a
// number outside the list, and it points into Missions, so it may go stale if that list is
// changed.
const Mission* ChallengeModeController::mission() const {
  const int i = currentMissionIndex - 1;
  if (i < 0 || i >= static_cast<int>(Missions.size())) return nullptr;
  return &Missions[static_cast<std::size_t>(i)];
}

void ChallengeModeController::awake() {
  Instante = this;
  // The providers capture nothing and look Instante up at each call, so they answer nullopt when
  // no controller is there, it is idle or it has no mission.
  level_links::setChallengeRewardProvider([]() -> std::optional<int> {
    const ChallengeModeController* c = Instante;
    if (!c || !c->running() || !c->mission()) return std::nullopt;
    return c->mission()->Reward;
  });
  level_links::setDistanceProvider([]() -> std::optional<float> {
    const ChallengeModeController* c = Instante;
    if (!c || !c->running() || !c->mission()) return std::nullopt;
    if (c->mission()->objective().state != Kind::Distance) return std::nullopt;
    return c->CoveredDistance;
  });
}

void ChallengeModeController::onDestroy() {
  // A controller that has been replaced as Instante must not unregister its successor's providers.
  if (Instante != this) return;
  Instante = nullptr;
  level_links::setChallengeRewardProvider(nullptr);
  level_links::setDistanceProvider(nullptr);
}

void ChallengeModeController::start() {
  mode = VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Challenge) ? 1 : 0;
  if (mode != 1 || Missions.empty()) {
    mode = 0;
    show(ChallengePanel, false);
    return;
  }
  show(ChallengePanel, true);
  const int stored = getPref(prefs(), pref::kCurrentChallenge);
  // The list is not empty here, so the bounds are in order. With 15 missions a stored 0 plays 1
  // and a stored 20 plays 15; the stored value itself is left as it is.
  currentMissionIndex = std::clamp(stored, 1, static_cast<int>(Missions.size()));
  if (stored != currentMissionIndex) {
    platform::log::warning("challenge " + std::to_string(stored) + " does not exist; playing " +
                           std::to_string(currentMissionIndex));
  }
  Result = false;
  const Mission& m = *mission();
  IsTimeBased = m.objective().state == Kind::Time;
  show(timerText, IsTimeBased);
  const bool distance = m.objective().state == Kind::Distance;
  show(distanceText, distance);
  // One call per second is what CalDistance's arithmetic counts on; changing the interval means
  // changing its divisor too.
  if (distance) invokeRepeating(kDistanceCall, 1, 1, [this] { CalDistance(); });
  if (m.condition().state == Kind::Speed_Limited) {
    // Holds the clock from the first frame, until update has seen the bus go faster than the
    // limit.
    Speed_LimitBased = true;
    CurrentlimitedSpeed = m.condition().Value;
  }
  setFirstChildText(timerText, clockText(0, 0));
  setFirstChildText(distanceText, "0.0 km");
  if (auto* t = objectiveText.get()) t->text = m.title + ": " + describeObjective(m.objective());
}

GamePlay* ChallengeModeController::gamePlay() const {
  if (!level_) {
    if (auto* found = engine().findObjectOfType<GamePlay>(true)) level_ = found;
  }
  return level_.get();
}

void ChallengeModeController::update() {
  if (mode != 1) return;
  GamePlay* gp = gamePlay();
  const Mission* m = mission();
  if (!gp || !m) return;
  if (firstFrame_) {
    // After the level controller's own start, which gives every non-career level 5 crashes.
    firstFrame_ = false;
    if (m->condition().state == Kind::Collision) {
      gp->CollisionAmountAllowed = static_cast<int>(m->condition().Value);
      gp->CrashOccur();
    }
    revivesSeen_ = gp->OnceSpawn;
    // The goals were sized on heavy traffic: light traffic leaves too few cars to pass. Handed
    // over once every start has run, so the traffic pool has published where it goes.
    level_links::setSpawnBurst(spawnBurstForDensity(trafficDensity));
  }
  forgiveAfterRevive();

  // Works with the hold flag set at the end of the previous frame. A timeCount of 125.4 gives
  // whole 125, min 2 and sec 5; a goal of 3 is reached when timeCount gets to 180.
  if (!Result && IsTimeBased && !Speed_LimitBased) {
    timeCount += static_cast<float>(time().deltaTime());
    const int whole = static_cast<int>(timeCount);
    min = whole / 60;
    sec = whole % 60;
    setFirstChildText(timerText, clockText(min, sec));
    if (m->objective().Value <= static_cast<float>(min)) IsTimeMissionComplete();
  }
  // In spite of its name, the flag holds the clock under every condition. With a limit of 60 it
  // holds at 60 km/h and releases above; without one CurrentlimitedSpeed is 0, and standing_kmh,
  // 0.5 by default, is the limit.
  Speed_LimitBased = busSpeed(gp) <= std::max(CurrentlimitedSpeed, standing_kmh);

  // A rules condition that can no longer be met is lost now, not at the end of the drive.
  if (m->condition().state == Kind::Traffic_Rules && !failed_ && !paid_ &&
      static_cast<float>(gp->trafficRulesBreakAmountDone) >= m->condition().Value) {
    // Set before the call, because FailedChallenge chooses its revive wording by it.
    lostOnRules_ = true;
    FailedChallenge();
  }
  refreshCondition();
}

void ChallengeModeController::forgiveAfterRevive() {
  GamePlay* gp = gamePlay();
  if (!gp || gp->OnceSpawn == revivesSeen_) return;
  revivesSeen_ = gp->OnceSpawn;
  // The revive was granted and play goes on: the challenge is open again.
  if (lostOnRules_ && !shownSelf(gp->RevivePanel) && !shownSelf(gp->Fail_Panel)) {
    const Mission* m = mission();
    if (m) {
      // Puts the count below the limit, or update would declare the challenge lost again at once:
      // with Value 3, a count of 3 becomes 2. A count that is already lower stays.
      gp->trafficRulesBreakAmountDone =
          std::min(gp->trafficRulesBreakAmountDone, static_cast<int>(m->condition().Value) - 1);
    }
    lostOnRules_ = false;
    failed_ = false;
  }
  if (!shownSelf(gp->RevivePanel) && !shownSelf(gp->Fail_Panel)) failed_ = false;
}

void ChallengeModeController::CalDistance() {
  const Mission* m = mission();
  if (mode != 1 || !m) return;
  // The speed at this moment stands for the whole second: 36 km/h adds 36 / 3600 = 0.01 km.
  CoveredDistance += busSpeed(gamePlay()) / kSecondsPerHour;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f km", static_cast<double>(CoveredDistance));
  setFirstChildText(distanceText, buf);
  // Judged on the unrounded distance: at 2.46 km the display already shows 2.5, but a goal of 2.5
  // is not reached yet.
  if (CoveredDistance >= m->objective().Value) {
    IsDistanceMissionComplete();
    cancelInvoke(kDistanceCall);
  }
}

void ChallengeModeController::decide(bool complete) {
  if (complete) {
    CompleteChallenge();
  } else {
    FailedChallenge();
  }
}

void ChallengeModeController::IsTimeMissionComplete() {
  Result = true;
  const Mission* m = mission();
  GamePlay* gp = gamePlay();
  if (!m || !gp) return;
  // No verdict counts as won: JustTime asks for nothing more, and a speed condition has already
  // been enforced by the clock standing still at lower speeds.
  decide(conditionMet(m->condition(), *gp).value_or(true));
}

void ChallengeModeController::IsDistanceMissionComplete() {
  const Mission* m = mission();
  GamePlay* gp = gamePlay();
  if (!m || !gp) return;
  // Any other condition (JustTime included) leaves the challenge open.
  if (auto met = conditionMet(m->condition(), *gp)) decide(*met);
}

void ChallengeModeController::CompleteChallenge() {
  GamePlay* gp = gamePlay();
  const Mission* m = mission();
  if (!gp || !m) return;
  // A shown result blocks every later outcome: the reward is paid once.
  if (shownSelf(gp->Fail_Panel) || shownSelf(gp->CompletePanel) || paid_) return;
  AudioManager* a = audio();
  if (a) a->Engine(false);
  show(gp->GamePlayCanvas, false);
  if (a) a->PlayUISFX("challengeComplete");
  show(gp->CompletePanel, true);
  SimpleCarController* bus = gp->_currentCar.get();
  if (bus) {
    if (auto* body = bus->r_body.get()) body->setDrag(kFinishDrag);
  }
  if (a) a->ToggleFootSteps(false);
  // Kept apart from the panel's visibility, so hiding the completion panel does not open the way
  // to a second payment.
  paid_ = true;
  addCoins(m->Reward);
  // The stored value runs one ahead of the furthest win, and replaying an earlier challenge leaves
  // it alone: at 5, winning 3 changes nothing and winning 5 stores 6. Winning 15 stores 16, the
  // upper limit.
  if (currentMissionIndex >= getPref(prefs(), pref::kCompleteChallenges)) {
    setPref(prefs(), pref::kCompleteChallenges,
            std::min(currentMissionIndex + 1, kLastCompleteChallenges));
  }
  setText(gp->CompletePaneLTitle, "CHALLENGE COMPLETE");
  show(gp->_TripReward, false);
  show(gp->_ParkingReward, false);
  show(gp->_challengeReward, true);
  if (auto* row = gp->_challengeReward.get()) {
    if (row->transform().childCount() >= 2) {
      setObjectText(&row->transform().child(1)->gameObject(), std::to_string(m->Reward));
    }
  }
  show(gp->_TextMore, true);
  setObjectText(gp->_TextMore.get(), std::to_string(m->Reward));
  if (bus) bus->PauseAllSounds();
  // The completion card stands over a stopped city, as a route's does.
  gp->pause().holdPlay();
  prefs().save();
}

void ChallengeModeController::FailedChallenge() {
  GamePlay* gp = gamePlay();
  if (!gp) return;
  if (shownSelf(gp->Fail_Panel) || shownSelf(gp->CompletePanel)) return;
  failed_ = true;
  const Mission* m = mission();
  const std::string why = m ? describeCondition(m->condition()) : std::string();
  setText(gp->ReviveTitle, "CHALLENGE LOST");
  setText(gp->ReviveText, "Watch a video to keep driving: one " +
                              std::string(lostOnRules_ ? "rule break" : "crash") +
                              " forgiven, +3 minutes");
  setText(gp->FailTitle, "CHALLENGE FAILED");
  setText(gp->FailText, (why.empty() ? std::string("The challenge") : "\"" + why + "\"") +
                            " was not met. Try again?");
  // With ReviveChancetoSpawn at 1, an OnceSpawn of 0 leads to the revive offer and 1 straight to
  // the fail panel.
  if (gp->OnceSpawn >= gp->ReviveChancetoSpawn) {
    show(gp->Fail_Panel, true);
    if (auto* bus = gp->_currentCar.get()) bus->PauseAllSounds();
    show(gp->GamePlayCanvas, false);
  } else {
    show(gp->RevivePanel, true);
  }
  gp->pause().holdPlay();
}

void ChallengeModeController::refreshCondition() {
  if (auto* t = conditionText.get()) t->text = conditionProgress();
}

std::string ChallengeModeController::conditionProgress() const {
  const Mission* m = mission();
  const GamePlay* gp = gamePlay();
  if (!m || !gp) return "";
  const Challenge& c = m->condition();
  const std::string of = " / " + std::to_string(static_cast<int>(c.Value));
  switch (c.state) {
    case Kind::Collision:
      return "Crashes " + std::to_string(gp->CollisionAmountDone) + of;
    case Kind::Traffic_Rules:
      return "Rule breaks " + std::to_string(gp->trafficRulesBreakAmountDone) + of;
    case Kind::Overtakes:
      // The condition wants more than Value, so the figure shown is one higher: Value 2 reads
      // "need 3".
      return "Overtakes " + std::to_string(gp->OverTakeAmountDone) + " (need " +
             std::to_string(static_cast<int>(c.Value) + 1) + ")";
    case Kind::Speed_Limited:
      return describeCondition(c);
    default:
      return "Just drive";
  }
}

std::string ChallengeModeController::outcome() const {
  // Payment outranks failure. "failed" is not final: once a revive clears the flag, the answer is
  // "running" again.
  if (paid_) return "complete";
  if (failed_) return "failed";
  return "running";
}
