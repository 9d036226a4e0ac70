#pragma once
// The steps both buses share, the route bus (SimpleCarController) and the parking bus
// (VehicleController): picking the gear from the bus's gear table by road speed, the drive
// torque that gear gives.

#include <vector>

#include "game/vehicle/bus_settings.h"

// One row up or down at most per call, and the two tests exclude each other, so the box cannot
// hunt between two gears. The gear is kept within the table; an empty table answers gear 0.
struct GearChoice {
  int gear = 0;
  bool upshift = false;  // the box went up a gear this call
};
GearChoice nextGear(const std::vector<::Gears>& table, int gear, float speedKmh);

// The gear's torque per driven wheel, N m; none above the bus's top speed.
float gearDriveTorque(const std::vector<::Gears>& table, int gear, float speedKmh, int maxSpeedKmh);
