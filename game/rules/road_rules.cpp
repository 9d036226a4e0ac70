/*
 * Works out each light from game time alone: signalAt() depends only on the timing, junction,
 * group and clock, so no signal state is kept between frames. RoadRules::light() answers queries
 * through it and lateUpdate() sets the pole lamps through it, so both follow the same cycle.
 */
#include "game/rules/road_rules.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"

namespace rules {

RoadRules* RoadRules::Instance = nullptr;

bool signalled(const world::Junction& junction) {
  return !junction.mapEdge && junction.arms.size() >= 3;
}

int signalGroup(float armHeadingDeg) {
  constexpr float kDeg2Rad = 0.01745329252f;
  // The sign of the cosine is dropped so that opposite arms share a group: 0 and 180 degrees both
  // give 1 and group 0, 90 degrees gives 0 and group 1.
  return std::fabs(std::cos(armHeadingDeg * kDeg2Rad)) > 0.7f ? 0 : 1;
}

SignalLight signalAt(const SignalTiming& t, int junction, int group, double time_s) {
  const double cycle = t.cycle_s();
  if (cycle <= 0) return SignalLight::Green;
  // fmod keeps the sign of its input, hence the correction below. With the default 28 s cycle,
  // junction 2 at 5 s gives 5 - 14 = -9, corrected to 19: red for group 0, while group 1 moves on
  // 14 s to 33, wraps to 5 and is green.
  double phase = std::fmod(time_s - junction * static_cast<double>(t.offset_s), cycle);
  if (phase < 0) phase += cycle;
  // Group 1 runs half a cycle behind group 0.
  if (group != 0) phase = std::fmod(phase + cycle / 2, cycle);
  if (phase < t.green_s) return SignalLight::Green;
  if (phase < t.green_s + t.amber_s) return SignalLight::Amber;
  return SignalLight::Red;
}

const char* signalName(SignalLight light) {
  switch (light) {
    case SignalLight::Green:
      return "green";
    case SignalLight::Amber:
      return "amber";
    case SignalLight::Red:
      break;
  }
  return "red";
}

SignalLight RoadRules::light(int junction, float armHeadingDeg) const {
  if (!network || junction < 0 || junction >= static_cast<int>(network->junctions().size())) {
    return SignalLight::Green;
  }
  if (!signalled(network->junctions()[static_cast<std::size_t>(junction)])) {
    return SignalLight::Green;
  }
  return signalAt(timing, junction, signalGroup(armHeadingDeg), time().time());
}

void RoadRules::awake() {
  Instance = this;
}

void RoadRules::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RoadRules::lateUpdate() {
  const double now = time().time();
  for (const Pole& p : poles) {
    const SignalLight l = signalAt(timing, p.junction, p.group, now);
    auto set = [&](const platform::Ref<platform::MeshRenderer>& r,
                   const std::shared_ptr<platform::Material>& on, bool lit) {
      if (auto* m = r.get()) m->material = lit ? on : lampOff;
    };
    set(p.red, redOn, l == SignalLight::Red);
    set(p.amber, amberOn, l == SignalLight::Amber);
    set(p.green, greenOn, l == SignalLight::Green);
  }
}

}  // namespace rules
