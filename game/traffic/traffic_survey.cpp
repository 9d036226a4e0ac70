/*
 * Turns the shown cars' speeds into histograms that can be read at any time. update() filters the
 * cars, takes each speed from its rigid body and hands it to Tally::add; median() later walks the
 * bins. Each sample in running_ is in all_ too.
 */
#include "game/traffic/traffic_survey.h"

#include <algorithm>

#include "game/traffic/traffic_node.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"

TrafficSurvey* TrafficSurvey::Instance = nullptr;

void TrafficSurvey::Tally::add(float kmh) {
  // Truncates, so 57.9 lands in bin 57; 230 goes to bin 199.
  const int bin = std::clamp(static_cast<int>(kmh), 0, kBins - 1);
  ++bins[static_cast<std::size_t>(bin)];
  ++count;
}

float TrafficSurvey::Tally::median() const {
  if (count == 0) return -1;
  // Rounds up: of 5 samples the 3rd decides, of 4 the 2nd, the lower middle one.
  const std::uint64_t half = (count + 1) / 2;
  std::uint64_t seen = 0;
  for (int b = 0; b < kBins; ++b) {
    seen += bins[static_cast<std::size_t>(b)];
    if (seen >= half) return static_cast<float>(b) + 0.5f;
  }
  return static_cast<float>(kBins) - 0.5f;
}

void TrafficSurvey::awake() {
  Instance = this;
}

void TrafficSurvey::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TrafficSurvey::update() {
  const double now = time().time();
  if (now < nextSample_s_) return;
  // Counted from now, so a long frame gives one sample, not a burst to catch up.
  nextSample_s_ = now + kSampleEvery_s;
  using SlowFor = Vehicle_TrafficHandler::SlowFor;
  for (Vehicle_TrafficHandler* car : Vehicle_TrafficHandler::shownCars()) {
    // The body is kinematic then, so its speed is not a driven one.
    if (car->inSafetyPeriod()) continue;
    platform::GameObject* nodeObject = car->CurrentNode.get();
    const auto* node = nodeObject ? nodeObject->getComponent<Traffic_Node>() : nullptr;
    if (!node || !node->cityStreet) continue;
    const auto* body = car->gameObject().getComponent<platform::RigidBody>();
    if (!body) continue;
    platform::Vec3 v = body->velocity();
    v.y = 0;
    const float kmh = glm::length(v) * 3.6f;
    all_.add(kmh);
    const SlowFor why = car->slowingFor();
    // Move()'s gentle braking is not in currentBrakeTorque(), so a car easing down to its pace
    // still counts.
    const bool open =
        (why == SlowFor::Nothing || why == SlowFor::Pace) && car->currentBrakeTorque() == 0;
    if (open) running_.add(kmh);
  }
}
