/*
 * Drives a bus along a parking course by pressing the pedals, paddles and direction button of
 * CarsController. On each update it plans the course if the level has changed, lets go of the
 * controls when the bus is not to be driven, and sets the direction the current leg needs. Only
 * then does it steer, from the rear axle's place on the leg, and set the pace, from the centre's
 * distance to the leg's end. leg_ moves on only when the bus stands at that end, and the next
 * update then sees to the change of direction.
 */
#include "game/autopilot/parking_autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/autopilot/steering_choice.h"
#include "game/modes/levels_parking.h"
#include "game/modes/triggering.h"
#include "game/state/global_values.h"
#include "game/vehicle/cars_controller.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/wheel_collider.h"

namespace autopilot {

using platform::Vec3;

namespace {
Vec3 flat(Vec3 v) {
  v.y = 0;
  return v;
}
float len(const Vec3& v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}
}  // namespace

// The dir of a point belongs to the segment that ends there, so the first point's is not read. A
// new leg begins with the last point of the one before: with dirs 1, 1, -1, -1 on points 1 to 4,
// the legs are 0-1-2 and 2-3-4. A path of fewer than two points leaves no legs.
void ParkingAutopilot::plan(const ::parking::ParkingCourse& course) {
  legs_.clear();
  const auto& path = course.path;
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (i == 1 || path[i].dir != path[i - 1].dir) {
      Leg l;
      l.dir = path[i].dir;
      l.points.push_back({path[i - 1].x, 0, path[i - 1].z});
      l.along.push_back(0);
      legs_.push_back(l);
    }
    Leg& l = legs_.back();
    const Vec3 p{path[i].x, 0, path[i].z};
    l.along.push_back(l.along.back() + len(p - l.points.back()));
    l.points.push_back(p);
  }
  leg_ = 0;
  switching_ = false;
}

// Needs a leg of at least two points, which plan ensures. On a 10 m leg, 12 gives the point 2 m
// beyond the end, in line with the last segment.
Vec3 ParkingAutopilot::pointAt(const Leg& l, float d) const {
  const std::size_t n = l.points.size();
  if (d <= 0) {
    const Vec3 dir = (l.points[1] - l.points[0]) / std::max(1e-4f, l.along[1]);
    return l.points[0] + dir * d;
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (d <= l.along[i]) {
      const float seg = l.along[i] - l.along[i - 1];
      const float t = seg > 0 ? (d - l.along[i - 1]) / seg : 0;
      return l.points[i - 1] + (l.points[i] - l.points[i - 1]) * t;
    }
  }
  const Vec3 dir =
      (l.points[n - 1] - l.points[n - 2]) / std::max(1e-4f, l.along[n - 1] - l.along[n - 2]);
  return l.points[n - 1] + dir * (d - l.along[n - 1]);
}

float ParkingAutopilot::project(const Leg& l, const Vec3& p) const {
  float best = 1e30f, at = 0;
  for (std::size_t i = 1; i < l.points.size(); ++i) {
    const Vec3 a = l.points[i - 1], b = l.points[i];
    const Vec3 ab = b - a;
    const float seg2 = ab.x * ab.x + ab.z * ab.z;
    float t = seg2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / seg2 : 0;
    // Past the last point the line runs on straight, so the distance to go turns negative.
    if (i == 1)
      t = std::min(t, 1.0f);
    else if (i + 1 == l.points.size())
      t = std::max(t, 0.0f);
    else
      t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 q = a + ab * t;
    const float d = len(p - q);
    // On a tie the earlier segment wins, as only a strictly smaller distance replaces it.
    if (d < best) {
      best = d;
      at = l.along[i - 1] + t * std::sqrt(seg2);
    }
  }
  return at;
}

void ParkingAutopilot::update() {
  LevelsParking* level = levels.get();
  CarsController* in = CarsController::instance;
  VehicleController* bus = VehicleController::Instance;
  if (!level || !in || !bus || !courses || courses->empty()) return;
  const int index = std::clamp(level->a, 0, static_cast<int>(courses->size()) - 1);
  // Planning sets leg_ back to 0, so it must not be repeated while the same course is driven.
  if (planned_ != index) {
    plan((*courses)[static_cast<size_t>(index)]);
    planned_ = index;
  }
  // A bus without a Triggering component counts as driving.
  if (auto* bay = bus->gameObject().getComponent<Triggering>();
      (bay && bay->state() != Triggering::State::Driving) || bus->held || legs_.empty()) {
    in->toggleAccelerate(false);
    in->toggleLeft(false);
    in->toggleRight(false);
    return;
  }
  if (in->AssignedControl != 0) in->controlChange(0);  // the paddles, as a keyboard player

  const Leg& l = legs_[static_cast<size_t>(leg_)];
  if (in->Direction != l.dir) {
    // Stand still, then flip with the D/R button.
    in->toggleAccelerate(false);
    in->toggleBrake(true);
    // Direction is read again on the next update, so the leg is driven only once the change shows
    // there.
    if (bus->CurrentSpeed / 10 < stoppedBelow_mps) in->changeDirection();
    return;
  }

  platform::Transform& t = bus->transform();
  const Vec3 centre = flat(t.position());
  // The bus's centre stands in for an axle with a wheel missing.
  Vec3 rear = centre, front = centre;
  if (auto* bl = bus->WheelColl_BL.get(); bl && bus->WheelColl_BR.get()) {
    rear =
        flat((bl->transform().position() + bus->WheelColl_BR.get()->transform().position()) * 0.5f);
  }
  if (auto* fl = bus->WheelColl_FL.get(); fl && bus->WheelColl_FR.get()) {
    front =
        flat((fl->transform().position() + bus->WheelColl_FR.get()->transform().position()) * 0.5f);
  }
  const float wheelbase = std::max(1.0f, len(front - rear));

  // Pure pursuit about the rear axle, in the direction of travel.
  const float ld = l.dir == 1 ? lookAhead_m : reverseLookAhead_m;
  // Near the end the target lies on the extended line: with the rear axle at 8 m of a 10 m leg and
  // 6 m of look-ahead, it is 4 m past the end. The steer stays steady instead of chasing a point
  // that the bus closes in on.
  const Vec3 target = pointAt(l, project(l, rear) + ld);
  const Vec3 forward = flat(t.forward());
  const Vec3 travel = forward * static_cast<float>(l.dir) / std::max(1e-4f, len(forward));
  const Vec3 to = target - rear;
  const float cross = travel.z * to.x - travel.x * to.z;  // > 0: target to the right
  const float dot = travel.x * to.x + travel.z * to.z;
  const float alpha = std::atan2(cross, dot);
  // The arc through the axle and the target, tangent to the direction of travel. At 0.2 rad and 6
  // m it is about 0.066 per metre, a radius of 15 m; a 5 m wheelbase then needs the wheels at
  // about 18 degrees.
  const float curvature = 2 * std::sin(alpha) / std::max(1.0f, len(to));
  // Reversing, the same arc needs the wheels the other way.
  const float steer = std::atan(curvature * wheelbase) * static_cast<float>(l.dir);
  // The angle as a share of the full lock, in the range of the paddle input.
  const float wanted =
      std::clamp(steer * 57.29578f / std::max(1.0f, bus->MaxSteerAngle), -1.0f, 1.0f);
  PaddleModel model;
  // A slider at zero counts as 100, which avoids dividing by zero.
  model.step =
      bus->TurnForce / (GlobalValues::sliderValue != 0 ? GlobalValues::sliderValue : 100.0f);
  model.returnStep = bus->BackToNormalTurnForce / 100.0f;
  model.ticksPerFrame = 1;
  const Paddle p = choosePaddle(bus->horizontalInput(), wanted, model);
  in->toggleLeft(p == Paddle::Left);
  in->toggleRight(p == Paddle::Right);

  // Pace: cruise, then slow so as to stop on the leg's end with the bus's centre.
  const float toGo = l.length() - project(l, centre);
  const float speed = bus->CurrentSpeed / 10;
  const float cruise = l.dir == 1 ? cruise_mps : reverse_mps;
  // The speed from which approachDecel stops the bus in the distance left: with 4 m to the
  // stopping zone, about 1.9 m/s. The creep speed as a floor keeps it rolling over the last
  // centimetres instead of halting short.
  const float pace = std::clamp(std::sqrt(2 * approachDecel * std::max(0.0f, toGo - stopWithin_m)),
                                creep_mps, cruise);
  if (toGo < stopWithin_m) {
    in->toggleAccelerate(false);
    in->toggleBrake(true);
    // On the last leg there is nothing to move on to, so the brake simply stays on.
    if (speed < stoppedBelow_mps && leg_ + 1 < static_cast<int>(legs_.size())) ++leg_;
    return;
  }
  // Between pace and 0.6 m/s above it the bus coasts, so the pedals don't alternate around one
  // speed and are never both pressed.
  in->toggleBrake(speed > pace + 0.6f);
  in->toggleAccelerate(speed < pace);
}

}  // namespace autopilot
