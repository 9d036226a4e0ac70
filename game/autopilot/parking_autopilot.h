#pragma once
// A stand-in player for the parking levels (demos and tests): drives the parking bus along the
// course's guide path, leg by leg, forwards and in reverse, through the same controls a player
// uses: the GO and BRAKE pedals, the steering paddles and the D/R button of CarsController. It
// steers by pure pursuit about the rear axle (the point that follows the arc the front wheels
// set, whichever way the bus rolls), slows into the end of each leg, stops on it, flips the
// direction and goes on; the last leg ends on the bay's centre. It is not part of the game's
// rules.

#include <memory>
#include <vector>

#include "game/modes/parking_course.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class LevelsParking;

namespace autopilot {

class ParkingAutopilot : public platform::Component {
 public:
  std::shared_ptr<const std::vector<::parking::ParkingCourse>> courses;
  platform::Ref<LevelsParking> levels;

  // Tuning (m/s, m/s^2, metres).
  float cruise_mps = 2.6f;
  float reverse_mps = 1.8f;
  float creep_mps = 0.45f;
  float approachDecel = 0.45f;  // planned slow-down into the end of a leg
  float stopWithin_m = 0.25f;   // the leg is done when the bus's centre is this close
  float stoppedBelow_mps = 0.08f;
  float lookAhead_m = 6.0f;
  float reverseLookAhead_m = 7.0f;

  void update() override;

  int leg() const { return leg_; }
  int legs() const { return static_cast<int>(legs_.size()); }

 private:
  struct Leg {
    std::vector<platform::Vec3> points;
    std::vector<float> along;  // cumulative metres
    int dir = 1;
    float length() const { return along.empty() ? 0 : along.back(); }
  };
  void plan(const ::parking::ParkingCourse& course);
  platform::Vec3 pointAt(const Leg& l, float d) const;  // extended straight past both ends
  float project(const Leg& l, const platform::Vec3& p) const;

  std::vector<Leg> legs_;
  int planned_ = -1;
  int leg_ = 0;
  bool switching_ = false;
};

}  // namespace autopilot
