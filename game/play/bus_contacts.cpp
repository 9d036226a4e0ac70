/*
 * Turns the bus's trigger and collision events into game progress: ending a level, calling for
 * traffic, serving a stop or counting a crash. Zones are told apart by tag, and those that must
 * work once are destroyed, with destroyPending() turning away events that arrive before the
 * removal. GamePlay holds the panels and crash counters changed here. FinishLevel() and
 * Parking_FinishLevel() keep separate unlock counters, and of the two only FinishLevel() pays
 * coins.
 */
#include "game/play/bus_contacts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/audio_manager.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/play/stop_scoring.h"
#include "game/services/analytics.h"
#include "game/services/my_pkg_manager.h"
#include "game/services/persistent_ads_manager.h"
#include "game/state/coins.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/state/zone_tags.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"

namespace {

constexpr int kNoSpawnMode = 3;  // GamePlay::mode of the scenes without pooled traffic
constexpr int kLastCongratsFreeLevel = 4;
constexpr int kNightUnlockLevel = 15;
constexpr int kLastParkingUnlockLevel = 10;  // parking levels below this unlock the next
constexpr int kParkingCongratsLevel = 5;

platform::Preferences& prefs() {
  return platform::Preferences::instance();
}
void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}
// An empty handle counts as not shown.
bool shownSelf(const platform::ObjectHandle& h) {
  auto* o = h.get();
  return o && o->activeSelf();
}
void setText(const platform::Ref<platform::Text>& t, const std::string& value) {
  if (auto* c = t.get()) c->text = value;
}
void setObjectText(platform::GameObject* o, const std::string& value) {
  if (!o) return;
  if (auto* t = o->getComponentInChildren<platform::Text>(true)) t->text = value;
}
// The text of a reward row's second child.
void setSecondChildText(const platform::ObjectHandle& row, const std::string& value) {
  auto* o = row.get();
  // A row with fewer than two children is left as it is.
  if (!o || o->transform().childCount() < 2) return;
  setObjectText(&o->transform().child(1)->gameObject(), value);
}

// The advert manager's own Mode when it has one.
template <class M>
int modeOf(const M* manager, int fallback) {
  // Decided at compile time, so this also builds for a manager type that has no Mode member. A
  // null manager gives the fallback too.
  if constexpr (requires { manager->Mode; }) {
    return manager ? static_cast<int>(manager->Mode) : fallback;
  } else {
    return fallback;
  }
}

}  // namespace

void BusContacts::awake() {
  if (!car) car = gameObject().getComponent<SimpleCarController>();
}

GamePlay* BusContacts::gamePlay() {
  // Searched for on first use and kept; while nothing is found, each call searches again, so
  // callers must handle null.
  if (!level) {
    if (auto* found = engine().findObjectOfType<GamePlay>(true)) level = found;
  }
  return level.get();
}

float BusContacts::speedKmh() const {
  auto* c = car.get();
  // With no car the speed reads 0, which is too slow for a crash when crashSpeed_kmh is above 0.
  return c ? c->CurrentSpeed : 0.0f;
}

int BusContacts::paysCoinsMode() const {
  return modeOf(PersistentAdsManager::Instance, advertMode);
}

void BusContacts::onTriggerEnter(platform::Collider& other) {
  platform::GameObject& zone = other.gameObject();
  if (zone.destroyPending()) return;
  GamePlay* gp = gamePlay();
  if (zone.compareTag(zone_tags::EventPoint)) {
    // The name is copied first because it is still needed after the zone has been handed over for
    // destruction.
    std::string name = zone.name();
    scene().destroy(&zone);
    sendEngineEvent("P" + name);
  }
  if (zone.compareTag(zone_tags::FinishPoint)) {
    scene().destroy(&zone);
    Parking_FinishLevel();
  }
  if (zone.compareTag(zone_tags::FailCollider)) {
    // The reason is given before the fail panel is opened.
    if (gp) gp->explainFailure(GamePlay::FailReason::FailZone);
    failLikeAFailZone();
  }
  // When no GamePlay is found the mode cannot be checked, and the spawn goes ahead.
  if (zone.compareTag(zone_tags::SpawnPoint) && !(gp && gp->mode == kNoSpawnMode)) {
    spawncount = 0;
    currentobjectCollider = zone.handle();
    // Ends the repeat of an earlier zone, so that two do not run side by side after the count is
    // reset.
    cancelInvoke(kSpawnCall);
    invokeRepeating(kSpawnCall, 0, spawnInterval_s, [this] { testSpawning(); });
  }
}

void BusContacts::testSpawning() {
  // The first call raises the count to 1 and fills the zone; the second finds 1 and cancels the
  // repeat. Each entry therefore asks for traffic once.
  if (spawncount > 0) {
    cancelInvoke(kSpawnCall);
    return;
  }
  spawncount += 1;
  platform::GameObject* zone = currentobjectCollider.get();
  if (zone && trafficPool) trafficPool(*zone, transform().forward());
}

void BusContacts::onTriggerStay(platform::Collider& other) {
  platform::GameObject& zone = other.gameObject();
  if (zone.compareTag(zone_tags::BusStation)) BusStationStay(zone);
}

bool BusContacts::BusStationStay(platform::GameObject& zone) {
  // Several physics steps can run in one frame before the removal takes effect.
  if (zone.destroyPending()) return false;
  // A bus still rolling is simply tried again on the next stay event, so the stop is served once
  // it slows below stopSpeed_kmh.
  if (speedKmh() >= stopSpeed_kmh) return false;
  const platform::Vec3 bus = transform().position();
  const platform::Vec3 centre = zone.transform().position();
  // Only the x and z offsets are graded, so a height difference between the bus and the zone
  // centre does not matter.
  StopGrade grade = gradeStop(bus.x - centre.x, bus.z - centre.z,
                              StopGradeBounds{perfectStop_m, goodStop_m, averageStop_m});
  if (StopScoring* scoring = StopScoring::current) scoring->countGrade(grade);
  if (GamePlay* gp = gamePlay()) {
    gp->drive().toggleBrake(false);
    gp->camera().EnablePickCam();
  }
  if (auto* c = car.get()) c->OpenDoors();
  // Removing the zone is what keeps one stop from being graded and opened again while the bus
  // stands in it.
  scene().destroy(&zone);
  if (AudioManager* audio = AudioManager::instance) {
    audio->ToggleFootSteps(true);
    audio->PlayDoorOpen();
  }
  return true;
}

void BusContacts::onCollisionEnter(const platform::Collision& collision) {
  if (collision.tag != zone_tags::AICar || !collision.gameObject) return;
  // Copied at every contact, so a changed crashCoolDown_s applies from the next hit.
  crashContacts_.coolDown_s = crashCoolDown_s;
  const bool hard = speedKmh() >= crashSpeed_kmh;
  // Slow contacts are reported too, with hard false, so that crashContacts_ hears of each touch as
  // well as each release.
  if (crashContacts_.touch(collision.gameObject->handle(), time().time(), hard)) {
    CrashWith(collision.tag);
  }
}

void BusContacts::onCollisionExit(const platform::Collision& collision) {
  if (collision.gameObject) crashContacts_.release(collision.gameObject->handle());
}

void BusContacts::onDisable() {
  // A hidden bus hears no more contact ends; what it touched is over.
  crashContacts_.clear();
}

void BusContacts::CrashWith(const std::string& tag) {
  if (speedKmh() < crashSpeed_kmh) return;
  if (tag == zone_tags::Grounds || tag != zone_tags::AICar) return;
  if (AudioManager* audio = AudioManager::instance) {
    if (auto* s = audio->CollisionSound.get()) s->play();
  }
  // The pad shakes with the bang where it has motors; pads without stay still.
  if (auto* input = engine().module<platform::Input>()) input->rumble(0.9f, 0.6f, 350);
  GamePlay* gp = gamePlay();
  if (!gp) return;
  // With CollisionAmountAllowed = 5, last is 4: the first four crashes raise CollisionAmountDone
  // from 0 to 4, and the fifth goes on to the failure branch.
  const int last = gp->CollisionAmountAllowed - 1;
  if (gp->CollisionAmountDone < last) {
    gp->CanCollide = false;
    invoke(kCanCollideCall, kCanCollideDelay_s, [this] {
      // GamePlay is asked for again when the delay ends, because the one seen at the crash may be
      // gone by then.
      if (GamePlay* g = gamePlay()) g->CanCollide = true;
    });
    gp->CollisionAmountDone += 1;
    gp->CrashOccur();
    invoke(kCrackCall, kCrackDelay_s, [this] {
      if (GamePlay* g = gamePlay()) show(g->CrackImage, false);
    });
    return;
  }
  // The count is not raised in this branch, so another crash arrives here again; the panel checks
  // keep it from failing a level whose Fail_Panel or CompletePanel is already up.
  if (gp->CollisionAmountDone == last && !shownSelf(gp->Fail_Panel) &&
      !shownSelf(gp->CompletePanel)) {
    gp->explainFailure(GamePlay::FailReason::TooManyCrashes);
    // With ReviveChancetoSpawn = 1, a revive is offered while OnceSpawn is 0; at 1 the level fails
    // outright.
    if (gp->mode != kNoSpawnMode && gp->OnceSpawn < gp->ReviveChancetoSpawn) {
      show(gp->RevivePanel, true);
      gp->pause().holdPlay();
    } else {
      failLikeAFailZone();
    }
  }
}

// Shared by fail zones and the last allowed crash. Callers give the reason through
// explainFailure() beforehand, since nothing here sets it.
void BusContacts::failLikeAFailZone() {
  GamePlay* gp = gamePlay();
  if (gp) show(gp->Fail_Panel, true);
  if (auto* c = car.get()) c->PauseAllSounds();
  if (gp) {
    show(gp->GamePlayCanvas, false);
    gp->pause().holdPlay();
  }
}

void BusContacts::FinishLevel() {
  GamePlay* gp = gamePlay();
  AudioManager* audio = AudioManager::instance;
  if (audio) audio->Engine(false);
  if (gp) show(gp->GamePlayCanvas, false);

  const int n = getPref(prefs(), pref::kPdCurrentLevel);
  sendAnalyticsEvent("highway_level_complete" + std::to_string(n));
  if (gp) {
    // Levels 1 to 4 open the plain panel, and from level 5 on the congratulations panel takes its
    // place.
    if (n <= kLastCongratsFreeLevel) show(gp->CompletePanel, true);
    if (n > kLastCongratsFreeLevel) show(gp->CompleteCongratesPanel, true);
    // The scenery is left drawn: the completion panel is a card over the stopped city.
  }
  if (MyPkgManager* ads = MyPkgManager::Instance) ads->RateUs();

  if (auto* c = car.get()) {
    if (auto* body = c->r_body.get()) body->setDrag(finishDrag);
  }
  if (audio) audio->ToggleFootSteps(false);

  if (VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Career)) {
    const int unlocked = getPref(prefs(), pref::kLevelsUnlockedS);
    // Saturates at the last route: finishing it again opens nothing beyond it.
    if (n >= unlocked) addToCounter(pref::kLevelsUnlockedS, 1, unlocked);
    // Tested apart from the unlock, so finishing level 15 again shows the panel again; writing the
    // same 1 once more changes nothing.
    if (n == kNightUnlockLevel) {
      if (gp) show(gp->WeatherLevelsPanel, true);
      setPref(prefs(), pref::kNightWeather, 1);
      if (gp) {
        setText(gp->CurrentWeather, "urban city routes");
        setText(gp->NextWeather, "modern city routes");
      }
    }
    // This text remains only when no coins are paid; otherwise the payout below replaces it.
    if (gp) setObjectText(gp->_TextMore.get(), "500");
  }

  // Cleared first so that a finish without payment does not keep an earlier amount.
  RoutePayout = 0;
  if (paysCoinsMode() != 0) {
    // Without a scoring object both parts are 0 and the payout is 0.
    const StopScoring* scoring = StopScoring::current;
    const int f = scoring ? scoring->fares() : 0;
    const int p = scoring ? scoring->stopRewards() : 0;
    // Fares of 600 and stop rewards of 130 pay 730. A negative sum becomes 0, so finishing a route
    // never takes coins away.
    RoutePayout = std::max(0, saturatingAdd(f, p));
    RemainingCoins = addCoins(RoutePayout);
    if (gp) {
      setText(gp->CompletePaneLTitle, "LEVEL COMPLETE");
      show(gp->_challengeReward, false);
      show(gp->_ParkingReward, true);
      show(gp->_TripReward, true);
      show(gp->_TextMore, true);
      setSecondChildText(gp->_TripReward, std::to_string(f));
      setSecondChildText(gp->_ParkingReward, std::to_string(p));
      setObjectText(gp->_TextMore.get(), std::to_string(RoutePayout));
    }
  }
  if (auto* c = car.get()) c->PauseAllSounds();
}

void BusContacts::Parking_FinishLevel() {
  GamePlay* gp = gamePlay();
  if (AudioManager* audio = AudioManager::instance) audio->Engine(false);
  if (gp) {
    show(gp->GamePlayCanvas, false);
    show(gp->CompletePanel, true);
  }
  if (auto* c = car.get()) {
    if (auto* body = c->r_body.get()) {
      // Dynamic and back to kinematic: a body made dynamic starts at rest, so this stops it dead.
      body->setIsKinematic(false);
      body->setIsKinematic(true);
      body->setDrag(finishDrag);
    }
  }
  const int n = getPref(prefs(), pref::kParkingCurrentLevel);
  const int u = getPref(prefs(), pref::kParkingLevelsUnlockedS);
  // Finishing level 9 with 9 unlocked opens the tenth; level 10 opens nothing, and neither does
  // replaying a level below the counter.
  if (n < kLastParkingUnlockLevel && n >= u) addToCounter(pref::kParkingLevelsUnlockedS, 1, u);
  // CompletePanel is already open here, so level 5 shows both panels.
  if (n == kParkingCongratsLevel && gp) show(gp->CompleteCongratesPanel, true);
  if (auto* c = car.get()) c->PauseAllSounds();
}
