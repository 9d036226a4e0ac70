// The rev read-out's engine: ratios worked out from each shipped gear table, the engine speed
// for each pedal state, and the read-out of a real bus at idle, through the gears and near its
// speed cap; the gear read-out's R and N.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bus_fixture.h"
#include "game/play/drive_controls.h"
#include "game/vehicle/engine_revs.h"

using bus_test::BusWorld;
using bus_test::BusWorldOptions;

namespace {

// Checks the rev model at two levels: first EngineRevs alone, fed with gear tables and made-up
// inputs, then a whole bus whose read-outs are sampled while it drives. configure() has to come
// first, since it fixes the ratio of each gear from the table, the speed cap and the wheel radius;
// targetRpm() then gives the speed to aim for and step() moves the needle towards it. The last
// tests cover the gear read-out, which depends on direction and neutral as well as the gear.
constexpr float kPi = 3.14159265f;
// Converts km/h to m/s, divides by the wheel's circumference for turns per second and multiplies
// by 60. At 36 km/h and a radius of 0.5 m that is 10 / 3.14 = 3.18 turns a second, about 191 rpm.
float wheelRpmAt(float kmh, float radius_m) {
  return kmh / 3.6f / (2 * kPi * radius_m) * 60;
}

TEST(EngineRevs, RatiosPutTheEngineAtTheShiftSpeedWhereEachNextGearStarts) {
  const BusCatalogue catalogue = bus_test::shippedCatalogue();
  const EngineRevsTuning& t = catalogue.controller.engine;
  for (const Buses& bus : catalogue.buses) {
    SCOPED_TRACE("bus " + std::to_string(bus.BusNo));
    const float cap = static_cast<float>(catalogue.controller.MaxSpeed + 10);
    EngineRevs revs;
    revs.configure(t, bus.Gears, cap, 0.5f);
    // Written as g + 1 < size because size is unsigned and size - 1 would wrap round on an empty
    // table. The loop leaves out the top gear, which has no next row to take a shift speed from.
    for (std::size_t g = 0; g + 1 < bus.Gears.size(); ++g) {
      const float atShift = wheelRpmAt(static_cast<float>(bus.Gears[g + 1].speed), 0.5f);
      EXPECT_NEAR(atShift * revs.ratio(static_cast<int>(g)), t.shiftRpm, 1.0f) << "gear " << g;
      EXPECT_GT(revs.ratio(static_cast<int>(g)), revs.ratio(static_cast<int>(g) + 1))
          << "each gear is taller than the one before";
    }
    const int top = static_cast<int>(bus.Gears.size()) - 1;
    // The top gear's ratio is set by the cap instead: at that speed the engine turns at
    // governedRpm.
    EXPECT_NEAR(wheelRpmAt(cap, 0.5f) * revs.ratio(top), t.governedRpm, 1.0f);
  }
}

TEST(EngineRevs, ACapBelowTheLastShiftStillGivesATallerTopGear) {
  const std::vector<Gears> table = {{1, 0, 4000}, {2, 20, 3000}, {3, 40, 2000}};
  EngineRevs revs;
  // Row 1 would be fitted to the 40 km/h where row 2 starts, while the cap is only 30, so the two
  // rules could put the gears in the wrong order. The test asks for the order and a positive
  // ratio, not exact values.
  revs.configure({}, table, 30, 0.5f);  // the cap sits below where the top gear starts
  EXPECT_GT(revs.ratio(1), revs.ratio(2));
  EXPECT_GT(revs.ratio(2), 0.0f);
  EXPECT_EQ(revs.ratio(9), revs.ratio(2)) << "an out-of-range row reads as the nearest";
}

TEST(EngineRevs, EngineSpeedForEachState) {
  const std::vector<Gears> table = {{1, 0, 4000}, {2, 20, 3000}};
  EngineRevsTuning t;
  EngineRevs revs;
  revs.configure(t, table, 60, 0.5f);
  // First gear reaches shiftRpm at 20 km/h, so 10 km/h means half of it and 15 km/h three
  // quarters. Ten times this wheel speed is 100 km/h, which would be five times shiftRpm and so
  // has to stop at the red line.
  const float wheelAt10 = wheelRpmAt(10, 0.5f);
  struct Case {
    const char* what;
    EngineRevs::Inputs in;
    float expected;
  };
  const Case cases[] = {
      {"engine off, standing", {.running = false}, 0},
      {"engine off, in neutral", {.running = false, .neutral = true, .wheelRpm = wheelAt10}, 0},
      {"engine off, rolling in gear", {.running = false, .wheelRpm = wheelAt10}, t.shiftRpm / 2},
      {"the pedal drives an engine never started as if it ran",
       {.running = false, .accelerating = true, .wheelRpm = wheelAt10},
       t.launchRpm},
      {"idle at a standstill", {.running = true}, t.idleRpm},
      {"pulling away is held at the launch speed",
       {.running = true, .accelerating = true},
       t.launchRpm},
      {"free revving in neutral",
       {.running = true, .neutral = true, .accelerating = true},
       t.governedRpm},
      {"neutral ignores the rolling wheels",
       {.running = true, .neutral = true, .wheelRpm = 500},
       t.idleRpm},
      {"three quarters of the way to the shift in first",
       {.running = true, .accelerating = true, .wheelRpm = wheelRpmAt(15, 0.5f)},
       t.shiftRpm * 0.75f},
      {"reversing wheels count by their size",
       {.running = true, .wheelRpm = -wheelAt10},
       t.shiftRpm / 2},
      {"never past the red line", {.running = true, .wheelRpm = 10 * wheelAt10}, t.redLineRpm},
  };
  for (const Case& c : cases) {
    // targetRpm() is asked directly, without step(), so the cases see the speed aimed for and not
    // a needle still on its way.
    EXPECT_NEAR(revs.targetRpm(c.in), c.expected, 1.0f) << c.what;
  }
}

TEST(EngineRevs, TheNeedleFollowsItsTargetAndSettles) {
  EngineRevs revs;
  revs.configure({}, {{1, 0, 4000}}, 60, 0.5f);
  const EngineRevs::Inputs idle{.running = true};
  // One step of 10 ms from zero must land strictly between 0 and idle, which shows that the needle
  // moves but lags.
  revs.step(0.01f, idle);
  EXPECT_GT(revs.rpm(), 0.0f);
  EXPECT_LT(revs.rpm(), revs.tuning().idleRpm) << "it does not jump there";
  // Two hundred steps make 2 s, enough for the lag to die out.
  for (int i = 0; i < 200; ++i) revs.step(0.01f, idle);
  EXPECT_NEAR(revs.rpm(), revs.tuning().idleRpm, 1.0f);
}

class EveryShippedBusRevs : public ::testing::TestWithParam<int> {};

TEST_P(EveryShippedBusRevs, IdlesUnderEightHundredAndRevsNearTheRedLineAtTopSpeed) {
  BusWorldOptions options;
  options.selectedVehicle = GetParam();
  BusWorld w(options);
  w.settle();
  EXPECT_EQ(w.bus->engineRpm(), 0.0f) << "not started yet";
  // The flag is global, not part of the bus, and the zero reading above has to be taken before it
  // is set.
  GlobalValues::engineStart = true;
  w.run(1.0);
  EXPECT_GE(w.bus->engineRpm(), 700.0f);
  EXPECT_LE(w.bus->engineRpm(), 800.0f);

  w.gamePlay->drive().Accelerate = true;
  float highest = 0;
  bool droppedOnAShift = false;
  int lastGear = w.bus->gearNumber;
  float beforeShift = 0;
  const double start = w.engine.time().time();
  // Stops 3 km/h short of the cap, or after 40 s. The check after the loop tells the two apart.
  while (w.engine.time().time() < start + 40.0 &&
         w.bus->CurrentSpeed < static_cast<float>(w.bus->MaxSpeed) - 3) {
    w.frames(1);
    highest = std::max(highest, w.bus->engineRpm());
    // Remembers the revs in the frame where the gear changed. The needle lags, so the fall shows
    // only over later frames: from 2000 it has to go below 1700 to count as a drop.
    if (w.bus->gearNumber > lastGear) beforeShift = w.bus->engineRpm();
    if (beforeShift > 0 && w.bus->engineRpm() < beforeShift - 300) {
      droppedOnAShift = true;
    }
    lastGear = w.bus->gearNumber;
  }
  ASSERT_GT(w.bus->CurrentSpeed, static_cast<float>(w.bus->MaxSpeed) - 5)
      << "the bus should reach its speed cap in 40 s";
  EXPECT_GE(w.bus->engineRpm(), 2000.0f);
  EXPECT_LE(highest, 2600.0f) << "the read-out never passes the red line";
  EXPECT_TRUE(droppedOnAShift) << "an upshift brings the engine speed down";
}

// The indices are written out here, so this list has to be kept in step with the number of shipped
// buses.
INSTANTIATE_TEST_SUITE_P(Buses, EveryShippedBusRevs, ::testing::Values(0, 1, 2));

TEST(GearReadout, ShowsRInReverseNInNeutralAndTheGearOtherwise) {
  struct Case {
    const char* what;
    int direction;
    bool neutral;
    const char* expected;
  };
  const Case cases[] = {
      {"forward", 1, false, "1"},
      {"reverse", -1, false, "R"},
      {"neutral", 1, true, "N"},
      {"neutral wins over reverse", -1, true, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, because ChangeDirection() flips the current state and a reused
    // bus would carry the last case's direction into the next.
    BusWorld w;
    w.settle();
    if (c.direction == -1) w.gamePlay->drive().ChangeDirection();
    if (c.neutral) w.gamePlay->drive().neutralMode();
    // The text is refreshed as frames run, not by the button calls themselves.
    w.run(0.1);
    EXPECT_EQ(w.gamePlay->drive().gearval->text, c.expected);
    EXPECT_EQ(w.bus->gearReadout(), c.expected);
  }
  // Back to forward: the gear number returns.
  BusWorld w;
  w.settle();
  w.gamePlay->drive().ChangeDirection();
  w.run(0.1);
  // The second flip undoes the first, so the read-out must leave R and show the row's number
  // again.
  w.gamePlay->drive().ChangeDirection();
  w.run(0.1);
  EXPECT_EQ(w.gamePlay->drive().gearval->text, "1");
}

TEST(GearReadout, ReverseDrivesBackwardsAndReadsR) {
  BusWorld w;
  w.settle();
  w.gamePlay->drive().ChangeDirection();
  w.gamePlay->drive().Accelerate = true;
  w.run(3.0);
  EXPECT_LT(w.forwardSpeed(), -1.0f) << "reverse still drives the bus backwards";
  EXPECT_EQ(w.gamePlay->drive().gearval->text, "R");
}

}  // namespace
