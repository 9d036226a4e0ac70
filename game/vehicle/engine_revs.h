#pragma once
// EngineRevs: the engine speed behind the dashboard's rev read-out. The drive model has no
// engine of its own (torque comes straight from the gear table), so the engine speed is worked
// back from the driven wheels: wheel rpm x the overall ratio of the gear engaged, never below
// idle, held up by the torque converter while pulling away, and free-revving in neutral.
//
// The gear tables give shift speeds but no ratios, so the ratios are derived from them: each
// row's ratio puts the engine at shiftRpm when the bus reaches the next row's speed (where it
// shifts up), and the top row's puts it at governedRpm at the speed cap. A retuned gear table
// or speed cap keeps a believable needle with no second table to keep in step.
//
// Units: rpm (rev/min), km/h, m, s.
#include <vector>

#include "game/vehicle/bus_settings.h"

// Tuning of the rev read-out (assets/buses.json, "engine"). Defaults suit a city-bus diesel.
struct EngineRevsTuning {
  float idleRpm = 750;
  float launchRpm = 1100;    // held by the torque converter while pulling away
  float shiftRpm = 2100;     // at each upshift point of the gear table
  float governedRpm = 2400;  // at the speed cap in the top gear; free revving in neutral
  float redLineRpm = 2600;   // the read-out never goes past it
  float response_s = 0.15f;  // time constant of the needle's follow
};

class EngineRevs {
 public:
  struct Inputs {
    bool running = false;  // engine started
    bool neutral = false;
    bool accelerating = false;  // pedal down
    float wheelRpm = 0;         // driven wheels, either sign
    int gear = 0;               // row of the gear table
  };

  // Derives the ratios; topSpeed_kmh is the speed cap (raised above the last row's speed when
  // it is not above it), wheelRadius_m the driven wheels' radius (above 0).
  void configure(const EngineRevsTuning& tuning, const std::vector<Gears>& table,
                 float topSpeed_kmh, float wheelRadius_m);

  // The speed the engine settles at for these inputs (0 when off, standing or in neutral).
  float targetRpm(const Inputs& in) const;
  // Moves the engine speed towards targetRpm over dt seconds.
  void step(float dt, const Inputs& in);

  float rpm() const { return rpm_; }
  // Engine rpm per wheel rpm in a row of the gear table (the nearest row when out of range).
  float ratio(int gear) const;
  const EngineRevsTuning& tuning() const { return tuning_; }

 private:
  EngineRevsTuning tuning_;
  std::vector<float> ratios_;
  float rpm_ = 0;
};
