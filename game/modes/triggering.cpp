/*
 * Moves the parking bus from Driving to Parked to Complete, or from Driving to Failed, on trigger
 * and collision events. Trigger entries and exits maintain the count of covered bay halves; the
 * entry that makes it two calls parked(), which schedules ParkCar(), which in turn schedules
 * openLevelPanel(). Nothing here returns the state to Driving, so an instance plays one level
 * ending.
 */
#include "game/modes/triggering.h"

#include <algorithm>

#include "game/camera/new_cam_rot.h"
#include "game/services/analytics.h"
#include "game/services/my_pkg_manager.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/render/material.h"

namespace {
// Engine colour channels are 0..1; the bay's 255-scale values are clamped into them, so
// (255, 0, 0, 75) is full red at full opacity. The floor is kept see-through instead.
constexpr float kBayAlpha = 0.45f;

void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}
bool isBayHalf(const std::string& tag) {
  return tag == "End1" || tag == "End2";
}
}  // namespace

void Triggering::start() {
  // The open count comes from the level grid; a level reached another way (the command line,
  // a test) must still never write back fewer open levels than the save holds.
  levelHandler->LevelsUnlocked =
      std::max(levelHandler->LevelsUnlocked, getPref(pref::kLevelUnlocked));
  colliderCount_ = 0;
  paint(1, 0, 0, kBayAlpha);
}

void Triggering::paint(float r, float g, float b, float alpha) {
  for (auto* m : {ParkArea.get(), sprite.get()}) {
    if (!m) continue;
    m->color = {r, g, b, m == sprite.get() ? 1.0f : alpha};
  }
}

void Triggering::play(std::size_t i) {
  if (i < audio.size()) {
    if (auto* s = audio[i].get()) s->play();
  }
}

std::string Triggering::result() const {
  switch (state_) {
    case State::Driving:
      return "driving";
    case State::Parked:
      return "parked";
    // Between ParkCar() and the panel the state is already Complete, but the text stays "parked"
    // until openLevelPanel() has run; with the default delays that is from 2 s to 3 s after
    // parking.
    case State::Complete:
      return panelShown_ ? "complete" : "parked";
    case State::Failed:
      return "failed";
  }
  return "driving";
}

void Triggering::onTriggerEnter(platform::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == "Pointer") {
    other.gameObject().setActive(false);
    return;
  }
  if (!isBayHalf(tag)) return;
  ++colliderCount_;
  // Acts only while Driving, so covering the bay again after parking or a crash starts no second
  // sequence.
  if (colliderCount_ == 2 && state_ == State::Driving) {
    other1_ = other.gameObject().handle();
    parked();
  }
}

void Triggering::onTriggerExit(platform::Collider& other) {
  if (!isBayHalf(other.gameObject().tag())) return;
  // fail() and openLevelPanel() reset the count to zero while the bus may still stand in a half.
  // Without the floor a later exit would take it to -1, and the next two entries would reach only
  // 1.
  colliderCount_ = std::max(0, colliderCount_ - 1);
  platform::log::debug("bay halves covered: " + std::to_string(colliderCount_));
}

void Triggering::parked() {
  state_ = State::Parked;
  paint(0, 1, 0, kBayAlpha);
  if (auto* bus = gameObject().getComponent<VehicleController>()) {
    bus->hold();  // kinematic, body roll undone
  } else if (auto* body = gameObject().getComponent<platform::RigidBody>()) {
    body->setIsKinematic(true);
  }
  GlobalValues::SteerSpeed = 400;
  play(2);
  show(particles, true);
  if (NewCamRot::ins) NewCamRot::ins->check = true;
  invoke(kParkCar, parkedToComplete_s, [this] { ParkCar(); });
}

void Triggering::ParkCar() {
  GlobalValues::stop3 = true;
  const int level = levelHandler->CurrentLevel;
  if (colliderCount_ == 2) {
    state_ = State::Complete;
    if (NewCamRot::ins) NewCamRot::ins->completed = true;
    invoke(kOpenPanel, completeToPanel_s, [this] { openLevelPanel(); });
    // LevelsUnlocked is a count and level is 0-based. With 3 open, finishing level 2 gives 3 >= 3
    // and opens a fourth; replaying level 0 gives 1 >= 3 and changes nothing.
    if (level + 1 >= levelHandler->LevelsUnlocked && level != kLastLevel) {
      ++levelHandler->LevelsUnlocked;
      auto& prefs = platform::Preferences::instance();
      setPref(prefs, pref::kLevelUnlocked, levelHandler->LevelsUnlocked);
      prefs.save();
    }
    play(0);
  }
  sendAnalyticsEvent("level_complete" + std::to_string(level));
  platform::log::debug("level_complete" + std::to_string(level));
  if (level == kRatingLevel && MyPkgManager::Instance) MyPkgManager::Instance->RateUs();
}

void Triggering::openLevelPanel() {
  const int level = levelHandler->CurrentLevel;
  if (level <= kLastLevel - 1) {
    show(levelPanel, true);
  } else if (level == kLastLevel) {
    show(Win, true);
  }
  // The stored half leads up two parents, from half to zones to bay, so the whole bay is hidden
  // whichever half was entered last. A missing object or parent on the way just leaves the bay
  // shown.
  if (auto* half = other1_.get()) {
    if (auto* zones = half->transform().parent()) {
      if (auto* bay = zones->parent()) bay->gameObject().setActive(false);
    }
  }
  colliderCount_ = 0;  // after the hide: the halves' exits must not count below it
  if (NewCamRot::ins) NewCamRot::ins->completed = false;
  setPref(pref::kCount, 8);
  panelShown_ = true;
}

void Triggering::onCollisionEnter(const platform::Collision& collision) {
  // The state test lets one hit fail the level: later contacts, and those after parking, are
  // ignored.
  if (collision.tag != "Enemy" || state_ != State::Driving) return;
  fail();
}

void Triggering::fail() {
  state_ = State::Failed;
  play(1);
  if (auto* bus = gameObject().getComponent<VehicleController>()) {
    bus->hold();
  } else if (auto* body = gameObject().getComponent<platform::RigidBody>()) {
    body->setIsKinematic(true);
  }
  show(Lose, true);
  colliderCount_ = 0;
  const int level = levelHandler->CurrentLevel;
  sendAnalyticsEvent("level_Failed" + std::to_string(level));
  platform::log::debug("level_fail" + std::to_string(level));
}
