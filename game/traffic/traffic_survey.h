#pragma once
// TrafficSurvey: how fast the traffic flows, for reports. Every kSampleEvery_s of game time it
// notes the speed of every shown traffic car on a city street's lane (not on a junction's curve,
// not on the highway), in two tallies of 1 km/h bins:
//   running  cars with the road open ahead: not slowing for a bend, a signal, a give-way line
//            or a vehicle (the pace the driver keeps between junctions);
//   all      every car on those lanes, standing in queues and at lines included.
// The tallies take constant memory however long the level runs.

#include <array>
#include <cstdint>

#include "platform/core/component.h"

class TrafficSurvey : public platform::Component {
 public:
  static TrafficSurvey* Instance;
  static constexpr double kSampleEvery_s = 0.5;
  static constexpr int kBins = 200;  // km/h; faster counts in the last bin

  struct Tally {
    std::array<std::uint32_t, kBins> bins{};
    std::uint64_t count = 0;
    void add(float kmh);
    // The median speed, km/h, at the middle of its bin; negative with no samples.
    float median() const;
  };

  const Tally& running() const { return running_; }
  const Tally& all() const { return all_; }

  void awake() override;
  void onDestroy() override;
  void update() override;

 private:
  Tally running_, all_;
  double nextSample_s_ = 0;
};
