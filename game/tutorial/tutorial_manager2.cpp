/*
 * Guides one of four levels from lateUpdate, choosing the routine by CurrentLevel. The routines
 * run again each frame, so the check flags latch the steps that must happen once, while holding_
 * and slowed_ record effects on the bus and the clock that this component has to undo itself. The
 * slow-down ends through a delayed call to FastAgain, or in onDestroy if the scene goes first.
 */
#include "game/tutorial/tutorial_manager2.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/steering_wheel.h"

TutorialManager2* TutorialManager2::instance = nullptr;

void TutorialManager2::awake() {
  instance = this;
}

void TutorialManager2::onDestroy() {
  // Another component may have taken over instance in its own awake by now; clearing it
  // unconditionally would drop that one.
  if (instance == this) instance = nullptr;
  // A slow-down cut short by leaving the level must not slow the next scene.
  if (slowed_) engine().time().setTimeScale(1);
}

void TutorialManager2::start() {
  if (!levelHandler) return;
  if (levelHandler->LevelsUnlocked > kGuidedLevels) {
    Enable_UI();
    return;
  }
  // Gives the level 4 swing a known starting pose, since each of its steps begins from the arm's
  // current rotation.
  if (platform::Transform* arm = swingArm()) arm->setLocalRotation(platform::math::identity());
  for (const auto& panel : UI) {
    if (auto* o = panel.get()) o->setActive(false);
  }
}

void TutorialManager2::Enable_UI() {
  for (const auto& panel : UI) {
    if (auto* o = panel.get()) o->setActive(true);
  }
}

void TutorialManager2::FastAgain() {
  // Cleared so that onDestroy leaves the time scale alone from here on.
  slowed_ = false;
  engine().time().setTimeScale(1);
  show(UI, 0, true);
  show(Arrows, 3, false);
}

void TutorialManager2::lateUpdate() {
  // Tested each frame as well as in start, so guidance stops as soon as the open-level count rises
  // above four during play.
  if (!levelHandler || levelHandler->LevelsUnlocked > kGuidedLevels) return;
  switch (levelHandler->CurrentLevel) {
    case 0:
      show(Arrows, 0, true);
      show(UI, 0, true);
      break;
    case 1:
      guideDirection();
      break;
    case 2:
      guideHold();
      break;
    case 3:
      guideSlowDown();
      break;
    default:
      break;
  }
}

void TutorialManager2::guideDirection() {
  bool forwards = !drivingDirection || drivingDirection() == 1;
  show(UI, 1, forwards);
  show(Arrows, 1, forwards);
  show(UI, 0, !forwards);
  show(Arrows, 0, !forwards);
}

void TutorialManager2::guideHold() {
  // Shown once only; repeating it each frame would bring back the hints that the hold below takes
  // away.
  if (!check2) {
    check2 = true;
    show(UI, 0, true);
    show(Arrows, 0, true);
  }
  auto* bus = Player.get();
  if (!check4 && bus && holdLine.passed(bus->transform().position())) {
    check4 = true;
    show(UI, 0, false);
    show(Arrows, 0, false);
    show(UI, 2, true);
    show(Arrows, 2, true);
    // A body that is already kinematic was frozen by something else, so holding_ stays false and
    // the release below never touches it.
    if (platform::RigidBody* b = body(); b && !b->isKinematic()) {
      b->setIsKinematic(true);
      holding_ = true;
    }
    return;  // the steering that frees the bus comes in later frames
  }
  if (holding_ && playerSteers()) {
    holding_ = false;
    if (platform::RigidBody* b = body()) b->setIsKinematic(false);
    show(Arrows, 2, false);
    show(UI, 0, true);
    show(Arrows, 0, true);
  }
}

void TutorialManager2::guideSlowDown() {
  if (!check2) {
    // A slow-down left over from an earlier scene must not reach this level.
    engine().time().setTimeScale(1);
    check2 = true;
  }
  auto* bus = Player.get();
  // This also applies after the slow-down: a bus that goes back over the line gets UI[0] again and
  // the swing pauses.
  if (!bus || !slowLine.passed(bus->transform().position())) {
    show(UI, 0, true);
    return;
  }
  if (!check3) {
    check3 = true;
    show(UI, 3, true);
    show(Arrows, 3, true);
    show(UI, 0, false);
    slowed_ = true;
    engine().time().setTimeScale(slowTimeScale);
    // The 0.8 s are game time, so at a scale of 0.3 the slow-down lasts about 2.7 s of real time.
    invoke("FastAgain", slowTime_s, [this] { FastAgain(); });
    return;
  }
  if (platform::Transform* arm = swingArm()) {
    platform::Quat target = platform::math::euler(swingAngle_deg, 0, 0);
    // Each frame covers 0.005 of the angle still left: from 0 towards 70 degrees that is 0.35,
    // then about 0.70, slowing as it nears the target. The pace follows the frame count, not
    // elapsed time.
    arm->setLocalRotation(platform::math::slerp(arm->localRotation(), target, swingStep));
  }
}

bool TutorialManager2::playerSteers() const {
  if (auto* wheel = steer.get(); wheel && std::fabs(wheel->angle()) >= releaseAngle_deg) {
    return true;
  }
  return steeringRequested && steeringRequested();
}

void TutorialManager2::show(const std::vector<platform::ObjectHandle>& list, int index,
                            bool shown) {
  if (index < static_cast<int>(list.size())) {
    if (auto* o = list[index].get()) o->setActive(shown);
  }
}

platform::RigidBody* TutorialManager2::body() const {
  auto* bus = Player.get();
  if (!bus) return nullptr;
  // The body may sit on the bus object itself or on one of its parents.
  if (auto* b = bus->getComponent<platform::RigidBody>()) return b;
  return bus->getComponentInParent<platform::RigidBody>();
}

platform::Transform* TutorialManager2::swingArm() const {
  auto* o = obj.get();
  // Child 1 is the second child, so at least two must exist.
  if (!o || o->transform().childCount() < 2) return nullptr;
  return o->transform().child(1);
}
