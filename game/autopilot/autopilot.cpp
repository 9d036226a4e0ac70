#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/autopilot/traffic_census.h"
#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "game/rules/road_rules.h"
#include "game/state/global_values.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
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
constexpr float kApproach_m = 34.0f;        // from the start of the swing into a bay to its centre
constexpr float kSettle_m = 10.0f;          // straight on the bay's line before its centre
constexpr float kRunOut_m = 14.0f;          // straight line beyond a stop, for the steer to look at
constexpr float kOnStop_m = 2.5f;           // this near the stop, the bus is on it
constexpr float kEdgeLookAhead_m = 1.5f;    // where a creep looks for ground beyond the nose
constexpr float kCreepHeadway_m = 4.0f;     // what a creep must gain to be getting anywhere
constexpr float kBackBeforeSwing_m = 6.0f;  // a pass is over this far before the swing into a bay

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
  plannedLanes_.clear();
  passUntil_ = 0;
  pass_ = {};
  progress_.restart();
  if (current_) planStop(pos, headingDeg, *current_);
  if (path_.empty()) {
    plannedLanes_.clear();
    planCruise(pos, headingDeg);
  }
  basePath_ = path_;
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
  float s = 0;
  for (size_t i = 0; i < route->lanes.size(); ++i) {
    const int id = route->lanes[i];
    const float lo = i == 0 ? route->start.along_m : 0.0f;
    const float hi = i + 1 == route->lanes.size()
                         ? route->end.along_m
                         : network->lanes()[static_cast<size_t>(id)].length();
    plannedLanes_.push_back({id, s, s + std::max(0.0f, hi - lo)});
    s += std::max(0.0f, hi - lo);
  }
  passUntil_ = swingStart - kBackBeforeSwing_m;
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
    plannedLanes_.push_back({lane, total, total + piece.length()});
    total += piece.length();
    const auto& next = lanes[static_cast<size_t>(lane)].successors;
    if (next.empty()) break;
    lane = next[static_cast<size_t>(random().range(0, static_cast<int>(next.size())))];
    from = 0;
  }
  laneForCruise_ = lp.lane;
  if (pts.size() >= 2) path_ = world::Polyline(std::move(pts));
  // Over before the plan is refilled: a fresh plan starts from the lane the bus is in.
  passUntil_ = path_.length() - kCruiseRefill_m - 10.0f;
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

namespace {

// Whether the object is part of a traffic car (the car itself or one of its children).
bool partOfTagged(const platform::GameObject* o, const std::string& tag) {
  for (const platform::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
    if (t->gameObject().tag() == tag) return true;
  }
  return false;
}

// Whether anything but a traffic car lies under p, within a few metres: past the map's edge the
// ground ends.
bool groundUnder(const platform::PhysicsWorld& physics, const glm::vec3& p,
                 const std::string& trafficTag) {
  constexpr float kAbove_m = 2.0f, kBelow_m = 2.0f;
  for (const platform::RaycastHit& hit : physics.raycastAll(
           p + glm::vec3(0, kAbove_m, 0), glm::vec3(0, -1, 0), kAbove_m + kBelow_m)) {
    if (!partOfTagged(hit.gameObject(), trafficTag)) return true;
  }
  return false;
}

}  // namespace

float Autopilot::obstacleDistance() const {
  if (obstacleMask == 0) return std::numeric_limits<float>::infinity();
  auto* physics = engine().module<platform::PhysicsWorld>();
  auto* bus = SimpleCarController::Instance;
  if (!physics || !bus) return std::numeric_limits<float>::infinity();
  const platform::Transform& t = bus->transform();
  glm::vec3 origin = t.position() + t.forward() * 6.8f + glm::vec3(0, 1.0f, 0);
  // Traffic cars are the watch's business: a ray straight ahead also finds the car in the next
  // lane of a bend, and knows nothing of a car's pace.
  physics->raycastAll(origin, t.forward(), hits_, obstacleRange_m, obstacleMask);
  for (const platform::RaycastHit& hit : hits_) {
    if (!partOfTagged(hit.gameObject(), trafficTag)) return hit.distance;
  }
  return std::numeric_limits<float>::infinity();
}

float Autopilot::signalLimit(float along, float speed_ms, const glm::vec3& pos,
                             const glm::vec3& fwd) {
  constexpr float kNone = std::numeric_limits<float>::infinity();
  const rules::RoadRules* signals = rules::RoadRules::Instance;
  if (!signals || !obeySignals || !obeySignals()) {
    heldAtJunction_ = -1;
    return kNone;
  }
  auto capFor = [&](float room) {
    return room < 0.3f ? 0.0f : std::sqrt(2 * brakeDecel * room) * 3.6f;
  };
  if (heldAtJunction_ >= 0) {
    // A begun stop holds until green, whatever the plan now says.
    if (signals->light(heldAtJunction_, heldArm_) != rules::SignalLight::Green) {
      glm::vec3 toLine = heldLine_ - pos;
      toLine.y = 0;
      return capFor(glm::dot(toLine, fwd) - busHalfLength_m - signalMargin_m);
    }
    heldAtJunction_ = -1;
  }
  for (const PlannedLane& pl : plannedLanes_) {
    if (pl.to < along || pl.lane < 0) continue;
    if (pl.to - along > signalLookAhead_m) break;
    const world::Lane& lane = network->lanes()[static_cast<size_t>(pl.lane)];
    if (lane.kind == world::LaneKind::Connector || lane.toJunction < 0) continue;
    const world::Junction& j = network->junctions()[static_cast<size_t>(lane.toJunction)];
    if (!rules::signalled(j)) continue;
    // The arm the lane arrives from points away from the junction: against the lane's end.
    const float armHeading = lane.path.headingAt(lane.path.length()) + 180.0f;
    const rules::SignalLight light = signals->light(j.id, armHeading);
    const float room = pl.to - along - busHalfLength_m - signalMargin_m;
    if (room < -busHalfLength_m) continue;  // already over the line
    bool stop = false;
    if (light == rules::SignalLight::Red) {
      stop = true;
    } else if (light == rules::SignalLight::Amber) {
      // Hold a stop already begun; otherwise stop only where the bus still can.
      stop = room > 0 && speed_ms * speed_ms / (2 * room) <= amberDecel;
    }
    if (!stop) return kNone;
    heldAtJunction_ = j.id;
    heldArm_ = armHeading;
    heldLine_ = lane.path.pointAt(lane.path.length());
    return capFor(room);
  }
  return kNone;
}

const std::vector<TrafficCar>& Autopilot::trafficAround(const glm::vec3& pos) {
  constexpr float kRange_m = 150.0f;
  collectTrafficCars(scene(), trafficTag, pos, kRange_m, cars_);
  return cars_;
}

bool Autopilot::updatePass(const world::Projection& proj, const BusMotion& motion,
                           float passingExtra, const std::vector<TrafficCar>& cars) {
  passHold_s_ = std::max(0.0f, passHold_s_ - time().deltaTime());
  if (pass_.active && proj.along > pass_.backTo) {
    pass_.active = false;
    passHold_s_ = laneChange.holdAfter_s;
  }
  if (!overtake || basePath_.empty() || plannedLanes_.empty()) return false;
  const PassingRoom room =
      passingRoom(*network, plannedLanes_, proj.along, passUntil_, laneChange.junctionMargin_m);
  if (!pass_.active) {
    if (passHold_s_ > 0 || traffic_.reaction != TrafficReaction::Follow || traffic_.car < 0 ||
        traffic_.car >= static_cast<int>(cars.size()) || std::fabs(proj.lateral) > 0.8f) {
      return false;
    }
    BusMotion passing = motion;
    passing.wanted += passingExtra;
    const std::optional<Pass> p = startPass(
        basePath_, room, passing, cars[static_cast<size_t>(traffic_.car)], cars, laneChange);
    if (!p) return false;
    pass_ = *p;
    ++passes_;
  } else {
    dropBack_ = std::numeric_limits<float>::infinity();
    if (proj.along > pass_.outTo && proj.along < pass_.backFrom) {
      // Going at what the traffic lets it: a car ahead in the lane beside counts.
      BusMotion now = motion;
      now.wanted = std::min(motion.wanted, traffic_.limit);
      float dropTo = 0;
      if (!passGoingWell(basePath_, pass_, now, cars, laneChange, &dropTo)) {
        pass_.givenUp = true;
        dropBack_ = dropTo;
      }
    }
    const std::optional<float> s = earlierReturn(basePath_, room, pass_, motion, cars, laneChange);
    if (!s) return false;
    const float back = pass_.backTo - pass_.backFrom;
    pass_.backFrom = *s;
    pass_.backTo = *s + back;
  }
  path_ = shiftedPath(basePath_, pass_);
  if (stopAlong_ >= 0 && current_) {
    stopAlong_ = projectWithin(path_, current_->position, stopAlong_ - 5, stopAlong_ + 5).along;
  }
  return true;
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
  if (!bus || !gp || !network) return;
  // The chooser holds play (time scale 0) until it is answered.
  answerControlChoice();
  if (time().timeScale() <= 0) return;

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
      gp->drive().toggleAccelerate(false);
      gp->drive().toggleBrake(true);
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

  gp->drive().AssignedControl = SteerScheme::Paddle;
  PaddleModel model;
  model.step = bus->TurnForce / std::max(1.0f, GlobalValues::sliderValue);
  model.returnStep = bus->BackToNormalTurnForce / 100.0f;
  model.ticksPerFrame =
      std::max(1, static_cast<int>(std::lround(time().deltaTime() / kDriveTick_s)));
  Paddle p = choosePaddle(bus->m_horizontalInput, wantedInput, model);
  gp->drive().toggleLeft(p == Paddle::Left);
  gp->drive().toggleRight(p == Paddle::Right);
  const int direction = backingOff_s_ > 0 ? -1 : 1;
  if (gp->drive().Direction != direction) gp->drive().ChangeDirection();
  if (backingOff_s_ > 0) {
    // Backing away from what held it, the lock kept: the nose swings out of the corner it cut.
    backingOff_s_ -= time().deltaTime();
    gp->drive().toggleBrake(false);
    gp->drive().toggleAccelerate(bus->CurrentSpeed < backOffKmh);
    if (backingOff_s_ <= 0) path_ = {};  // plan afresh from where it ended up
    return;
  }

  // Speed: the slowest of the lane's pace, the bends ahead, the stop and what is in front.
  float limit = cruiseKmh;
  const world::LanePoint here = network->nearestLanePoint(pos);
  const world::Lane* hereLane =
      here.valid() ? &network->lanes()[static_cast<size_t>(here.lane)] : nullptr;
  if (hereLane && hereLane->kind == world::LaneKind::Highway) limit = highwayKmh;
  // Passing, the bus goes at the street's own limit (up to passKmh) to be by sooner.
  float passingPace = limit;
  if (hereLane && hereLane->kind == world::LaneKind::Street) {
    passingPace = std::max(limit, std::min(passKmh, hereLane->speed_kmh));
  }
  const float passingExtra = (passingPace - limit) / 3.6f;
  if (pass_.active && !pass_.givenUp) limit = passingPace;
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
  // On the stop, where the doors open and hold the bus: never a reason to back off.
  const bool nearStop = std::isfinite(toStop) && toStop < kOnStop_m;
  float ahead = obstacleDistance();
  if (std::isfinite(ahead)) {
    limit = std::min(limit, std::sqrt(2 * brakeDecel * std::max(0.0f, ahead - gap_m)) * 3.6f);
  }
  BusMotion motion;
  motion.along = proj.along;
  motion.speed = speed_ms;
  motion.wanted = limit / 3.6f;
  motion.accel = pullAwayAccel;
  motion.halfLength = busHalfLength_m;
  motion.halfWidth = busHalfWidth_m;
  auto offLine = [&] {
    // The larger of the centre's and the nose's offsets: a bus swinging back to its line points
    // its nose further out than its centre is.
    const float atNose = path_.project(pos + fwd * busHalfLength_m).lateral;
    return std::fabs(atNose) > std::fabs(proj.lateral) ? atNose : proj.lateral;
  };
  motion.offLine_m = offLine();
  const std::vector<TrafficCar>& cars = trafficAround(pos);
  traffic_ = watchTraffic(path_, motion, cars, trafficTuning);
  if (updatePass(proj, motion, passingExtra, cars)) {
    // Watched again along the lane the bus is moving to.
    proj = progress_.locate(path_, pos, speed_ms);
    motion.along = proj.along;
    motion.offLine_m = offLine();
    traffic_ = watchTraffic(path_, motion, cars, trafficTuning);
  }
  if (pass_.active && pass_.givenUp) limit = std::min(limit, dropBack_ * 3.6f);
  if (std::isfinite(traffic_.limit)) limit = std::min(limit, traffic_.limit * 3.6f);
  // Held up by something that does not move: never wait for good (a car waiting for the bus
  // would wait for ever), creep on at a pace where a touch is no crash.
  const bool standingThing =
      std::isfinite(ahead) || (traffic_.reaction != TrafficReaction::None && traffic_.carSpeed < 1);
  float hardCap = std::numeric_limits<float>::infinity();
  const bool held = bus->CurrentSpeed < 1.0f && limit < creepKmh;
  blocked_s_ = held && standingThing ? blocked_s_ + time().deltaTime() : 0.0f;
  // A creep shoves what holds the bus, and the bus with it when what holds it does not give:
  // over a kerb, and at the map's edge off the world. With no ground just ahead of the nose, back
  // off and plan afresh instead.
  bool groundAhead = true;
  if (blocked_s_ > unblockAfter_s || creep_s_ > 0) {
    if (auto* physics = engine().module<platform::PhysicsWorld>()) {
      groundAhead =
          groundUnder(*physics, pos + fwd * (busHalfLength_m + kEdgeLookAhead_m), trafficTag);
    }
  }
  // Creeping that gets nowhere only grinds the bus into what holds it (a car shoved broadside
  // against its nose and pushing back at full torque, or shoved along the street at a walking
  // pace, or one that can go nowhere itself): held and creeping by turns for creepFutileAfter_s
  // without getting kCreepHeadway_m on, back off and plan afresh, which also frees a car wedged
  // against the bus.
  if (standingThing) {
    if (glm::distance(pos, creepFrom_) > kCreepHeadway_m) {
      creepFrom_ = pos;
      creepFor_s_ = 0;
    }
    creepFor_s_ += time().deltaTime();
  } else {
    creepFrom_ = pos;
    creepFor_s_ = 0;
  }
  const bool futile = creepFor_s_ > creepFutileAfter_s;
  // Once creeping, keep at it a little: the first metre off a standstill is below the pace that
  // counts as held, and stopping again at once would never push anything aside.
  if (blocked_s_ > unblockAfter_s) {
    if (groundAhead && !futile) {
      creep_s_ = creepHold_s;
    } else if (!nearStop) {
      blocked_s_ = 0;
      creep_s_ = 0;
      creepFor_s_ = 0;
      backingOff_s_ = backOff_s;
    }
  }
  if (creep_s_ > 0 && standingThing && groundAhead &&
      !(std::isfinite(toStop) && toStop <= stopBrake_m)) {
    creep_s_ -= time().deltaTime();
    limit = std::max(limit, creepKmh);
    hardCap = touchKmh;
  } else {
    creep_s_ = 0;
  }
  BusFootprint body;
  body.position = pos;
  body.forward = fwd;
  body.speed = speed_ms;
  body.halfWidth = busHalfWidth_m;
  body.halfLength = busHalfLength_m;
  if (closestApproach(body, cars, contactLookAhead_s) < contactMargin_m) {
    hardCap = std::min(hardCap, touchKmh);
  }
  // A red caps a creep too: the bus never pushes over a stop line.
  limit = std::min(limit, signalLimit(proj.along, speed_ms, pos, fwd));
  limit = std::min(limit, hardCap);
  targetSpeed_ = limit;
  restingOnTarget_ = nearStop && bus->CurrentSpeed < 1.0f;

  bool brake =
      limit < 0.5f || bus->CurrentSpeed > limit + (std::isfinite(hardCap) ? 0.3f : brakeAboveKmh);
  bool accelerate = !brake && bus->CurrentSpeed < limit - 1.0f;
  gp->drive().toggleBrake(brake);
  gp->drive().toggleAccelerate(accelerate);

  // Pushing on and going nowhere with nothing of the traffic in the way: wedged against the
  // street's furniture (a corner cut after being pushed off the line). Back off and try again.
  const bool wedged = accelerate && bus->CurrentSpeed < 0.5f && limit > creepKmh &&
                      traffic_.reaction == TrafficReaction::None;
  wedged_s_ = wedged ? wedged_s_ + time().deltaTime() : 0.0f;
  if (wedged_s_ > backOffAfter_s) {
    wedged_s_ = 0;
    backingOff_s_ = backOff_s;
  }
}

}  // namespace autopilot
