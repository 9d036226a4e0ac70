// Vehicle_TrafficHandler, reading the road: the plan of nodes ahead, the pace it allows, the
// stop lines of signals and unlit junctions, the aim of the steering, and the stand-off with
// the bus. See the header for the order of a frame.
//
// Sections: the plan / the pace / lines and right of way / steering / the bus.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/rules/road_rules.h"
#include "game/traffic/traffic_node.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"

using platform::Vec3;

namespace {

constexpr std::size_t kLongestPlan = 40;  // nodes: 240 m at the city's 6 m spacing
constexpr float kPlanMargin_m = 25;       // planned past the stopping distance
constexpr float kLeastPlan_m = 40;
constexpr float kStraight_rad = 0.02f;
constexpr float kReaction_s = 0.3f;  // from a planned pace to the brakes' full effect  // a turn of
                                     // less between two chords is no bend
// Amber: a car that can stop for it with this much braking does; one too close goes on.
constexpr float kAmberBrake_mps2 = 4.5f;
// Right of way at an unlit junction is weighed only this close to the line: farther off, the
// car only plans to be able to stop there.
constexpr float kWeighRightOfWay_m = 25;
// A vehicle coming towards the junction counts as "approaching" within this of its line (a
// car) or of the junction's edge (the bus), and at more than kMoving_mps (the bus).
constexpr float kApproachWithin_m = 22;
constexpr float kMoving_mps = 1.0f;
constexpr float kFromRightLo_deg = 45, kFromRightHi_deg = 135;
constexpr float kSameWay_deg = 35;
constexpr float kStandingAtLine_mps = 1.0f;
constexpr float kAtLine_m = 3.0f;  // bumper this near the line: standing at it
constexpr float kStuckInJunction_s = 2.0f;
// Steering: the aim runs this far ahead per m/s, never nearer than the next node.
constexpr float kAimAhead_s = 0.3f;
constexpr float kAimAtMost_m = 12;
// The bus stand-off: the car stands in front of the bus, within this box of the bus's frame.
constexpr float kStandoffAhead_m = 25;
constexpr float kStandoffAside_m = 9;
// The autopilot edges forward and back when it is held, so "standing" is a crawl at most.
constexpr float kStandingBus_mps = 1.5f;
constexpr float kStandingCar_mps = 0.5f;
// The way out of a junction: a vehicle slower than kExitStanding_mps on the lane the car leaves
// by, within the room the car needs past the junction's edge (its own length and its gap),
// holds it at its line. Looked at from kWeighRightOfWay_m of the line; the plan is drawn on
// this far past the line to reach the way out.
constexpr float kExitStanding_mps = 1.0f;
constexpr float kExitLaneHalfWidth_m = 1.6f;
constexpr float kExitAligned_deg = 40;
constexpr float kExitPlanPastLine_m = 45;
constexpr float kBusHalfLength_m = 6.0f;
// Held up, the bus creeps on every few seconds and the car edges up as it does, so neither
// stands 6 s at a stretch: a lapse this short does not end the stand-off, it only stops counting.
constexpr float kStandoffLapse_s = 3.0f;
// A car whose middle is this near the bus's nose (past the bus's half length) is against it.
constexpr float kAgainstNose_m = 4;
constexpr float kAgainstNoseAside_m = 3.5f;
constexpr float kSameWayCos = 0.7f;  // within about 45 degrees of the bus's heading

float flatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec3(b.x - a.x, 0, b.z - a.z));
}

// Degrees in (-180, 180].
float wrapDeg(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// The speed from which braking at `brake` over `room` metres ends at `end`.
float reachable(float end, float room, float brake) {
  return std::sqrt(end * end + 2 * brake * std::max(0.0f, room));
}

Vec3 flatForward(const platform::Transform& t) {
  Vec3 f = t.forward();
  f.y = 0;
  const float l = glm::length(f);
  return l > 1e-4f ? f / l : Vec3(0, 0, 1);
}

float speedOf(const platform::GameObject& o) {
  const auto* body = o.getComponent<platform::RigidBody>();
  if (!body) return 0;
  Vec3 v = body->velocity();
  v.y = 0;
  return glm::length(v);
}

}  // namespace

std::vector<Vehicle_TrafficHandler*>& Vehicle_TrafficHandler::shownList() {
  static std::vector<Vehicle_TrafficHandler*> shown;
  return shown;
}

const std::vector<Vehicle_TrafficHandler*>& Vehicle_TrafficHandler::shownCars() {
  return shownList();
}

// ---- the plan ---------------------------------------------------------------------------

void Vehicle_TrafficHandler::resetPlan() {
  plan_.clear();
  plan_.reserve(kLongestPlan);
  if (CurrentNode) plan_.push_back(CurrentNode);
}

// Draws successors onto the end of the plan until it reaches `ahead_m` past the car, a dead end
// or its longest. Each draw is the uniform pick the car used to make on reaching a node.
void Vehicle_TrafficHandler::extendPlan(float ahead_m) {
  if (plan_.empty()) return;
  float length = 0;
  Vec3 at = transform().position();
  for (const platform::ObjectHandle& h : plan_) {
    if (platform::GameObject* n = h.get()) {
      length += flatDistance(at, n->transform().position());
      at = n->transform().position();
    }
  }
  while (length < ahead_m && plan_.size() < kLongestPlan) {
    platform::GameObject* last = plan_.back().get();
    const auto* node = last ? last->getComponent<Traffic_Node>() : nullptr;
    if (!node || node->NextNodes.empty()) return;
    const int pick = random().range(0, static_cast<int>(node->NextNodes.size()));
    const platform::ObjectHandle next = node->NextNodes[static_cast<std::size_t>(pick)];
    platform::GameObject* n = next.get();
    if (!n) return;
    length += flatDistance(at, n->transform().position());
    at = n->transform().position();
    plan_.push_back(next);
  }
}

// ---- the pace ---------------------------------------------------------------------------

float Vehicle_TrafficHandler::paceAt(const platform::GameObject& nodeObject) const {
  const auto* node = nodeObject.getComponent<Traffic_Node>();
  const float top = static_cast<float>(MaxSpeed);
  const float lane = node && node->speed_kmh > 0 ? node->speed_kmh : top;
  return std::min(top, lane) / 3.6f;
}

void Vehicle_TrafficHandler::ReadTheRoad() {
  if (!CurrentNode) return;
  if (plan_.empty() || plan_.front() != CurrentNode) {
    // Put on another node from outside (placed at a spawn point): the last node means nothing.
    if (!plan_.empty()) lastNode_ = {};
    resetPlan();
  }
  const float speed = std::max(0.0f, CurrentSpeed) / 3.6f;
  extendPlan(std::max(kLeastPlan_m, speed * speed / (2 * PlannedBrake) + kPlanMargin_m));

  platform::GameObject* current = CurrentNode.get();
  const auto* currentNode = current->getComponent<Traffic_Node>();
  inJunction_ = currentNode && currentNode->junction >= 0 && !currentNode->stopLine
                    ? currentNode->junction
                    : lastNodeJunction_;

  const float lanePace = paceAt(*current);
  float limit = lanePace;
  SlowFor why = SlowFor::Nothing;
  auto take = [&](float v, SlowFor reason) {
    if (v < limit) {
      limit = v;
      why = reason;
    }
  };
  if (followLimit_mps_ >= 0) take(followLimit_mps_, SlowFor::Vehicle);

  const int wasApproaching = approachJunction_;
  approachJunction_ = -1;
  const Vec3 here = transform().position();
  const float horizon = speed * speed / (2 * PlannedBrake) + kPlanMargin_m;
  float along = 0;  // from the car to node k
  Vec3 previous = here;
  // The stretch the car is on now, from the node it last reached: a car pulling away from a
  // line half way round a turn must not gather more pace than that turn allows.
  if (platform::GameObject* last = lastNode_.get()) {
    const Vec3 fa = last->transform().forward(), fb = current->transform().forward();
    const float turn = std::acos(std::clamp(fa.x * fb.x + fa.z * fb.z, -1.0f, 1.0f));
    const float chord = flatDistance(last->transform().position(), current->transform().position());
    if (turn > kStraight_rad && chord > 0.2f)
      take(std::sqrt(CornerAccel * chord / turn), SlowFor::Bend);
  }
  for (std::size_t k = 0; k < plan_.size(); ++k) {
    platform::GameObject* nodeObject = plan_[k].get();
    if (!nodeObject) break;
    const Vec3 p = nodeObject->transform().position();
    along += flatDistance(previous, p);
    // Planned from where the car will be once its brakes bite.
    const float room = along - speed * kReaction_s;
    take(reachable(paceAt(*nodeObject), room, PlannedBrake), SlowFor::Pace);
    // A bend at node k: the turn between the chords either side of it, over their mean length,
    // is the curve's radius for a lane sampled along an arc.
    if (k + 1 < plan_.size() && (k >= 1 || lastNode_)) {
      platform::GameObject* nextObject = plan_[k + 1].get();
      platform::GameObject* prevObject = k >= 1 ? plan_[k - 1].get() : lastNode_.get();
      if (nextObject && prevObject) {
        Vec3 a = p - prevObject->transform().position();
        Vec3 b = nextObject->transform().position() - p;
        a.y = b.y = 0;
        const float la = glm::length(a), lb = glm::length(b);
        if (la > 0.2f && lb > 0.2f) {
          const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
          float radius = std::numeric_limits<float>::max();
          const float turn = std::acos(c);
          if (turn > kStraight_rad) radius = (la + lb) / 2 / turn;
          // Where a straight meets the curve, the chords either side bend by only half the
          // curve's turn over the first chord, which reads the radius double. The nodes' own
          // headings (the lane's, where the lane-graph builder laid them) read it right.
          const Vec3 fa = nodeObject->transform().forward(), fb = nextObject->transform().forward();
          const float headingTurn = std::acos(std::clamp(fa.x * fb.x + fa.z * fb.z, -1.0f, 1.0f));
          if (headingTurn > kStraight_rad) radius = std::min(radius, lb / headingTurn);
          if (radius < std::numeric_limits<float>::max()) {
            take(reachable(std::sqrt(CornerAccel * radius), room, PlannedBrake), SlowFor::Bend);
          }
        }
      }
    }
    const auto* node = nodeObject->getComponent<Traffic_Node>();
    if (node && node->stopLine && node->junction >= 0 && node->junction != inJunction_) {
      const float bumperToLine = along - HalfLength;
      if (approachJunction_ < 0) {
        approachJunction_ = node->junction;
        approachHeading_deg_ = nodeObject->transform().eulerAngles().y;
        lineDistance_m_ = bumperToLine;
      }
      if (mustStopAt(*node, *nodeObject, bumperToLine, speed)) {
        const bool signal = node->signalled && rules::RoadRules::Instance;
        take(reachable(0, bumperToLine - StopLineGap - speed * kReaction_s, PlannedBrake),
             signal ? SlowFor::Signal : SlowFor::GiveWay);
        break;  // nothing past a line the car stops at matters yet
      }
      // Free to go, but with no room on the far side the car would stand in the junction,
      // across the way of everyone crossing it (the bus too), until the queue ahead moved on.
      // It waits at its line instead, where it can still stop there gently, and not for good.
      if (bumperToLine >= 0 && bumperToLine < kWeighRightOfWay_m && exitWait_s_ < kExitPatience_s &&
          speed * speed / (2 * kAmberBrake_mps2) < bumperToLine && exitHeld(k, along)) {
        take(reachable(0, bumperToLine - StopLineGap - speed * kReaction_s, PlannedBrake),
             SlowFor::Exit);
        break;
      }
    }
    if (along > horizon) break;
    previous = p;
  }
  const bool standingAtLine = approachJunction_ >= 0 && approachJunction_ == wasApproaching &&
                              speed < kStandingAtLine_mps && lineDistance_m_ < kAtLine_m;
  lineWait_s_ = standingAtLine ? lineWait_s_ + time().deltaTime() : 0;
  // The patience runs while the car stands for the way out, and is whole again at the next line.
  if (approachJunction_ < 0 || approachJunction_ != wasApproaching) {
    exitWait_s_ = 0;
  } else if (why == SlowFor::Exit && speed < kStandingAtLine_mps) {
    exitWait_s_ += time().deltaTime();
  }
  plannedSpeed_kmh_ = limit * 3.6f;
  slowFor_ = limit < lanePace ? why : SlowFor::Nothing;
}

// ---- lines and right of way ------------------------------------------------------------

bool Vehicle_TrafficHandler::mustStopAt(const Traffic_Node& line,
                                        const platform::GameObject& lineObject,
                                        float bumperToLine_m, float speed_mps) const {
  if (bumperToLine_m < 0) return false;  // the nose is over the line: on through
  const float heading = lineObject.transform().eulerAngles().y;
  if (line.signalled && rules::RoadRules::Instance) {
    switch (rules::RoadRules::Instance->light(line.junction, heading)) {
      case rules::SignalLight::Green:
        return mustGiveWayAt(line, heading);
      case rules::SignalLight::Amber:
        return speed_mps * speed_mps / (2 * kAmberBrake_mps2) < bumperToLine_m;
      case rules::SignalLight::Red:
        return true;
    }
    return true;
  }
  if (bumperToLine_m > kWeighRightOfWay_m) return false;
  return mustGiveWayAt(line, heading);
}

bool Vehicle_TrafficHandler::comesFromRight(float myHeadingDeg, float theirHeadingDeg) const {
  // From the right, a vehicle runs right to left across this car's way: its heading is this
  // car's turned a quarter to the left.
  const float d = wrapDeg(myHeadingDeg - theirHeadingDeg);
  return d > kFromRightLo_deg && d < kFromRightHi_deg;
}

// At an unlit junction: a vehicle in it, or one approaching from the right, goes first. Of
// cars standing at their lines, each with another on its right (all four arms taken), the one
// that has waited longest goes. At a signalled junction on green only a vehicle still in it
// across this car's way (one that entered on amber) is waited for.
bool Vehicle_TrafficHandler::mustGiveWayAt(const Traffic_Node& line, float headingDeg) const {
  const int j = line.junction;
  for (Vehicle_TrafficHandler* other : shownList()) {
    // Only cars in this junction or heading for it matter; the rest cost two compares.
    if (other->inJunction_ != j && (line.signalled || other->approachJunction_ != j)) continue;
    if (other == this || !other->gameObject().activeInHierarchy()) continue;
    // A car standing braked in the junction waits on someone, maybe (through others) on this
    // car: waiting on it in turn is a jam. Going on is safe, the rays still see it.
    if (other->inJunction_ == j && other->standingBraked_s_ > kStuckInJunction_s) continue;
    if (other->waitingOn() == this) continue;
    const float theirHeading = other->transform().eulerAngles().y;
    const float across = std::abs(wrapDeg(theirHeading - headingDeg));
    if (other->inJunction_ == j) {
      if (line.signalled) {
        if (across > kFromRightLo_deg && across < kFromRightHi_deg) return true;
        continue;
      }
      if (across < kSameWay_deg) continue;  // ahead of this car, going its way: followed
      return true;
    }
    if (line.signalled || other->approachJunction_ != j) continue;
    if (other->lineDistance_m_ > kApproachWithin_m) continue;
    if (!comesFromRight(headingDeg, other->approachHeading_deg_)) continue;
    const bool theyStand =
        speedOf(other->gameObject()) < kStandingAtLine_mps && other->lineDistance_m_ < kAtLine_m;
    const bool iStand = lineWait_s_ > 0;
    if (theyStand && iStand) {
      // Both at their lines: the longer wait goes first, the earlier shown on a tie.
      if (lineWait_s_ > other->lineWait_s_ + 1e-3f) continue;
      if (std::abs(lineWait_s_ - other->lineWait_s_) <= 1e-3f && serial_ < other->serial_) continue;
    }
    return true;
  }
  // The bus: in the junction, or driving towards it from the right.
  if (platform::GameObject* bus = Player.get()) {
    const float fromCentre = flatDistance(bus->transform().position(), line.junctionCentre);
    const float busHeading = bus->transform().eulerAngles().y;
    // A bus standing in the junction is no one to give way to: the rays stop the car short of
    // it, and waiting at the line for a bus that waits (or creeps) for this car held both.
    if (fromCentre < line.junctionRadius_m && speedOf(*bus) > kMoving_mps) {
      const float across = std::abs(wrapDeg(busHeading - headingDeg));
      if (!line.signalled || (across > kFromRightLo_deg && across < kFromRightHi_deg)) return true;
    } else if (!line.signalled && fromCentre < line.junctionRadius_m + kApproachWithin_m &&
               comesFromRight(headingDeg, busHeading)) {
      const auto* body = bus->getComponent<platform::RigidBody>();
      Vec3 v = body ? body->velocity() : Vec3(0);
      v.y = 0;
      const Vec3 toCentre = line.junctionCentre - bus->transform().position();
      if (glm::length(v) > kMoving_mps && glm::dot(v, toCentre) > 0) return true;
    }
  }
  return false;
}

// Whether a standing vehicle holds the way out of the junction whose line is plan_[lineIndex],
// `alongToLine_m` ahead: the first planned node past the junction is where the car leaves it.
bool Vehicle_TrafficHandler::exitHeld(std::size_t lineIndex, float alongToLine_m) {
  const auto* line = plan_[lineIndex].get()->getComponent<Traffic_Node>();
  const int j = line->junction;
  extendPlan(alongToLine_m + kExitPlanPastLine_m);
  const platform::GameObject* exitObject = nullptr;
  for (std::size_t k = lineIndex + 1; k < plan_.size(); ++k) {
    const platform::GameObject* n = plan_[k].get();
    if (!n) return false;
    const auto* node = n->getComponent<Traffic_Node>();
    if (!node || node->junction != j) {
      exitObject = n;
      break;
    }
  }
  if (!exitObject) return false;
  const Vec3 exitAt = exitObject->transform().position();
  Vec3 exitWay = exitObject->transform().forward();
  exitWay.y = 0;
  if (glm::length(exitWay) < 1e-3f) return false;
  exitWay = glm::normalize(exitWay);
  const float exitHeading = exitObject->transform().eulerAngles().y;
  const float room = 2 * HalfLength + FollowGap;
  auto holds = [&](const platform::GameObject& o, float halfLength) {
    if (speedOf(o) > kExitStanding_mps) return false;
    if (std::abs(wrapDeg(o.transform().eulerAngles().y - exitHeading)) > kExitAligned_deg) {
      return false;
    }
    const Vec3 at = o.transform().position();
    const Vec3 rel(at.x - exitAt.x, 0, at.z - exitAt.z);
    const float along = glm::dot(rel, exitWay);
    const float aside = std::abs(rel.x * exitWay.z - rel.z * exitWay.x);
    return aside < kExitLaneHalfWidth_m && along - halfLength < room && along + halfLength > 0;
  };
  for (Vehicle_TrafficHandler* other : shownList()) {
    if (other == this || other->safetyPeriod_ || !other->gameObject().activeInHierarchy()) continue;
    if (holds(other->gameObject(), other->HalfLength)) return true;
  }
  const platform::GameObject* bus = Player.get();
  return bus && holds(*bus, kBusHalfLength_m);
}

// ---- steering ---------------------------------------------------------------------------

// The first planned node at least the aim distance away; the steering rule towards it
// (relativeVector.x / its length x MaxSteerAngle) then looks further ahead the faster the car
// goes, which keeps a fast car from weaving between nodes a few metres apart.
Vec3 Vehicle_TrafficHandler::steeringAim() const {
  platform::GameObject* current = CurrentNode.get();
  if (!current) return transform().position() + transform().forward();
  const float aim = std::min(kAimAtMost_m, std::max(0.0f, CurrentSpeed) / 3.6f * kAimAhead_s);
  const Vec3 here = transform().position();
  for (const platform::ObjectHandle& h : plan_) {
    platform::GameObject* n = h.get();
    if (!n) break;
    if (flatDistance(here, n->transform().position()) >= aim) return n->transform().position();
  }
  return current->transform().position();
}

// ---- the bus ----------------------------------------------------------------------------

void Vehicle_TrafficHandler::trackBusStandoff() {
  platform::GameObject* bus = Player.get();
  bool standoff = bus && !safetyPeriod_;
  if (standoff) {
    // The bus waits on this car only if the car is ahead of it; a car queued behind the bus
    // (at a stop, say) is no stand-off and waits as long as the bus does.
    const Vec3 local = bus->transform().inverseTransformPoint(transform().position());
    const float speed = speedOf(gameObject());
    const bool braking = waitingOnPlayer_ && CurrentBrakeTorque > 0 && speed < kStandingCar_mps;
    // Turning across the bus's way, the car's ray can slip past the bus while its body is held
    // against the bus's nose: no braking for the bus, just a crawl that gets nowhere. (One
    // queued ahead of the bus the same way is no stand-off.)
    const bool acrossOrFacing =
        glm::dot(flatForward(transform()), flatForward(bus->transform())) < kSameWayCos;
    const bool againstNose = local.z < kBusHalfLength_m + kAgainstNose_m &&
                             std::abs(local.x) < kAgainstNoseAside_m && speed < kStandingBus_mps &&
                             acrossOrFacing;
    standoff = local.z > 0 && local.z < kStandoffAhead_m && std::abs(local.x) < kStandoffAside_m &&
               speedOf(*bus) < kStandingBus_mps && (braking || againstNose);
  }
  if (standoff) {
    busStandoff_s_ += time().deltaTime();
    standoffLapse_s_ = 0;
  } else {
    standoffLapse_s_ += time().deltaTime();
    if (standoffLapse_s_ > kStandoffLapse_s) busStandoff_s_ = 0;
  }
  if (busStandoff_s_ < kBusStandoff_s) return;
  busStandoff_s_ = 0;
  standoffLapse_s_ = 0;
  DisableThisCar();
}
