// The gear step both buses share: one row at a time, no hunting at a boundary, a gear outside
// the table brought back into it, and no drive above the top speed.

#include <gtest/gtest.h>

#include <vector>

#include "game/vehicle/gear_box.h"

namespace {

const std::vector<Gears> kTable = {{1, 0, 900}, {2, 15, 700}, {3, 35, 500}};

TEST(GearBox, OneRowAtATimeAndNoHuntingAtABoundary) {
  struct Case {
    int gear;
    float kmh;
    int want;
    bool upshift;
  } cases[] = {
      {0, 10, 0, false},  // below second gear's floor: stays in first
      {0, 15, 0, false},  // on the floor exactly: not above it
      {0, 16, 1, true},   // above it: up one
      {0, 80, 1, true},   // far above every floor: still only one row
      {2, 20, 1, false},  // below third's floor: down one
      {2, 0, 1, false},   // standing in third: down one, not to first at once
      {1, 15, 1, false},  // on second's floor: kept (neither test holds)
      {2, 90, 2, false},  // top gear: nowhere to go
      {-3, 16, 1, true},  // a gear below the table counts as first
      {9, 20, 1, false},  // one above it as the top gear
  };
  for (const Case& c : cases) {
    const GearChoice g = nextGear(kTable, c.gear, c.kmh);
    EXPECT_EQ(g.gear, c.want) << "gear " << c.gear << " at " << c.kmh;
    EXPECT_EQ(g.upshift, c.upshift) << "gear " << c.gear << " at " << c.kmh;
  }
}

TEST(GearBox, AnEmptyTableAndTheTopSpeedGiveNoDrive) {
  EXPECT_EQ(nextGear({}, 3, 50).gear, 0);
  EXPECT_EQ(gearDriveTorque({}, 0, 10, 70), 0);
  EXPECT_EQ(gearDriveTorque(kTable, 1, 70, 70), 700) << "at the top speed the drive stays";
  EXPECT_EQ(gearDriveTorque(kTable, 1, 70.5f, 70), 0) << "above it there is none";
  EXPECT_EQ(gearDriveTorque(kTable, 7, 40, 70), 500) << "a gear past the table is the top one";
}

}  // namespace
