// Level set-up: which level objects and controllers each level mode shows, where the bus and
// the camera start, and the bus handed to the level controller.

#include <gtest/gtest.h>

#include "game/play/level_initializer.h"
#include "platform/render/camera.h"
#include "play_fixture.h"

using play_test::PlayWorld;

namespace {

// Builds a level scene in its constructor but runs no frame, so a test can still change the store
// or set a handler before run wakes the set-up. Positions are chosen so that a test can tell from
// the bus and the camera which branch placed them.
struct SetUpScene {
  PlayWorld w;
  LevelInitializer* init = nullptr;
  std::vector<platform::GameObject*> levels;
  std::vector<platform::GameObject*> starts;
  platform::GameObject* carsParent = nullptr;
  // Written by the bus template that runs; stays -1 if none does.
  int busBuilt = -1;  // which template ran

  explicit SetUpScene(play_test::PlayOptions o) : w(o) {
    w.gp->camera().MainCam = w.object("MainCam")->handle();
    w.gp->camera().MainCam->addComponent<platform::Camera>();
    w.gp->camera().OrbitCam = w.object("OrbitCam")->handle();
    w.gp->camera().OrbitCam->addComponent<platform::Camera>();
    // A position that no mode uses, so a camera still at 5 has not been moved by the set-up.
    w.gp->camera().MainCam->transform().setPosition({5, 5, 5});

    // Made after GamePlay, as the scene builder must: the set-up wakes after the controller.
    auto* root = w.object("LevelInitializer");
    init = root->addComponent<LevelInitializer>();
    // 16 level objects; 2 and 5 start shown to see what keeps its scene visibility.
    for (int i = 0; i < 16; ++i) {
      auto* o = w.object("Level" + std::to_string(i), i == 2 || i == 5);
      levels.push_back(o);
      init->CurrentLevel.push_back(o->handle());
    }
    // There is one start fewer than there are levels. Start i lies at x = 100 + i and is turned by
    // 10 * i degrees, so the bus shows which one was used: start 2 gives x 102 and 20 degrees.
    for (int i = 0; i < 15; ++i) {
      auto* o = w.object("Start" + std::to_string(i));
      o->transform().setPosition({static_cast<float>(100 + i), 0, 0});
      o->transform().setEulerAngles({0, static_cast<float>(10 * i), 0});
      starts.push_back(o);
      init->LevelsPositions.push_back(o->handle());
    }
    auto* free = w.object("FreeRunSpawnPoint");
    free->transform().setPosition({-50, 0, 7});
    init->FreeRunSpawnPoint = free->handle();
    auto* highway = w.object("HighwaySpawnPoint");
    highway->transform().setPosition({0, 0, 900});
    highway->transform().setEulerAngles({0, 180, 0});
    init->HighwaySpawnPoint = highway->handle();
    carsParent = w.object("CarsParent");
    carsParent->transform().setPosition({1, 2, 3});
    init->CarsParent = carsParent->handle();
    init->challengeModeController = w.object("challengeModeController", false)->handle();
    init->pickandDropController = w.object("pickandDropController", false)->handle();
    init->timer = w.object("timer")->handle();
    for (int i = 0; i < 3; ++i) {
      // The template keeps a pointer to this scene to record busBuilt, so a SetUpScene must stay
      // where it was constructed and not be copied or moved.
      init->Cars.push_back({"Bus" + std::to_string(i), [this, i](platform::Scene& s) {
                              busBuilt = i;
                              auto* bus = s.createObject("Bus" + std::to_string(i));
                              auto* car = bus->addComponent<SimpleCarController>();
                              auto* overtake = s.createObject("Overtake", &bus->transform());
                              // Hidden at first, so only a mode that turns the overtake zone on
                              // will show it.
                              overtake->setActive(false);
                              car->OvertakeCollider = overtake->handle();
                              return bus;
                            }});
    }
  }
  // The scene is not live until its first frame; then everything wakes in creation order.
  void run() { w.frames(1); }
  // Of use only after run, whose frame wakes the set-up that creates the bus.
  platform::GameObject* bus() const { return init->createdBus().get(); }
  bool shownLevel(int i) const { return levels[static_cast<std::size_t>(i)]->activeSelf(); }
};

// The modes used below are 0 for free drive, 1 for challenge and 2 for career; 9 is no mode at
// all. The career level counts from 1 and is passed only by the career tests.
play_test::PlayOptions mode(int lvlmode, int careerLevel = 1) {
  play_test::PlayOptions o;
  o.lvlmode = lvlmode;
  o.careerLevel = careerLevel;
  return o;
}

TEST(LevelInitializer, CareerLevelThreeShowsOnlyItsLevel) {
  SetUpScene s(mode(2, 3));
  s.run();
  // Career levels count from 1 and the objects from 0, so level 3 shows object 2. Object 5 was
  // shown in the scene and must be hidden now, so the career clears what the scene left on.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.shownLevel(i), i == 2) << i;
  EXPECT_EQ(s.init->level, 2);
  ASSERT_NE(s.bus(), nullptr);
  EXPECT_NEAR(s.bus()->transform().position().x, 102, 1e-4);
  EXPECT_NEAR(s.bus()->transform().eulerAngles().y, 20, 1e-3);
  EXPECT_TRUE(s.w.shown(s.init->timer)) << "the timer keeps its scene visibility";
  EXPECT_TRUE(s.w.shown(s.init->pickandDropController));
  EXPECT_FALSE(s.w.shown(s.init->challengeModeController));
  EXPECT_NEAR(s.w.gp->camera().MainCam->transform().position().x, 5, 1e-4) << "camera not moved";
}

// Level 16 has its own object, 15, but no sixteenth start. The index is held at 14 after the
// object is chosen, which puts the bus at x = 114.
TEST(LevelInitializer, CareerLevelSixteenStartsAtTheFifteenthPosition) {
  SetUpScene s(mode(2, 16));
  s.run();
  EXPECT_TRUE(s.shownLevel(15));
  EXPECT_FALSE(s.shownLevel(2));
  EXPECT_EQ(s.init->level, 14);
  EXPECT_NEAR(s.bus()->transform().position().x, 114, 1e-4);
}

TEST(LevelInitializer, FreeDriveStartsOnTheHighway) {
  SetUpScene s(mode(0));
  s.run();
  for (int i = 0; i < 16; ++i) {
    // Free drive turns on 0, 1, 3 and 7. Objects 2 and 5 are here only because the scene had them
    // shown: unlike the career, this mode leaves the others as they are.
    bool expected = i == 0 || i == 1 || i == 3 || i == 7 || i == 2 || i == 5;
    EXPECT_EQ(s.shownLevel(i), expected) << i;
  }
  EXPECT_FALSE(s.w.shown(s.init->timer));
  EXPECT_FALSE(s.w.shown(s.init->challengeModeController));
  EXPECT_FALSE(s.w.shown(s.init->pickandDropController));
  EXPECT_NEAR(s.bus()->transform().position().z, 900, 1e-3);
  EXPECT_NEAR(s.bus()->transform().eulerAngles().y, 180, 1e-3);
  // The camera goes to a fixed point, 20 up from the origin, and not to the bus, which is 900
  // away.
  auto cam = s.w.gp->camera().MainCam->transform().position();
  EXPECT_NEAR(cam.x, 0, 1e-4);
  EXPECT_NEAR(cam.y, 20, 1e-4);
  EXPECT_NEAR(cam.z, 0, 1e-4);
  EXPECT_FALSE(s.bus()->getComponent<SimpleCarController>()->OvertakeCollider->activeSelf());
}

TEST(LevelInitializer, ChallengeShowsItsControllerAndTheOvertakeZone) {
  SetUpScene s(mode(1));
  s.run();
  EXPECT_TRUE(s.shownLevel(3));
  EXPECT_FALSE(s.w.shown(s.init->timer));
  EXPECT_TRUE(s.w.shown(s.init->challengeModeController));
  EXPECT_FALSE(s.w.shown(s.init->pickandDropController));
  EXPECT_NEAR(s.bus()->transform().position().x, -50, 1e-3);
  EXPECT_TRUE(s.bus()->getComponent<SimpleCarController>()->OvertakeCollider->activeSelf());
  EXPECT_NEAR(s.w.gp->camera().MainCam->transform().position().y, 20, 1e-4);
}

// An unknown mode must still give the level a bus, but it picks no start. The bus stays at the (1,
// 2, 3) of its parent and the camera where the scene had it.
TEST(LevelInitializer, UnknownModeCreatesTheBusButPlacesNothing) {
  SetUpScene s(mode(9));
  s.run();
  ASSERT_NE(s.bus(), nullptr);
  auto p = s.bus()->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4) << "where the template puts it under CarsParent";
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_NEAR(s.w.gp->camera().MainCam->transform().position().x, 5, 1e-4);
}

TEST(LevelInitializer, HandsTheChosenBusToTheControllerAndSelectsTheFollowView) {
  SetUpScene s(mode(0));
  // Stored before run, because the set-up reads the choice when it wakes.
  s.w.store.setInt("SelectedVehicle", 2);
  platform::GameObject* orbitTargetOf = nullptr;
  level_links::setOrbitTargetSetter(
      [&](platform::GameObject&, platform::GameObject& bus) { orbitTargetOf = &bus; });
  s.run();
  EXPECT_EQ(s.busBuilt, 2);
  EXPECT_EQ(s.bus()->transform().parent(), &s.carsParent->transform());
  EXPECT_EQ(s.w.gp->_currentCar.get(), s.bus()->getComponent<SimpleCarController>());
  // The index already names the next view. A value of 1 with the main camera enabled means that
  // the follow view was selected once.
  EXPECT_EQ(s.w.gp->camera().camIndex, 1);
  EXPECT_TRUE(s.w.gp->camera().MainCam->getComponent<platform::Camera>()->enabled());
  EXPECT_FALSE(s.w.gp->camera().OrbitCam->getComponent<platform::Camera>()->enabled());
  EXPECT_EQ(orbitTargetOf, s.bus());
  EXPECT_EQ(LevelInitializer::Instance, s.init);
}

TEST(LevelInitializer, BusIndexOutOfRangeFallsBackToTheFirstBus) {
  SetUpScene s(mode(0));
  // There are three templates, so 12 is far out of range. The fallback is bus 0, not the nearest
  // valid one, which would be 2.
  s.w.store.setInt("SelectedVehicle", 12);
  s.run();
  EXPECT_EQ(s.busBuilt, 0);
}

TEST(LevelInitializer, AbsentSoundSwitchPlaysAndAStoredOffMutes) {
  SetUpScene s(mode(0));
  s.w.store.deleteKey("SoundEnabled");
  s.run();
  // An absent switch reads on, in the set-up as in the controller's first frame.
  EXPECT_FALSE(s.w.audioSystem->paused());
  s.w.store.setInt("SoundEnabled", 0);
  // Calls the set-up again by hand in the same world, so that the changed switch is read without
  // building a new scene.
  s.init->awake();
  EXPECT_TRUE(s.w.audioSystem->paused());
}

}  // namespace
