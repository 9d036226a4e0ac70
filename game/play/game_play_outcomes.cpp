// How a level ends: time-out, revive offer and revive, failure, career completion, the reward
// offers of the result screens, the next level and every way of leaving the level.

#include <algorithm>
#include <exception>

#include "game/audio/audio_manager.h"
#include "game/play/bus_contacts.h"
#include "game/play/game_play.h"
#include "game/play/level_links.h"
#include "game/play/play_helpers.h"
#include "game/services/analytics.h"
#include "game/services/my_pkg_manager.h"
#include "game/services/store_pages.h"
#include "game/state/coins.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_assets.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

using namespace play_detail;

namespace {
constexpr int kReviveBonus_s = 180;
constexpr int kLastRouteToUnlock = kCareerRoutes;  // RoutesUnlocked never goes past it
// Next() still advances from route 14 to 15, and leaves 15 where it is.
constexpr int kLastRouteToAdvance = 14;
constexpr int kLastChainedCareerLevel = 4;  // "Next" after a higher level returns to the menu
constexpr int kMenuBuildIndex = 1;
constexpr int kSnowBuildIndex = 2;
constexpr const char* kMenuScene = "UI";
constexpr const char* kCareerScene = "off";

// What the revive offer and the fail panel say for each way of losing a level.
struct FailureWording {
  // Both panels share the title; the text below it differs, since one offers a video and the other
  // a new try.
  const char* title;
  const char* revive;
  const char* fail;
};
// The wordings are function statics, so the returned reference stays valid after the call.
const FailureWording& wordingFor(GamePlay::FailReason reason) {
  static const FailureWording outOfTime{"OUT OF TIME", "Watch a video to keep driving: +3 minutes",
                                        "The clock ran out before the last stop. Try again?"};
  static const FailureWording crashes{
      "TOO MANY CRASHES", "Watch a video to keep driving: one crash forgiven, +3 minutes",
      "One crash too many for this route. Try again?"};
  static const FailureWording zone{"LEVEL FAILED", "Watch a video to keep driving: +3 minutes",
                                   "The route is not finished. Try again?"};
  switch (reason) {
    case GamePlay::FailReason::TooManyCrashes:
      return crashes;
    case GamePlay::FailReason::FailZone:
      return zone;
    // Leaves the switch for the return below, which also covers a value outside the enumerators.
    case GamePlay::FailReason::OutOfTime:
      break;
  }
  return outOfTime;
}

// Return-screen codes of "CameFromScene".
constexpr int kCameFromMainMenu = 0;
constexpr int kCameFromCareerNext = 3;
constexpr int kCameFromOtherLevel = 4;

// The bus's own level end belongs to its contacts; a bus without them just skips the step.
template <class Bus>
void busFinishLevel(Bus& bus) {
  // The template keyword is needed because Bus is a template parameter: without it the compiler
  // would read the < after getComponent as less-than.
  if (auto* c = bus.gameObject().template getComponent<BusContacts>()) c->FinishLevel();
}

// Accepts null, so callers can pass the result of _currentCar.get() unchecked.
void pauseBusSounds(SimpleCarController* bus) {
  if (bus) bus->PauseAllSounds();
}

// The leaving operations never let a failure escape into the button handler.
template <class Fn>
void leaving(const char* what, Fn&& fn) {
  // A throw ends fn at that point and its later steps do not run. Standard exceptions are logged
  // under the operation's name, others are dropped.
  try {
    fn();
  } catch (const std::exception& e) {
    platform::log::debug(std::string(what) + ": " + e.what());
  } catch (...) {
  }
}
}  // namespace

void GamePlay::engineAndAmbienceOff() {
  if (auto* a = audio()) {
    a->Engine(false);
    a->ToggleAmbient(false);
    a->ToggleAmbientInternal(false);
  }
}

void GamePlay::LevelTimeOut() {
  if (resultShown()) return;
  // Fills the texts of both panels before either opens. If the offer is turned down,
  // HideRevivefunction() shows the fail panel without writing a reason, and relies on this one.
  explainFailure(FailReason::OutOfTime);
  // With the defaults the first time-out finds 0 < 1 and makes the offer; once a revive has been
  // taken, the next one fails the level outright.
  if (OnceSpawn < ReviveChancetoSpawn) {
    show(RevivePanel, true);
    pause().holdPlay();
    return;
  }
  failLevel();
}

void GamePlay::explainFailure(FailReason reason) {
  const FailureWording& w = wordingFor(reason);
  setText(ReviveTitle, w.title);
  setText(ReviveText, w.revive);
  setText(FailTitle, w.title);
  setText(FailText, w.fail);
}

// The reason has to be written with explainFailure() before this call, as the fail panel opens
// here with whatever text it holds.
void GamePlay::failLevel() {
  show(GamePlayCanvas, false);
  show(Fail_Panel, true);
  pause().holdPlay();
  // Without a route asset the event is reported for route 0; on route 3 its name ends in "fail3".
  int route = routeHandler ? routeHandler->CurrentRoute : 0;
  sendAnalyticsEvent("highway_level_fail" + std::to_string(route));
  if (auto* a = audio()) a->Engine(false);
  pauseBusSounds(_currentCar.get());
}

void GamePlay::HideRevivefunction() {
  // A result already on screen stands: a late call must not put the fail panel over it.
  if (resultShown()) return;
  // The offer's countdown waits for an advert on screen: how it ends decides.
  if (MyPkgManager* ads = MyPkgManager::Instance; ads && ads->rewardedShowing()) return;
  show(RevivePanel, false);
  show(GamePlayCanvas, false);
  show(Fail_Panel, true);
  pause().holdPlay();
  if (auto* a = audio()) a->Engine(false);
  pauseBusSounds(_currentCar.get());
}

void GamePlay::WatchRewardedVideo() {
  // Blocks a second press while the advert is requested or running; TakeReward_Revive() enables
  // the button again.
  if (auto* b = ReviveBtn.get()) b->interactable = false;
  ++OnceSpawn;
  MyPkgManager* ads = MyPkgManager::Instance;
  if (!ads) return;
  // The revive is paid only for an advert watched to the end; one closed early ends the offer
  // in a failure, as its countdown would have.
  platform::Ref<GamePlay> self(this);
  // The callbacks hold a Ref instead of this, and test it, because the level may be gone by the
  // time the advert ends.
  ads->ShowRewardedFor({[self] {
                          if (GamePlay* g = self.get()) g->TakeReward_Revive();
                        },
                        [self] {
                          if (GamePlay* g = self.get()) g->HideRevivefunction();
                        }});
}

void GamePlay::TakeReward_Revive() {
  ++OnceSpawn;
  if (auto* b = ReviveBtn.get()) b->interactable = true;
  show(RevivePanel, false);
  // Read before the bonus is added, because a clock that ran out leaves time at 1. That case
  // becomes 181 and needs a new clock, whose first tick shows 03:00. With 50 seconds left the
  // running clock simply carries on from 230.
  bool clockStopped = time <= 1;
  time += kReviveBonus_s;
  if (clockStopped) LevelTimeDisplay();
  // Forgives one crash, 3 becoming 2, and stays at 0 after a time-out without crashes.
  CollisionAmountDone = std::max(0, CollisionAmountDone - 1);
  CrashOccur();
  // RevivePanel counts as a panel that asks, so it has to be hidden above before this test; any
  // other open panel keeps play held.
  if (!pause().panelAsksPlayer()) pause().releasePlay();
}

void GamePlay::FinishLevel() {
  if (RouteHandler* rh = routeHandler) {
    // Only finishing the furthest unlocked route opens another: on route 5 of 5 the count goes to
    // 6, while replaying route 3 changes nothing.
    if (rh->CurrentRoute >= rh->RoutesUnlocked && rh->RoutesUnlocked < kLastRouteToUnlock) {
      rh->RoutesUnlocked = addToCounter(pref::kRouteUnlocked, 1, rh->RoutesUnlocked);
    }
  }
  if (auto* bus = _currentCar.get()) busFinishLevel(*bus);
  if (auto* a = audio()) a->Engine(false);
  pause().holdPlay();
}

void GamePlay::Next() {
  show(RevivePanel, false);
  if (mode == 2) {
    setPref(prefs(), pref::kCameFromScene, kCameFromCareerNext);
    int c = getPref(prefs(), pref::kPdCurrentLevel);
    // From level 4 the career goes on to 5; from 5 it returns to the menu, where MainMenu()
    // overwrites the return code set above.
    if (c > kLastChainedCareerLevel) {
      MainMenu();
    } else {
      // Stored before the load because start() reads it to choose the level record.
      setPref(prefs(), pref::kPdCurrentLevel, c + 1);
      engine().time().setTimeScale(1);
      leaving("Next", [&] { engine().scenes().loadAsync(kCareerScene); });
    }
    // Runs whether the next level or the menu was chosen. lateUpdate() mirrors the new route into
    // the preferences.
    if (routeHandler && routeHandler->CurrentRoute <= kLastRouteToAdvance) {
      ++routeHandler->CurrentRoute;
    }
  } else {
    ChallangeMenu();
  }
  show(NoTouchPanel, true);
}

void GamePlay::MainMenu() {
  leaving("MainMenu", [&] {
    engineAndAmbienceOff();
    // The panels hold the time scale at 0, so it is put back before leaving.
    engine().time().setTimeScale(1);
    show(Loading, true);
    engine().scenes().loadAsync(kMenuScene);
    setPref(prefs(), pref::kCameFromScene, kCameFromMainMenu);
    show(NoTouchPanel, true);
  });
}

void GamePlay::ChallangeMenu() {
  leaving("ChallangeMenu", [&] {
    engineAndAmbienceOff();
    engine().time().setTimeScale(1);
    show(Loading, true);
    // Differs from MainMenu() in loading by build index and in the return code it stores.
    engine().scenes().loadAsync(kMenuBuildIndex);
    setPref(prefs(), pref::kCameFromScene, kCameFromOtherLevel);
    show(NoTouchPanel, true);
  });
}

void GamePlay::PausePanelMainMenu() {
  leaving("PausePanelMainMenu", [&] {
    engineAndAmbienceOff();
    show(Loading, true);
    if (auto* ads = MyPkgManager::Instance) ads->HidePrimaryRect();
    engine().scenes().load(kMenuScene);
    engine().time().setTimeScale(1);
    setPref(prefs(), pref::kCameFromScene, kCameFromMainMenu);
    show(NoTouchPanel, true);
  });
}

void GamePlay::Restart() {
  leaving("Restart", [&] {
    engine().time().setTimeScale(1);
    if (auto* a = audio()) a->Engine(false);
    // Reloads whichever scene is active, and the stored level is untouched, so the same level
    // starts over.
    engine().scenes().loadAsync(engine().activeScene().buildIndex());
    show(NoTouchPanel, true);
  });
}

void GamePlay::Next_Weather_Continue() {
  // Both preferences are set before the load is requested, so the new scene can read them.
  setPref(prefs(), pref::kPdCurrentLevelS, 1);
  setPref(prefs(), pref::kSnowWeather, 1);
  engine().scenes().loadAsync(kSnowBuildIndex);
  show(NoTouchPanel, true);
}

void GamePlay::hideNextButton() {
  show(_TextMore, true);
}
