// The course controller on a yard of 30 small courses: which course it shows, where it puts
// the bus, the level-group look of "Parking New Fix", the start event and the sensitivity
// slider.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/modes/levels_parking.h"
#include "game/services/analytics.h"
#include "game/state/global_values.h"
#include "game/vehicle/cars_controller.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "tests/game/modes/parking_yard_fixture.h"

namespace {

// Builds a yard of thirty courses around one LevelsParking component, runs two frames and leaves
// the tests to read what it did to the courses, bus, outlines, ground and pivot. The scene name
// and the 0-based level are the only inputs, so most tests are a constructor call followed by
// checks. LevelHandler and GlobalValues are shared by the whole process and outlive the fixture,
// so tests that expect dir or sliderValue to change write a known value back at the end.
class Courses {
 public:
  Courses(const std::string& sceneName, int level) : scope_(prefs) {
    LevelHandler::instance().CurrentLevel = level;
    engine.addModule(std::make_unique<platform::PhysicsWorld>());
    engine.replaceActiveScene(std::make_unique<platform::Scene>(engine, sceneName, 5));
    platform::Scene& s = engine.activeScene();
    auto* services = s.createObject("Services");
    auto* analytics = services->addComponent<Analytics>();
    events = parking_test::recordEvents(*analytics);

    ground = s.createObject("Ground");
    ground->addComponent<platform::MeshRenderer>();
    for (int g = 0; g < 3; ++g) {
      mats.push_back(platform::Material::make({1, 1, 1, 1}, "Ground" + std::to_string(g)));
      outlines.push_back(s.createObject("Outline" + std::to_string(g)));
    }
    // On, off, on is a pattern no group choice leaves, since a group shows exactly one outline.
    // Finding it unchanged proves the controller left the outlines alone.
    outlines[0]->setActive(true);
    outlines[1]->setActive(false);
    outlines[2]->setActive(true);  // a scene state the other scenes keep
    bus = s.createObject("Bus");
    body = bus->addComponent<platform::RigidBody>();
    // Ground has a renderer but no collider, so a bus the controller lets go would start falling
    // without this.
    body->setUseGravity(false);
    body->setIsKinematic(true);
    cars = s.createObject("Cars")->addComponent<CarsController>();
    auto* text = s.createObject("Percent")->addComponent<platform::Text>();
    percent = text;
    levels = s.createObject("LevelsParking")->addComponent<LevelsParking>();
    for (int i = 0; i < 30; ++i) {
      auto* c = s.createObject("Course " + std::to_string(i + 1));
      auto* start = s.createObject("Start", &c->transform());
      start->transform().setPosition({static_cast<float>(i), 0, -10});
      start->transform().setEulerAngles({0, 90, 0});
      // Created after Start, which makes it children()[1] of the course; the check on hidden
      // children relies on that order.
      auto* bay = s.createObject("Bay", &c->transform());
      bay->transform().setPosition({static_cast<float>(i), 0, 20});
      bay->setActive(false);
      c->setActive(false);
      courses.push_back(c);
      levels->levels.push_back(c->handle());
      levels->startDirections.push_back(i == 13 ? -1 : 1);
    }
    levels->bus = bus->handle();
    levels->Player = bus->handle();
    levels->groundPlane = ground->handle();
    for (int g = 0; g < 3; ++g) {
      levels->mats[static_cast<size_t>(g)] = mats[static_cast<size_t>(g)];
      levels->levelOutline[static_cast<size_t>(g)] = outlines[static_cast<size_t>(g)]->handle();
    }
    levels->cars = cars;
    levels->sliderPercent = percent;
    pivot = s.createObject("Pivot");
    levels->Objectrot = pivot->handle();
    // The references above are assigned after addComponent, so they must all be set before the
    // first frame runs the component.
    engine.frame(parking_test::kFrame);
    engine.frame(parking_test::kFrame);
  }
  // Runs before any member is destroyed, so the engine shuts down while the preference scope and
  // store still exist.
  ~Courses() { engine.shutdown(); }

  // Null until something assigns a material, which is how a test recognises an untouched ground.
  std::shared_ptr<platform::Material> groundMaterial() {
    return ground->getComponent<platform::MeshRenderer>()->material;
  }

  platform::Preferences prefs;
  platform::Engine engine;
  std::shared_ptr<std::vector<std::string>> events;
  platform::GameObject *ground, *bus, *pivot;
  platform::RigidBody* body;
  CarsController* cars;
  platform::Text* percent;
  LevelsParking* levels;
  std::vector<std::shared_ptr<platform::Material>> mats;
  std::vector<platform::GameObject*> outlines, courses;

 private:
  platform::Preferences::Scope scope_;
};

struct GroupCase {
  int level;  // 0-based
  int group;
};

class ParkingLevelGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ParkingLevelGroups, InParkingNewFixTheOutlineAndGroundFollowTheGroup) {
  const GroupCase c = GetParam();
  Courses w("Parking New Fix", c.level);
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(w.outlines[static_cast<size_t>(g)]->activeSelf(), g == c.group) << "outline " << g;
  }
  EXPECT_EQ(w.groundMaterial(), w.mats[static_cast<size_t>(c.group)]);
  ASSERT_FALSE(w.events->empty());
  EXPECT_EQ(w.events->back(), "level_start" + std::to_string(c.level));
}

// The levels sit on the edges of the groups: 9 ends group 0, 10 and 19 bound group 1, and 20 and
// 29 bound group 2.
INSTANTIATE_TEST_SUITE_P(Table, ParkingLevelGroups,
                         ::testing::Values(GroupCase{9, 0}, GroupCase{10, 1}, GroupCase{12, 1},
                                           GroupCase{19, 1}, GroupCase{20, 2}, GroupCase{29, 2}));

// Level 12 belongs to group 1 in "Parking New Fix" and would light outline 1 alone; here the
// scene's on, off, on must survive. The start event is sent all the same.
TEST(ParkingCourses, ElsewhereTheOutlinesAndGroundKeepTheirSceneState) {
  Courses w("Vovariz Udav Odiz", 12);
  EXPECT_TRUE(w.outlines[0]->activeSelf());
  EXPECT_FALSE(w.outlines[1]->activeSelf());
  EXPECT_TRUE(w.outlines[2]->activeSelf());
  EXPECT_EQ(w.groundMaterial(), nullptr);
  EXPECT_EQ(w.events->back(), "level_start12");
}

TEST(ParkingCourses, TheChosenCourseIsShownAndTheBusStandsOnItsStart) {
  Courses w("Vovariz Udav Odiz", 4);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(w.courses[static_cast<size_t>(i)]->activeSelf(), i == 4) << "course " << i + 1;
  }
  EXPECT_TRUE(w.courses[4]->transform().children()[1]->gameObject().activeSelf())
      << "every child of the course is shown";
  const platform::Vec3 at = w.bus->transform().position();
  EXPECT_NEAR(at.x, 4, 1e-3);
  EXPECT_NEAR(at.z, -10, 1e-3);
  EXPECT_NEAR(w.bus->transform().eulerAngles().y, 90, 0.1);
  EXPECT_FALSE(w.body->isKinematic()) << "a held bus from the last level is let go";
  // Matches the z of the course's Bay; its Start is at -10.
  EXPECT_NEAR(w.levels->pos.z, 20, 1e-3);
  EXPECT_EQ(w.prefs.getInt("lvl"), 4);
  EXPECT_EQ(w.cars->Direction, 1);
}

TEST(ParkingCourses, AReversingCourseOpensInReverse) {
  Courses w("Vovariz Udav Odiz", 13);
  EXPECT_EQ(w.cars->Direction, -1);
  EXPECT_EQ(GlobalValues::dir, -1);
  // dir is process-wide, so the -1 left by this course would otherwise reach later tests.
  GlobalValues::dir = 1;
}

TEST(ParkingCourses, TheCameraPivotTakesTheBusHeadingOnce) {
  Courses w("Vovariz Udav Odiz", 4);
  EXPECT_NEAR(w.pivot->transform().eulerAngles().y, 90, 0.1);
  EXPECT_FALSE(w.levels->once);
}

// The bus heading of 90 is turned by 180 to give 270. The pivot still moves 9.8 m towards +x, the
// way the nose points, from the start at x 13.
TEST(ParkingCourses, OpeningInReverseTheViewLooksOverTheBusTheWayItRolls) {
  Courses w("Vovariz Udav Odiz", 13);  // the bus faces +x and will reverse towards -x
  EXPECT_NEAR(w.pivot->transform().eulerAngles().y, 270, 0.1);
  const platform::Vec3 at = w.pivot->transform().position();
  EXPECT_NEAR(at.x, 13 + 9.8f, 1e-3) << "ahead of the bus's nose";
  EXPECT_NEAR(at.z, -10, 1e-3);
  GlobalValues::dir = 1;
}

// Valid indices are 0 to 29, so 31 is past the end and falls back to the first course.
TEST(ParkingCourses, AnIndexWithNoCourseOpensLevelOne) {
  Courses w("Vovariz Udav Odiz", 31);
  EXPECT_TRUE(w.courses[0]->activeSelf());
  EXPECT_EQ(w.levels->a, 0);
}

TEST(ParkingCourses, SensitivityHalfWaySetsTheDivisorTo100AndShows50) {
  Courses w("Vovariz Udav Odiz", 0);
  w.levels->sliderValueChange(0.5f);
  EXPECT_FLOAT_EQ(GlobalValues::sliderValue, 100);
  EXPECT_EQ(w.percent->text, "50");
  // 0.333 is 33.3 percent, which shows as 34; rounding to nearest would give 33.
  w.levels->sliderValueChange(0.333f);
  EXPECT_EQ(w.percent->text, "34") << "rounded up";
  w.levels->sliderValueChange(1);
  EXPECT_FLOAT_EQ(GlobalValues::sliderValue, 50);
  EXPECT_EQ(w.percent->text, "100");
  GlobalValues::sliderValue = 100;
}

}  // namespace
