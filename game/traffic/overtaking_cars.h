#pragma once
// The overtaking car templates: the pooled traffic car's body, wheels, looks and sensors (see
// traffic_cars.h) with a VehicleTrafficOverTake driving it. The pooled driver stays on the
// copy, switched off before its first frame, so the two models cannot drift apart in shape.
// Its middle sensor is the overtaking ray; the side ones are unused.

#include <vector>

#include "game/traffic/traffic_cars.h"
#include "platform/core/template.h"

struct OvertakingCarTuning {
  float maxSpeed_kmh = 45;
  float maxSteerAngle_deg = 45;  // the pooled cars' lock: the city's tightest corners need it
  float sensorLength_m = 14;
  float maxTorque_Nm = 800;
  float nodeReached_m = 5;
};

platform::Template overtakingCarTemplate(const TrafficCarModel& model,
                                         const OvertakingCarTuning& tuning = {});
