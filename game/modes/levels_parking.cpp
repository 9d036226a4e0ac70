/*
 * Opens one parking course and keeps the guides to it up to date. initializeLevel settles on a
 * valid index, stores it, dresses the yard, activates the course, places the bus and takes the
 * target position into pos. After that update turns the arrow towards pos each frame, and
 * lateUpdate turns the camera pivot once, for the direction of the level that was opened.
 * loadAgain repeats the set-up from the stored index.
 */
#include "game/modes/levels_parking.h"

#include <cmath>
#include <string>

#include "game/camera/auto_cam.h"
#include "game/services/analytics.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/cars_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace {
void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}
}  // namespace

void LevelsParking::start() {
  a = Levelhandler->CurrentLevel;
  AutoCam::isCamRotate = true;
  initializeLevel(a);
}

void LevelsParking::initializeLevel(int i) {
  const int count = static_cast<int>(levels.size());
  if (count == 0) return;
  if (i < 0 || i >= count) {
    // The level grid offers only 0..29; anything else is a fault upstream, so play level 1.
    platform::log::warning("LevelsParking: level index " + std::to_string(i) +
                           " has no course; opening level 1");
    i = 0;
  }
  // Kept and stored after the fallback, so loadAgain and lateUpdate work with the level really
  // opened, not with a rejected index.
  a = i;
  setPref(pref::kLvl, i);

  if (engine().activeScene().name() == kCourseScene && i <= kLevels - 1) {
    const int g = levelGroup(i);
    // Showing one outline and hiding the other two in the same pass leaves none behind from a
    // level of another group.
    for (int k = 0; k < 3; ++k) show(levelOutline[static_cast<size_t>(k)], k == g);
    if (auto* ground = groundPlane.get()) {
      if (auto* r = ground->getComponent<platform::MeshRenderer>();
          r && mats[static_cast<size_t>(g)]) {
        r->material = mats[static_cast<size_t>(g)];
      }
    }
  }

  platform::GameObject* course = levels[static_cast<size_t>(i)].get();
  if (!course) return;
  course->setActive(true);
  const auto children = course->transform().children();
  // The children are switched on as well, so a part that had been hidden is back when the course
  // is opened again.
  for (platform::Transform* c : children) c->gameObject().setActive(true);

  // Child 0 is the start pose and child 1 the target. A course with fewer children leaves the bus
  // or pos as it was.
  if (children.size() >= 1) {
    if (auto* b = bus.get()) {
      b->transform().setPositionAndRotation(children[0]->position(), children[0]->rotation());
    }
  }
  if (auto* p = Player.get()) {
    if (auto* body = p->getComponent<platform::RigidBody>()) body->setIsKinematic(false);
  }
  if (children.size() >= 2) pos = children[1]->position();

  // A level without an entry drives in direction 1; lateUpdate falls back to the same value, so
  // camera and bus agree.
  const int dir =
      i < static_cast<int>(startDirections.size()) ? startDirections[static_cast<size_t>(i)] : 1;
  if (CarsController* c = cars.get()) {
    c->startDirection = dir;
    c->changeDirection2(dir);
  }
  // The title counts from 1 and the event from 0: index 4 reads LEVEL 5 but is sent as
  // level_start4.
  if (platform::Text* t = levelTitle.get()) t->text = "LEVEL " + std::to_string(i + 1);
  sendAnalyticsEvent("level_start" + std::to_string(i));
}

void LevelsParking::loadAgain() {
  initializeLevel(getPref(pref::kLvl));
}

void LevelsParking::reload() {
  engine().scenes().load(0);
}

void LevelsParking::update() {
  lookFor();
}

void LevelsParking::lookFor() {
  platform::GameObject* arrowObject = arrow.get();
  if (!arrowObject) return;
  platform::Vec3 to = pos - arrowObject->transform().position();
  to.y = 0;
  // With the arrow practically on the target there is no direction left to look along, so it keeps
  // its last rotation.
  if (platform::math::magnitude(to) < 1e-3f) return;
  arrowObject->transform().setRotation(platform::math::lookRotation(to));
}

void LevelsParking::lateUpdate() {
  if (!AutoCam::isCamRotate || !once) return;
  platform::GameObject* pivot = Objectrot.get();
  platform::GameObject* b = bus.get();
  platform::GameObject* p = Player.get();
  if (pivot && b && p) {
    const int dir =
        a < static_cast<int>(startDirections.size()) ? startDirections[static_cast<size_t>(a)] : 1;
    if (dir == 1) {
      pivot->transform().setRotation(b->transform().rotation());
    } else {
      // Turned to look the way a reversing bus rolls. (Picking the turn from the heading's
      // quadrant, 270 near 90 degrees and 90 past 180, looked sideways in this yard: a bus
      // facing 180 reads as 180.00001.)
      const float turn = reverseTurn_deg;
      const platform::Vec3 busEuler = platform::math::eulerAngles(b->transform().rotation());
      pivot->transform().setRotation(
          platform::math::euler(busEuler.x, busEuler.y + turn, busEuler.z));
      // Turned round, the view needs the pivot on the bus's other side: from behind the bus it
      // would look away from it.
      pivot->transform().setPosition(b->transform().position() +
                                     b->transform().rotation() * reversePivot);
    }
  }
  // Cleared even when one of the objects was missing, so the turn is not tried again on later
  // frames.
  once = false;
}

void LevelsParking::sliderValueChange(float value) {
  // Runs from 150 at slider 0 down to 50 at slider 1, so moving the slider up lowers the value.
  GlobalValues::sliderValue = 150 - 100 * value;
  if (platform::Text* t = sliderPercent.get()) {
    // The small subtraction keeps float noise from lifting the result: 30.000002 still reads 30,
    // while 30.2 reads 31.
    t->text = std::to_string(static_cast<int>(std::ceil(100 * value - 1e-4f)));
  }
}
