#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/play/game_play.h"
#include "game/state/global_values.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_system.h"

namespace autopilot {

namespace {

constexpr float kDriveTick_s = 0.01f;
constexpr float kRad2Deg = 57.2957795f;
constexpr float kOffPathReplan_m = 6.0f;
constexpr float kCruisePath_m = 400.0f;
constexpr float kCruiseRefill_m = 120.0f;
constexpr float kApproach_m = 34.0f;  // from the start of the swing into a bay to its centre
constexpr float kSettle_m = 10.0f;    // straight on the bay's line before its centre
constexpr float kRunOut_m = 14.0f;    // straight line beyond a stop, for the steer to look at

float headingOfForward(const glm::vec3& f) {
  return std::atan2(f.x, f.z) * kRad2Deg;
}

glm::vec3 rightOf(const glm::vec3& dir) {
  return glm::normalize(glm::vec3(dir.z, 0, -dir.x));
}

float smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void appendPoints(std::vector<glm::vec3>& out, const std::vector<glm::vec3>& pts) {
  for (const auto& p : pts) {
    if (out.empty() || glm::distance(out.back(), p) > 0.05f) out.push_back(p);
  }
}

}  // namespace

void Autopilot::start() {}

bool Autopilot::plan(const glm::vec3& pos, float headingDeg) {
  ++replans_;
  restingOnTarget_ = false;
  stopAlong_ = -1;
  path_ = {};
  progress_.restart();
  if (current_) {
    planStop(pos, headingDeg, *current_);
    if (!path_.empty()) return true;
  }
  planCruise(pos, headingDeg);
  return !path_.empty();
}

void Autopilot::planStop(const glm::vec3& pos, float headingDeg, const Target& t) {
  world::LaneQuery q;
  q.includeConnectors = false;
  q.headingDeg = t.headingDeg;
  q.maxHeadingDiffDeg = 45;
  world::LanePoint beside = network->nearestLanePoint(t.position, q);
  if (!beside.valid()) return;
  auto route = network->planRoute(pos, headingDeg, beside);
  if (!route || route->path.empty()) return;

  // Along the lanes to a little before the stop, then a smooth swing sideways onto the stop's
  // own line (a bay sits beside the kerb lane), then on past it so the steer has a line ahead.
  const world::Polyline& lanes = route->path;
  float L = lanes.length();
  float swingStart = std::max(0.0f, L - kApproach_m);
  glm::vec3 dirAtEnd = lanes.directionAt(L);
  float lateral = glm::dot(t.position - lanes.pointAt(L), rightOf(dirAtEnd));
  std::vector<glm::vec3> pts;
  // The lanes' own points up to the swing: sampling them afresh from wherever the bus starts
  // would cut each corner differently and so change its pace from one plan to the next.
  for (size_t i = 0; i < lanes.points().size() && lanes.cumulative()[i] < swingStart; ++i) {
    pts.push_back(lanes.points()[i]);
  }
  for (float s = swingStart; s <= L + 1e-3f; s += 1.0f) {
    // Done swinging well before the centre: pure pursuit needs a few lengths of its look-ahead
    // on the bay's own line to settle on it.
    const float swing = std::max(0.5f, L - swingStart - kSettle_m);
    float k = L - swingStart > 0.5f ? smoothstep((s - swingStart) / swing) : 1;
    glm::vec3 p = lanes.pointAt(s) + rightOf(lanes.directionAt(s)) * (lateral * k);
    pts.push_back(p);
  }
  pts.push_back(t.position);
  glm::vec3 along =
      glm::vec3(std::sin(t.headingDeg / kRad2Deg), 0, std::cos(t.headingDeg / kRad2Deg));
  for (float s = 2; s <= kRunOut_m; s += 2) pts.push_back(t.position + along * s);
  std::vector<glm::vec3> clean;
  appendPoints(clean, pts);
  path_ = world::Polyline(std::move(clean));
  stopAlong_ = t.stop ? path_.project(t.position).along : -1;
}

void Autopilot::planCruise(const glm::vec3& pos, float headingDeg) {
  world::LaneQuery q;
  q.headingDeg = headingDeg;
  q.maxHeadingDiffDeg = 70;
  world::LanePoint lp = network->nearestLanePoint(pos, q);
  if (!lp.valid()) return;
  const auto& lanes = network->lanes();
  std::vector<glm::vec3> pts;
  int lane = lp.lane;
  float from = lp.along_m;
  float total = 0;
  while (lane >= 0 && total < kCruisePath_m) {
    const world::Polyline& p = lanes[static_cast<size_t>(lane)].path;
    world::Polyline piece = p.slice(from, p.length());
    appendPoints(pts, piece.points());
    total += piece.length();
    const auto& next = lanes[static_cast<size_t>(lane)].successors;
    if (next.empty()) break;
    lane = next[static_cast<size_t>(random().range(0, static_cast<int>(next.size())))];
    from = 0;
  }
  laneForCruise_ = lp.lane;
  if (pts.size() >= 2) path_ = world::Polyline(std::move(pts));
}

float Autopilot::curvatureAhead(float along, float distance) const {
  float worst = 0;
  const float step = 3.0f;
  float prev = path_.headingAt(along);
  for (float s = along + step; s <= along + distance && s <= path_.length(); s += step) {
    float h = path_.headingAt(s);
    float d = std::fmod(h - prev + 540.0f, 360.0f) - 180.0f;
    worst = std::max(worst, std::fabs(d) / kRad2Deg / step);
    prev = h;
  }
  return worst;
}

float Autopilot::obstacleDistance() const {
  if (obstacleMask == 0) return std::numeric_limits<float>::infinity();
  auto* physics = engine().module<platform::PhysicsWorld>();
  auto* bus = SimpleCarController::Instance;
  if (!physics || !bus) return std::numeric_limits<float>::infinity();
  const platform::Transform& t = bus->transform();
  glm::vec3 origin = t.position() + t.forward() * 6.8f + glm::vec3(0, 1.0f, 0);
  platform::RaycastHit hit;
  if (physics->raycast(origin, t.forward(), hit, obstacleRange_m, obstacleMask)) {
    return hit.distance;
  }
  return std::numeric_limits<float>::infinity();
}

Autopilot::TrafficNear Autopilot::trafficNear(const platform::Transform& bus,
                                              const glm::vec3& aim) const {
  TrafficNear out;
  const glm::vec3 pos = bus.position();
  const glm::quat toLocal = glm::inverse(bus.rotation());
  glm::vec3 aimLocal = toLocal * (aim - pos);
  aimLocal.y = 0;
  const glm::vec3 aimDir =
      glm::length(aimLocal) > 0.5f ? glm::normalize(aimLocal) : glm::vec3(0, 0, 1);
  glm::vec3 busVel(0);
  if (auto* self = SimpleCarController::Instance) {
    if (auto* body = self->r_body.get()) busVel = body->velocity();
  }
  const float busHeading = headingOfForward(bus.forward());
  for (platform::GameObject* car : scene().findObjectsWithTag(trafficTag)) {
    if (!car->activeInHierarchy()) continue;
    const glm::vec3 carPos = car->transform().position();
    glm::vec3 d = toLocal * (carPos - pos);
    d.y = 0;
    if (glm::length(d) > obstacleRange_m + busHalfLength_m) continue;
    // Straight ahead and along the way the steer is turning.
    for (const glm::vec3& dir : {glm::vec3(0, 0, 1), aimDir}) {
      float along = glm::dot(d, dir);
      float lateral = std::fabs(d.x * dir.z - d.z * dir.x);
      if (along > 0 && lateral < corridor_m) {
        out.ahead_m = std::min(out.ahead_m, along - busHalfLength_m - carHalfLength_m);
      }
    }
    // Close now or within the look-ahead if both keep their velocity. A car alongside (either
    // way) is close only when it is nearer than the next lane; one at an angle, crossing or
    // turning, when any of it may reach the bus's outline.
    glm::vec3 carVel(0);
    if (auto* body = car->getComponent<platform::RigidBody>()) carVel = body->velocity();
    float diff = std::fabs(
        std::fmod(headingOfForward(car->transform().forward()) - busHeading + 540.0f, 360.0f) -
        180.0f);
    const bool alongside = diff < 25.0f || diff > 155.0f;
    for (float tau = 0; tau <= touchHorizon_s + 1e-3f; tau += 0.5f) {
      glm::vec3 r = toLocal * (carPos + carVel * tau - pos - busVel * tau);
      bool near;
      if (alongside) {
        near = std::fabs(r.x) < sideClear_m && r.z > -busHalfLength_m - carHalfLength_m &&
               r.z < busHalfLength_m + frontClear_m;
      } else {
        float dx = std::max(0.0f, std::fabs(r.x) - busHalfWidth_m);
        float dz = std::max(0.0f, std::fabs(r.z) - busHalfLength_m);
        near = std::sqrt(dx * dx + dz * dz) < crossingClear_m;
      }
      if (near) {
        out.close = true;
        break;
      }
    }
  }
  return out;
}

void Autopilot::answerControlChoice() {
  // The first level ever asks how to steer; answer it as a player would, with the buttons.
  auto* ui = engine().module<platform::UiSystem>();
  if (!ui) return;
  platform::GameObject* choice = ui->findWidget(choiceButton);
  if (choice && choice->activeInHierarchy()) ui->press(choiceButton);
}

void Autopilot::update() {
  SimpleCarController* bus = SimpleCarController::Instance;
  GamePlay* gp = GamePlay::instance;
  if (!bus || !gp || !network || time().timeScale() <= 0) return;

  answerControlChoice();

  const platform::Transform& tr = bus->transform();
  glm::vec3 pos = tr.position();
  glm::vec3 fwd = tr.forward();
  float heading = headingOfForward(fwd);

  std::optional<Target> wanted = target ? target() : std::nullopt;
  bool targetChanged = wanted.has_value() != current_.has_value() ||
                       (wanted && current_ && wanted->id != current_->id);
  current_ = wanted;
  bool replan = path_.empty() || targetChanged;
  world::Projection proj;
  if (!replan) {
    proj = progress_.locate(path_, pos, bus->CurrentSpeed / 3.6f);
    replan = proj.distance > kOffPathReplan_m ||
             (stopAlong_ < 0 && path_.length() - proj.along < kCruiseRefill_m);
  }
  if (replan) {
    if (!plan(pos, heading)) {
      gp->ToogleAccelerate(false);
      gp->ToogleBrake(true);
      return;
    }
    proj = progress_.locate(path_, pos, bus->CurrentSpeed / 3.6f);
  }

  // Steering: pure pursuit towards a point ahead on the path.
  float speed_ms = bus->CurrentSpeed / 3.6f;
  float lookahead = std::clamp(5.0f + 0.6f * speed_ms, 6.0f, 18.0f);
  glm::vec3 aim = path_.pointAt(proj.along + lookahead);
  glm::vec3 local = glm::inverse(tr.rotation()) * (aim - pos);
  float dist2 = std::max(1.0f, local.x * local.x + local.z * local.z);
  float curvature = 2.0f * local.x / dist2;
  float steerDeg = std::atan(wheelbase_m * curvature) * kRad2Deg;
  float wantedInput = std::clamp(steerDeg / std::max(1.0f, bus->MaxSteerAngle), -1.0f, 1.0f);
  // Pulling away at full lock the front tyres scrub more than the motor pushes: ease the lock
  // until the bus rolls.
  if (bus->CurrentSpeed < pullAwayKmh) {
    wantedInput = std::clamp(wantedInput, -pullAwayLock, pullAwayLock);
  }

  gp->AssignedControl = GamePlay::GameControl::Paddle;
  PaddleModel model;
  model.step = bus->TurnForce / std::max(1.0f, GlobalValues::sliderValue);
  model.returnStep = bus->BackToNormalTurnForce / 100.0f;
  model.ticksPerFrame =
      std::max(1, static_cast<int>(std::lround(time().deltaTime() / kDriveTick_s)));
  Paddle p = choosePaddle(bus->m_horizontalInput, wantedInput, model);
  gp->Toogleft(p == Paddle::Left);
  gp->ToogleRight(p == Paddle::Right);
  if (gp->Direction != 1) gp->ChangeDirection();

  const TrafficNear traffic = trafficNear(tr, aim);

  // Speed: the slowest of the lane's pace, the bends ahead, the stop and what is in front.
  float limit = cruiseKmh;
  world::LanePoint here = network->nearestLanePoint(pos);
  if (here.valid() &&
      network->lanes()[static_cast<size_t>(here.lane)].kind == world::LaneKind::Highway) {
    limit = highwayKmh;
  }
  float brakeWindow = std::max(20.0f, speed_ms * speed_ms / (2 * brakeDecel) + 10.0f);
  float k = curvatureAhead(proj.along, brakeWindow);
  if (k > 1e-4f) limit = std::min(limit, std::sqrt(lateralAccel / k) * 3.6f);
  float toStop = stopAlong_ >= 0 ? stopAlong_ - proj.along : std::numeric_limits<float>::infinity();
  if (stopAlong_ < 0 && path_.length() - proj.along < 15) toStop = path_.length() - proj.along;
  if (std::isfinite(toStop)) {
    if (stopAlong_ >= 0 && current_ && current_->passKmh > 0) {
      // Above the bay's pace through its zone, then under it right on the position.
      float floorKmh = toStop < bayApproach_m ? current_->passKmh + passMarginKmh : 0.0f;
      limit = std::min(
          limit,
          std::max(floorKmh, std::sqrt(2 * brakeDecel * std::max(0.0f, toStop - 0.3f)) * 3.6f));
      switch (bayPedal(toStop, speed_ms, current_->passKmh / 3.6f, bayBrake)) {
        case BayPedal::Brake:
          limit = 0;
          break;
        case BayPedal::Coast:
          limit = std::min(limit, bus->CurrentSpeed);
          break;
        case BayPedal::Drive:
          break;
      }
    } else {
      float creep = toStop > 1.5f ? stopSpeedKmh : 0.0f;
      limit = std::min(
          limit, std::max(creep, std::sqrt(2 * brakeDecel * std::max(0.0f, toStop - 0.3f)) * 3.6f));
      if (toStop < 0.6f) limit = 0;
    }
  }
  float ahead = std::min(obstacleDistance(), traffic.ahead_m);
  if (std::isfinite(ahead)) {
    limit = std::min(limit, std::sqrt(2 * brakeDecel * std::max(0.0f, ahead - gap_m)) * 3.6f);
  }
  // Anything close enough to touch: keep to a pace at which a touch is no crash, and never wait
  // behind it for good (a car waiting for the bus would wait for ever).
  float hardCap = std::numeric_limits<float>::infinity();
  if (traffic.close) hardCap = touchKmh;
  blocked_s_ = limit < 0.5f && std::isfinite(ahead) ? blocked_s_ + time().deltaTime() : 0.0f;
  if (blocked_s_ > unblockAfter_s && !(std::isfinite(toStop) && toStop <= stopBrake_m)) {
    limit = std::max(limit, creepKmh);
    hardCap = std::min(hardCap, touchKmh);
  }
  limit = std::min(limit, hardCap);
  targetSpeed_ = limit;
  restingOnTarget_ = std::isfinite(toStop) && toStop < 2.5f && bus->CurrentSpeed < 1.0f;

  bool brake = limit < 0.5f || bus->CurrentSpeed > limit + (std::isfinite(hardCap) ? 0.3f : 4.0f);
  bool accelerate = !brake && bus->CurrentSpeed < limit - 1.0f;
  gp->ToogleBrake(brake);
  gp->ToogleAccelerate(accelerate);
}

}  // namespace autopilot
