// Garage upgrades on the bus settings, and what the bus takes from them when it is created.

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "bus_fixture.h"
#include "game/play/drive_controls.h"
#include "game/state/pref_keys.h"
#include "platform/audio/audio_listener.h"

using bus_test::BusWorld;
using bus_test::BusWorldOptions;

namespace {

// UpgradedMaxSpeed starts at 0, so the 10 expected later must come from GetCurrentSetting. The
// gears differ in start speed and torque, so a bonus put on the wrong gear shows up.
Buses sample() {
  Buses b;
  b.BusNo = 0;
  b.DefaultBrakeForce = 9000;
  b.TurnForce = 1;
  b.BackToNormalTurnForce = 2;
  b.UpgradedMaxSpeed = 0;
  b.Gears = {{1, 0, 4000}, {2, 15, 3200}, {3, 30, 2600}};
  return b;
}

// Garage levels as stored in the preferences; the cases stay within 0 to 5.
struct UpgradeCase {
  int speed, torque, brake, handling;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UpgradeCase. Levels 1, 2, 3 and 4 print as "S1 T2 B3 H4".
void PrintTo(const UpgradeCase& c, std::ostream* os) {
  *os << "S" << c.speed << " T" << c.torque << " B" << c.brake << " H" << c.handling;
}

class GarageUpgrades : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(GarageUpgrades, GetCurrentSettingAppliesTheStoredLevels) {
  const UpgradeCase c = GetParam();
  platform::Preferences prefs;
  // The settings component is not handed prefs; the scope is what puts them in reach. Being
  // declared after prefs, it also ends before they are destroyed.
  platform::Preferences::Scope scope(prefs);
  const int bus = 1;
  prefs.setInt(busKey("Speed", bus), c.speed);
  prefs.setInt(busKey("TorqueLevel", bus), c.torque);
  prefs.setInt(busKey("Brake", bus), c.brake);
  prefs.setInt(busKey("Handling", bus), c.handling);
  // Another bus's levels must not leak in.
  prefs.setInt(busKey("TorqueLevel", 0), 5);

  platform::Engine engine;
  CurrentBusSetting* settings =
      engine.activeScene().createObject("Settings")->addComponent<CurrentBusSetting>();
  settings->Buses = {sample(), sample()};
  // The two entries are otherwise equal, so BusNo is what tells them apart when bus 1 is asked
  // for.
  settings->Buses[1].BusNo = 1;

  const Buses got = settings->GetCurrentSetting(bus);
  EXPECT_EQ(got.UpgradedMaxSpeed, 10) << "whatever the speed level";
  EXPECT_EQ(got.Gears[0].speed, 0) << "the first gear always starts at 0";
  // For levels 1, 2, 3, 4 the second gear starts at 15 + 5 = 20 and the third at 35, the first
  // gear's torque is 4060, the brake force 9300, and the turn forces are 1 + 3.2 = 4.2 and 5.2.
  EXPECT_EQ(got.Gears[1].speed, 15 + 5 * c.speed);
  EXPECT_EQ(got.Gears[2].speed, 30 + 5 * c.speed);
  EXPECT_EQ(got.Gears[0].gearTorque, 4000 + 30 * c.torque);
  EXPECT_EQ(got.Gears[2].gearTorque, 2600 + 30 * c.torque);
  EXPECT_EQ(got.DefaultBrakeForce, 9000 + 100 * c.brake);
  EXPECT_FLOAT_EQ(got.TurnForce, 1 + 0.8f * c.handling);
  EXPECT_FLOAT_EQ(got.BackToNormalTurnForce, 2 + 0.8f * c.handling);
  EXPECT_EQ(got.Gears[1].gearNo, 2) << "gear numbers are left alone";
  // The entry is changed in place.
  EXPECT_EQ(settings->Buses[1].Gears[1].speed, got.Gears[1].speed);
  // Bus 0 has torque level 5 stored, which would make this 4150 if the call touched entries other
  // than the one asked for.
  EXPECT_EQ(settings->Buses[0].Gears[0].gearTorque, 4000);
  engine.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Levels, GarageUpgrades,
                         ::testing::Values(UpgradeCase{0, 0, 0, 0}, UpgradeCase{1, 2, 3, 4},
                                           UpgradeCase{5, 5, 5, 5}, UpgradeCase{3, 0, 5, 1}));

// A save with levels the garage never sells: the bus gets the nearest garage level, so an
// overflowing 2^31 - 1 or a 1000 makes a level-5 bus, not a wrapped or undrivable one.
TEST(GarageUpgrades, StoredLevelsPastTheGarageGiveTheNearestGarageLevel) {
  // Pairs a stored level with the garage level it must behave like; 6 and -1 sit just outside the
  // two ends of the range.
  struct Case {
    int stored, sameAs;
  } cases[] = {{INT_MAX, 5}, {1000, 5}, {6, 5}, {-1, 0}, {-1000, 0}, {INT_MIN, 0}};
  // Builds new preferences and a new engine for every level. GetCurrentSetting changes its entry
  // in place, so a shared component would add one level's bonus on top of another's.
  auto settingsFor = [](int level) {
    platform::Preferences prefs;
    platform::Preferences::Scope scope(prefs);
    for (const char* family : {"Speed", "TorqueLevel", "Brake", "Handling"}) {
      prefs.setInt(busKey(family, 0), level);
    }
    platform::Engine engine;
    CurrentBusSetting* settings =
        engine.activeScene().createObject("Settings")->addComponent<CurrentBusSetting>();
    settings->Buses = {sample()};
    // Held by value, because the result is read after the engine has been shut down.
    Buses got = settings->GetCurrentSetting(0);
    engine.shutdown();
    return got;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const Buses got = settingsFor(c.stored);
    const Buses want = settingsFor(c.sameAs);
    for (std::size_t g = 0; g < want.Gears.size(); ++g) {
      EXPECT_EQ(got.Gears[g].gearTorque, want.Gears[g].gearTorque);
      EXPECT_EQ(got.Gears[g].speed, want.Gears[g].speed);
      // Without the limit, level -1000 would give the third gear a torque of 2600 - 30000 =
      // -27400.
      EXPECT_GT(got.Gears[g].gearTorque, 0) << "a bus that can still pull away";
    }
    EXPECT_EQ(got.DefaultBrakeForce, want.DefaultBrakeForce);
    EXPECT_FLOAT_EQ(got.TurnForce, want.TurnForce);
  }
}

TEST(GarageUpgradesFallback, UnknownBusNumberUsesBusZeroAndEmptyUsesAStandIn) {
  platform::Preferences prefs;
  platform::Preferences::Scope scope(prefs);
  platform::Engine engine;
  CurrentBusSetting* settings =
      engine.activeScene().createObject("Settings")->addComponent<CurrentBusSetting>();
  settings->Buses = {sample()};
  // No entry has number 7, so bus 0's brake force comes back; no level is stored, so nothing is
  // added to it.
  EXPECT_EQ(settings->GetCurrentSetting(7).DefaultBrakeForce, 9000);
  // A negative number takes the same route. Repeating the call on one entry does no harm here
  // because level 0 adds nothing to the gears.
  EXPECT_EQ(settings->GetCurrentSetting(-1).Gears.size(), 3u);
  settings->Buses.clear();
  const Buses stand = settings->GetCurrentSetting(0);
  ASSERT_FALSE(stand.Gears.empty());
  EXPECT_EQ(stand.UpgradedMaxSpeed, 10);
  engine.shutdown();
}

TEST(BusCreation, TakesTheSelectedBusSettingsOnTopOfTheSceneValues) {
  BusWorldOptions options;
  options.selectedVehicle = 1;
  BusWorld w(options);
  // Stored before the first frame, as the bus reads its levels and the steering sensitivity when
  // it wakes on that frame.
  w.prefs_.setInt("Handling1", 2);
  w.prefs_.setInt("Brake1", 1);
  w.prefs_.setFloat("Steer", 0.7f);
  w.frames(1);
  ASSERT_EQ(SimpleCarController::Instance, w.bus);
  const auto& scene = options.catalogue.controller;
  const Buses& bus1 = options.catalogue.buses[1];
  EXPECT_EQ(w.bus->carIndex(), 1);
  // Brake level 1 adds 100 to the bus's own force. Handling level 2 adds 2 x 0.8 = 1.6 to both
  // turn forces below, which also keep the scene's value as their base.
  EXPECT_EQ(w.bus->BrakeForce, static_cast<float>(bus1.DefaultBrakeForce + 100));
  EXPECT_FLOAT_EQ(w.bus->TurnForce, scene.TurnForce + bus1.TurnForce + 1.6f);
  EXPECT_FLOAT_EQ(w.bus->BackToNormalTurnForce,
                  scene.BackToNormalTurnForce + bus1.BackToNormalTurnForce + 1.6f);
  // The steering rate is later worked out from this value, so it must hold the scene's figure
  // without the bus and garage bonuses.
  EXPECT_FLOAT_EQ(w.bus->maxTurnForce(), scene.TurnForce) << "taken before the bonus";
  // A bus entry with MaxSpeed 0 has no cap of its own and falls back to the scene's.
  EXPECT_EQ(w.bus->MaxSpeed, (bus1.MaxSpeed > 0 ? bus1.MaxSpeed : scene.MaxSpeed) + 10)
      << "the bus's own cap in place of the shared one, then the bonus";
  EXPECT_EQ(w.bus->maxMotorForce(), scene.MotorForce);
  EXPECT_FLOAT_EQ(w.bus->steeringSensitivity, 0.7f);
  EXPECT_EQ(w.bus->restTargetDistance(), 0.5f);
  // The body's centre of mass is taken from the local position of a marker object.
  EXPECT_EQ(w.parts.body->centerOfMass(), w.parts.com->transform().localPosition());
  EXPECT_EQ(w.parts.body->wheelSubsteps(), 20) << "below 55 m/s";
  EXPECT_NE(w.busObject->getComponent<platform::AudioListener>(), nullptr);
  EXPECT_TRUE(w.bus->isInvoking(SimpleCarController::kDriveTick));
}

TEST(BusCreation, InstanceIsClearedWhenTheBusGoes) {
  BusWorld w;
  w.frames(1);
  ASSERT_EQ(SimpleCarController::Instance, w.bus);
  // Instance is read after one more frame, which leaves the scene time to finish the removal.
  w.engine.activeScene().destroy(w.busObject);
  w.frames(1);
  EXPECT_EQ(SimpleCarController::Instance, nullptr);
}

TEST(BusCreation, DriveTickStopsWhilePaused) {
  BusWorld w;
  w.settle();
  // The pedal is held before time stops, so an input still at 0 after 30 frames means that no
  // drive tick read it.
  w.gamePlay->drive().Accelerate = true;
  w.engine.time().setTimeScale(0);
  w.frames(30);
  EXPECT_EQ(w.bus->verticalInput(), 0.0f) << "no tick ran while paused";
  w.engine.time().setTimeScale(1);
  // Two frames are enough for a tick to fall due once time runs again, and one tick takes the
  // input straight to 1.
  w.frames(2);
  EXPECT_EQ(w.bus->verticalInput(), 1.0f);
}

TEST(BusCreation, ABusWithoutAnyWiringStillRuns) {
  platform::Preferences prefs;
  platform::Preferences::Scope scope(prefs);
  platform::Engine engine;
  engine.addModule(std::make_unique<platform::PhysicsWorld>());
  // The scene has no settings component, wheels, sounds or cameras, only the physics module, so
  // every reference on the bus is unset.
  auto* bare = engine.activeScene().createObject("Bare")->addComponent<SimpleCarController>();
  for (int i = 0; i < 30; ++i) engine.frame(bus_test::kFrame);
  // With no settings object to ask, the bus must still end up with gears, as the speed and drive
  // steps depend on them.
  EXPECT_FALSE(bare->CurrentBusControleSetting.Gears.empty());
  // These calls have no expectations of their own; getting through them with unset references is
  // the test.
  bare->BusSit();
  bare->OpenDoors();
  bare->CloseDoors();
  bare->ToggleLeftIndicator(true);
  bare->TogglePickCam(true);
  bare->PauseAllSounds();
  bare->ResumeAllSounds();
  // Further frames give delayed work started by the calls above time to run on the bare bus too.
  for (int i = 0; i < 130; ++i) engine.frame(bus_test::kFrame);
  engine.shutdown();
}

}  // namespace
