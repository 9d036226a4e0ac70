#include "game/vehicle/engine_revs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
// A cap at or below the last shift point would give the top gear a shorter ratio than the one
// before it; such a table is read as if the cap sat this far above the last shift.
constexpr float kTopGearSpan_kmh = 10;

float wheelRpmAt(float speed_kmh, float radius_m) {
  return speed_kmh / 3.6f / (2 * kPi * radius_m) * 60;
}

}  // namespace

void EngineRevs::configure(const EngineRevsTuning& tuning, const std::vector<Gears>& table,
                           float topSpeed_kmh, float wheelRadius_m) {
  tuning_ = tuning;
  ratios_.clear();
  const float radius = wheelRadius_m > 0 ? wheelRadius_m : 0.5f;
  for (std::size_t g = 0; g < table.size(); ++g) {
    const bool top = g + 1 == table.size();
    float speed = 0;
    float engine = tuning.shiftRpm;
    if (top) {
      speed = std::max(topSpeed_kmh, static_cast<float>(table[g].speed) + kTopGearSpan_kmh);
      engine = tuning.governedRpm;
    } else {
      speed = static_cast<float>(table[g + 1].speed);
    }
    ratios_.push_back(engine / wheelRpmAt(std::max(speed, 1.0f), radius));
  }
}

float EngineRevs::ratio(int gear) const {
  if (ratios_.empty()) return 0;
  return ratios_[std::clamp(gear, 0, static_cast<int>(ratios_.size()) - 1)];
}

float EngineRevs::targetRpm(const Inputs& in) const {
  // The bus drives whether or not its engine was started, so a pedal that pulls the bus turns
  // the engine as far as the needle goes; an engine left off only turns with the wheels in gear.
  if (!in.running && !in.accelerating) {
    if (in.neutral) return 0;
    return std::min(std::fabs(in.wheelRpm) * ratio(in.gear), tuning_.redLineRpm);
  }
  float rpm = tuning_.idleRpm;
  if (in.neutral) {
    if (in.accelerating) rpm = tuning_.governedRpm;
  } else {
    rpm = std::max(rpm, std::fabs(in.wheelRpm) * ratio(in.gear));
    if (in.accelerating) rpm = std::max(rpm, tuning_.launchRpm);
  }
  return std::min(rpm, tuning_.redLineRpm);
}

void EngineRevs::step(float dt, const Inputs& in) {
  const float target = targetRpm(in);
  if (!(dt > 0)) return;
  const float follow = tuning_.response_s > 0 ? 1 - std::exp(-dt / tuning_.response_s) : 1.0f;
  rpm_ += (target - rpm_) * follow;
}
