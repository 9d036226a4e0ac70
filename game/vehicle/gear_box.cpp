/*
 * Gear rules that keep no state of their own: nextGear moves the row towards the road speed, and
 * gearDriveTorque reads a row's torque up to the speed cap.
 */
#include "game/vehicle/gear_box.h"

#include <algorithm>


GearChoice nextGear(const std::vector<::Gears>& table, int gear, float speedKmh) {
  GearChoice choice;
  if (table.empty()) return choice;
  const int last = static_cast<int>(table.size()) - 1;
  choice.gear = std::clamp(gear, 0, last);
  const int g = choice.gear;
  // Both tests are strict, so a speed exactly on a threshold keeps the gear.
  if (g > 0 && speedKmh < static_cast<float>(table[g].speed)) {
    choice.gear = g - 1;
  } else if (g < last && speedKmh > static_cast<float>(table[g + 1].speed)) {
    choice.gear = g + 1;
    choice.upshift = true;
  }
  return choice;
}

float gearDriveTorque(const std::vector<::Gears>& table, int gear, float speedKmh,
                      int maxSpeedKmh) {
  if (table.empty()) return 0;
  const int g = std::clamp(gear, 0, static_cast<int>(table.size()) - 1);
  if (speedKmh > static_cast<float>(maxSpeedKmh)) return 0;
  return static_cast<float>(table[g].gearTorque);
}

