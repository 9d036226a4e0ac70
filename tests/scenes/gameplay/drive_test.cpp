// Driving the bus on the highway through the pedals, the selectors and the keyboard, as a player
// would: speed, gears and their read-out, braking, reverse, and what pausing does to it all.

#include <cmath>

#include "game/play/drive_controls.h"
#include "tests/scenes/gameplay/gameplay_fixture.h"

namespace gameplay_test {
namespace {

TEST(GameplayDrive, FreeDriveStartsOnTheHighwaySpawnWithItsLevelObjects) {
  GameplayWorld w;
  ASSERT_NE(w.gamePlay(), nullptr);
  ASSERT_NE(w.bus(), nullptr);
  EXPECT_EQ(w.gamePlay()->_currentCar.get(), w.bus());

  platform::GameObject* spawn = w.object("HighwaySpawnPoint");
  ASSERT_NE(spawn, nullptr);
  const platform::Vec3 offset = w.busPosition() - spawn->transform().position();
  EXPECT_LT(std::hypot(offset.x, offset.z), 1.0f) << "bus not on HighwaySpawnPoint";
  EXPECT_GT(glm::dot(w.bus()->transform().forward(), spawn->transform().forward()), 0.99f);

  auto* init = LevelInitializer::Instance;
  ASSERT_NE(init, nullptr);
  ASSERT_GE(init->CurrentLevel.size(), 15u);
  for (std::size_t i = 0; i < init->CurrentLevel.size(); ++i) {
    const bool wanted = i == 0 || i == 1 || i == 3 || i == 7;
    EXPECT_EQ(init->CurrentLevel[i]->activeInHierarchy(), wanted) << "level object " << i;
  }
  EXPECT_FALSE(w.shown("Timer")) << "free drive has no level clock";
  EXPECT_FALSE(w.shown("ChallengeModeController"));
  EXPECT_FALSE(w.shown("PickAndDropController"));
  EXPECT_EQ(w.textOf("CrashValue"), "0/5");

  // The bus stands on the road and does not creep away by itself.
  w.run(2.0);
  EXPECT_LT(w.bus()->CurrentSpeed, 1.0f);
  EXPECT_GT(w.busPosition().y, -0.5f) << "bus fell through the road";
}

TEST(GameplayDrive, AcceleratorTakesTheBusPast40KmhThroughTheGearsAndTheReadoutFollows) {
  GameplayWorld w;
  w.run(1.0);  // settle on the springs
  SimpleCarController* bus = w.bus();
  ASSERT_NE(bus, nullptr);
  ASSERT_LT(bus->CurrentSpeed, 1.0f);
  const platform::Vec3 start = w.busPosition();

  ASSERT_TRUE(w.hold("Accelerate"));
  int upshifts = 0;
  int lastGear = bus->gearNumber;
  int readoutMismatches = 0;
  for (int i = 0; i < static_cast<int>(15.0 / kFrame); ++i) {
    w.frames(1);
    if (bus->gearNumber > lastGear) ++upshifts;
    lastGear = bus->gearNumber;
    const auto& gears = bus->CurrentBusControleSetting.Gears;
    ASSERT_LT(static_cast<std::size_t>(bus->gearNumber), gears.size());
    if (w.textOf("GearValue") != std::to_string(gears[bus->gearNumber].gearNo)) ++readoutMismatches;
  }
  EXPECT_TRUE(w.gamePlay()->drive().Accelerate);
  EXPECT_GT(bus->CurrentSpeed, 40.0f);
  EXPECT_GE(upshifts, 2);
  // The read-out is written every drive tick; at most the frame of a shift may lag.
  EXPECT_LE(readoutMismatches, upshifts);
  EXPECT_EQ(w.textOf("SpeedValue"), std::to_string(static_cast<int>(std::ceil(bus->CurrentSpeed))));
  // Straight ahead along the highway, not sideways.
  const platform::Vec3 moved = w.busPosition() - start;
  EXPECT_GT(glm::dot(moved, bus->transform().forward()), 80.0f);
  EXPECT_GT(w.busPosition().y, -0.5f);

  // Brakes bring it to rest.
  ASSERT_TRUE(w.release("Accelerate"));
  ASSERT_TRUE(w.hold("Brake"));
  EXPECT_TRUE(w.gamePlay()->drive().Brake);
  EXPECT_TRUE(w.shown("BrakeLights"));
  w.run(8.0);
  EXPECT_LT(bus->CurrentSpeed, 1.0f);
  EXPECT_LT(std::abs(w.forwardSpeed()), 0.3f);
  ASSERT_TRUE(w.release("Brake"));
  EXPECT_FALSE(w.gamePlay()->drive().Brake);
  EXPECT_FALSE(w.shown("BrakeLights"));
}

TEST(GameplayDrive, ReverseSelectorMovesTheBusBackwards) {
  GameplayWorld w;
  w.run(1.0);
  ASSERT_TRUE(w.shown("Forward"));
  ASSERT_FALSE(w.shown("Reverse"));
  ASSERT_TRUE(w.press("Forward"));  // the drive selector switches to reverse
  w.frames(1);
  EXPECT_EQ(w.gamePlay()->drive().Direction, -1);
  EXPECT_TRUE(w.shown("Reverse"));
  EXPECT_FALSE(w.shown("Forward"));
  EXPECT_TRUE(w.shown("ReverseLights"));

  const platform::Vec3 start = w.busPosition();
  const platform::Vec3 facing = w.bus()->transform().forward();
  ASSERT_TRUE(w.hold("Accelerate"));
  w.run(4.0);
  EXPECT_LT(w.forwardSpeed(), -1.0f);
  EXPECT_LT(glm::dot(w.busPosition() - start, facing), -2.0f);
  ASSERT_TRUE(w.release("Accelerate"));

  ASSERT_TRUE(w.press("Reverse"));  // and back to drive
  w.frames(1);
  EXPECT_EQ(w.gamePlay()->drive().Direction, 1);
  EXPECT_TRUE(w.shown("Forward"));
  EXPECT_FALSE(w.shown("ReverseLights"));
}

TEST(GameplayDrive, PauseStopsTheClockAndTheDriveTickAndResumeReleasesAHeldBrake) {
  LevelSetup career;
  career.lvlmode = 2;
  career.careerLevel = 1;
  GameplayWorld w(career);
  GamePlay* gp = w.gamePlay();
  ASSERT_NE(gp, nullptr);
  EXPECT_TRUE(w.shown("Timer"));
  w.run(2.5);
  ASSERT_TRUE(gp->clockRunning());
  const int timeBefore = gp->time;
  EXPECT_LT(timeBefore, gp->LevelTime);

  // Brake held on the keyboard, then pause.
  w.keyDown("Space");
  w.frames(2);
  ASSERT_TRUE(gp->drive().Brake);
  ASSERT_TRUE(w.press("Pause"));
  w.frames(1);
  EXPECT_TRUE(w.shown("PausePanel"));
  EXPECT_FALSE(w.shown("GamePlayCanvas"));
  EXPECT_TRUE(w.shown("env")) << "the city stays drawn behind the panel";
  EXPECT_EQ(w.engine.time().timeScale(), 0.0f);

  // While paused: the clock stands still and the drive tick does not steer.
  w.keyDown("Left");
  w.run(3.0);
  EXPECT_EQ(gp->time, timeBefore);
  EXPECT_EQ(w.bus()->m_horizontalInput, 0.0f) << "drive tick ran while paused";
  EXPECT_EQ(w.textOf("TimeDisplay"), GamePlay::clockText(timeBefore));

  ASSERT_TRUE(w.press("Resume"));
  w.frames(1);
  EXPECT_FALSE(gp->drive().Brake) << "a brake held before pausing must not stay on";
  EXPECT_FALSE(w.shown("PausePanel"));
  EXPECT_TRUE(w.shown("GamePlayCanvas"));
  EXPECT_TRUE(w.shown("env"));
  EXPECT_EQ(w.engine.time().timeScale(), 1.0f);
  w.run(1.5);
  EXPECT_LT(w.bus()->m_horizontalInput, 0.0f) << "drive tick did not come back";
  EXPECT_LT(gp->time, timeBefore);
  w.keyUp("Left");
  w.keyUp("Space");
}

TEST(GameplayDrive, RestartFromThePausePanelRebuildsTheLevelAtItsStart) {
  GameplayWorld w;
  ASSERT_TRUE(w.hold("Accelerate"));
  w.run(4.0);
  ASSERT_TRUE(w.release("Accelerate"));
  platform::GameObject* spawn = w.object("HighwaySpawnPoint");
  ASSERT_GT(glm::length(w.busPosition() - spawn->transform().position()), 5.0f);

  ASSERT_TRUE(w.press("Pause"));
  ASSERT_TRUE(w.press("Restart"));
  w.frames(1);
  EXPECT_TRUE(w.shown("NoTouchPanel"));
  w.frames(5);  // the reload lands and the new scene wakes
  ASSERT_NE(w.bus(), nullptr);
  EXPECT_EQ(w.engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(w.shown("PausePanel"));
  EXPECT_FALSE(w.shown("NoTouchPanel"));
  spawn = w.object("HighwaySpawnPoint");
  const platform::Vec3 offset = w.busPosition() - spawn->transform().position();
  EXPECT_LT(std::hypot(offset.x, offset.z), 1.0f);
  w.run(1.5);  // settle onto the springs
  EXPECT_LT(w.bus()->CurrentSpeed, 1.0f);
  // And it drives again.
  ASSERT_TRUE(w.hold("Accelerate"));
  w.run(2.0);
  EXPECT_GT(w.bus()->CurrentSpeed, 3.0f);
}

}  // namespace
}  // namespace gameplay_test
