#include "game/autopilot/highway_pilot.h"

#include <algorithm>
#include <cmath>

#include "game/autopilot/steering_choice.h"
#include "game/autopilot/traffic_census.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/state/global_values.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_system.h"

namespace autopilot {

namespace {

constexpr float kDriveTick_s = 0.01f;
constexpr float kRad2Deg = 57.2957795f;
constexpr float kWatchRange_m = 150;
constexpr float kPathBehind_m = 20;
constexpr float kPathAhead_m = 300;
constexpr float kSameWayZ = 0.5f;  // forward.z above this: a car going the bus's way

}  // namespace

std::vector<TrafficCar> HighwayPilot::carsAround(const glm::vec3& pos) const {
  std::vector<TrafficCar> cars;
  collectTrafficCars(scene(), trafficTag, pos, kWatchRange_m, cars);
  return cars;
}

bool HighwayPilot::laneClear(int lane, const glm::vec3& pos, float speed_ms,
                             const std::vector<TrafficCar>& cars, float ahead_m) const {
  const float x = laneX_m[static_cast<std::size_t>(lane)];
  for (const TrafficCar& c : cars) {
    if (c.forward.z < kSameWayZ) continue;
    if (std::fabs(c.position.x - x) > laneHalfWidth_m + c.halfWidth) continue;
    float dz = c.position.z - pos.z;
    // A car coming up from behind counts where it will be when the bus is across.
    if (dz < 0) dz += std::max(0.0f, c.velocity.z - speed_ms) * closingLookAhead_s;
    if (dz > -clearBehind_m - c.halfLength && dz < ahead_m + c.halfLength) return false;
  }
  return true;
}

TrafficAnswer HighwayPilot::watchLane(int lane, const glm::vec3& pos, float speed_ms,
                                      const std::vector<TrafficCar>& cars) const {
  const float x = laneX_m[static_cast<std::size_t>(lane)];
  const world::Polyline path({{x, pos.y, pos.z - kPathBehind_m}, {x, pos.y, pos.z + kPathAhead_m}});
  BusMotion motion;
  motion.along = kPathBehind_m;
  motion.speed = speed_ms;
  motion.wanted = cruiseKmh / 3.6f;
  motion.halfLength = busHalfLength_m;
  motion.halfWidth = busHalfWidth_m;
  motion.offLine_m = pos.x - x;
  return watchTraffic(path, motion, cars, trafficTuning);
}

void HighwayPilot::update() {
  SimpleCarController* bus = SimpleCarController::Instance;
  GamePlay* gp = GamePlay::instance;
  if (!bus || !gp || laneX_m.empty()) return;
  // The first drive ever asks how to steer; answer it as a player would, with the buttons.
  if (auto* ui = engine().module<platform::UiSystem>()) {
    platform::GameObject* choice = ui->findWidget(choiceButton);
    if (choice && choice->activeInHierarchy()) ui->press(choiceButton);
  }
  if (time().timeScale() <= 0) return;

  const platform::Transform& tr = bus->transform();
  const glm::vec3 pos = tr.position();
  const float speed_ms = bus->CurrentSpeed / 3.6f;
  const int lanes = static_cast<int>(laneX_m.size());
  if (lane_ < 0) {
    lane_ = 0;
    for (int l = 1; l < lanes; ++l) {
      if (std::fabs(pos.x - laneX_m[static_cast<std::size_t>(l)]) <
          std::fabs(pos.x - laneX_m[static_cast<std::size_t>(lane_)]))
        lane_ = l;
    }
  }
  const std::vector<TrafficCar> cars = carsAround(pos);
  hold_s_ = std::max(0.0f, hold_s_ - time().deltaTime());
  TrafficAnswer answer = watchLane(lane_, pos, speed_ms, cars);

  const bool onLane = std::fabs(pos.x - laneX_m[static_cast<std::size_t>(lane_)]) < onLane_m;
  if (hold_s_ <= 0 && onLane) {
    int next = lane_;
    const bool heldUp = answer.reaction == TrafficReaction::Follow &&
                        answer.carSpeed * 3.6f < cruiseKmh - passWhenSlowerBy_kmh &&
                        answer.gap_m < passWithin_m;
    if (heldUp) {
      // Out to the next lane over, towards the middle first.
      for (int l : {lane_ + 1, lane_ - 1}) {
        if (l >= 0 && l < lanes && laneClear(l, pos, speed_ms, cars, clearAhead_m)) {
          next = l;
          break;
        }
      }
    } else if (lane_ > 0 &&
               laneClear(lane_ - 1, pos, speed_ms, cars, clearAhead_m + returnMargin_m)) {
      next = lane_ - 1;  // back towards the kerb once the car passed is well behind
    }
    if (next != lane_) {
      lane_ = next;
      hold_s_ = holdAfterChange_s;
      ++laneChanges_;
      answer = watchLane(lane_, pos, speed_ms, cars);
    }
  }

  // Steering: pure pursuit towards a point ahead on the lane's line.
  const float x = laneX_m[static_cast<std::size_t>(lane_)];
  const float lookahead = std::clamp(8.0f + 0.8f * speed_ms, 10.0f, 30.0f);
  const glm::vec3 aim{x, pos.y, pos.z + lookahead};
  const glm::vec3 local = glm::inverse(tr.rotation()) * (aim - pos);
  const float dist2 = std::max(1.0f, local.x * local.x + local.z * local.z);
  const float curvature = 2.0f * local.x / dist2;
  const float steerDeg = std::atan(wheelbase_m * curvature) * kRad2Deg;
  const float wanted = std::clamp(steerDeg / std::max(1.0f, bus->MaxSteerAngle), -1.0f, 1.0f);
  gp->drive().AssignedControl = SteerScheme::Paddle;
  PaddleModel model;
  model.step = bus->TurnForce / std::max(1.0f, GlobalValues::sliderValue);
  model.returnStep = bus->BackToNormalTurnForce / 100.0f;
  model.ticksPerFrame =
      std::max(1, static_cast<int>(std::lround(time().deltaTime() / kDriveTick_s)));
  const Paddle p = choosePaddle(bus->m_horizontalInput, wanted, model);
  gp->drive().toggleLeft(p == Paddle::Left);
  gp->drive().toggleRight(p == Paddle::Right);
  if (gp->drive().Direction != 1) gp->drive().ChangeDirection();

  // Speed: the cruise, or what the car ahead allows. A car pressed against the bus's side (one
  // the bus leaned on changing lanes) keeps pace with a bus held to a touch's pace for good:
  // after a while the bus stops and lets it go.
  brush_s_ = answer.reaction == TrafficReaction::Brush ? brush_s_ + time().deltaTime() : 0.0f;
  if (brush_s_ > letGoAfter_s) letGo_s_ = letGoFor_s;
  letGo_s_ = std::max(0.0f, letGo_s_ - time().deltaTime());
  target_kmh_ = letGo_s_ > 0 ? 0.0f : std::min(cruiseKmh, answer.limit * 3.6f);
  const bool brake = target_kmh_ < 0.5f || bus->CurrentSpeed > target_kmh_ + 2.0f;
  const bool accelerate = !brake && bus->CurrentSpeed < target_kmh_ - 1.0f;
  gp->drive().toggleBrake(brake);
  gp->drive().toggleAccelerate(accelerate);
}

}  // namespace autopilot
