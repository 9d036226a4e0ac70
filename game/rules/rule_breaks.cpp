/*
 * Judges the bus's driving every frame and turns what it finds into counts and an on-screen
 * notice. RuleBreaks::update() feeds the bus's position, heading and speed to a RuleJudge and adds
 * each returned break to its own count and GamePlay's. The judge compares the position with the
 * previous one to find red-light crossings, and times wrong-side driving and speeding through
 * hold(). Its segment and limit carry over between steps, so they still describe the last street
 * while the bus is in a junction.
 */
#include "game/rules/rule_breaks.h"

#include <cmath>

#include "game/play/game_play.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

namespace rules {

std::string ruleBreakNotice(RuleBreak kind, int limitKmh) {
  switch (kind) {
    case RuleBreak::RedLight:
      return "Red light!";
    case RuleBreak::WrongSide:
      return "Wrong side!";
    case RuleBreak::Speeding:
      break;
  }
  return "Speeding! limit " + std::to_string(limitKmh);
}

const char* ruleBreakName(RuleBreak kind) {
  switch (kind) {
    case RuleBreak::RedLight:
      return "red_light";
    case RuleBreak::WrongSide:
      return "wrong_side";
    case RuleBreak::Speeding:
      break;
  }
  return "speeding";
}

RuleJudge::RuleJudge(std::shared_ptr<const world::RoadNetwork> network, SignalQuery signals,
                     RuleTuning tuning)
    : net_(std::move(network)), signals_(std::move(signals)), tuning_(tuning) {}

void RuleJudge::reset() {
  // Only the start flag drops: the next step takes its position as the new baseline and clears the
  // timed acts, while the cool-down times, limit and segment stay.
  started_ = false;
}

// Times one continuing act and returns true on the single step that counts it. When the condition
// ends the timer and counted flag clear, but lastCount stays, so the cool-down spans separate
// acts. An act that comes due during the cool-down is delayed, not lost: with a 2 s hold and a 5 s
// cool-down, one begun 1 s after the last count is due at 3 s but counts at about 5 s.
bool RuleJudge::hold(Act& act, bool now, float dt, float needed_s, double now_s) {
  if (!now) {
    act.holding = false;
    act.held_s = 0;
    act.counted = false;
    return false;
  }
  act.holding = true;
  act.held_s += dt;
  if (act.counted || act.held_s <= needed_s || now_s - act.lastCount < tuning_.coolDown_s) {
    return false;
  }
  act.counted = true;
  act.lastCount = now_s;
  return true;
}

bool RuleJudge::crossedRed(const glm::vec3& from, const glm::vec3& to, const glm::vec3& forward,
                           int junction) const {
  if (junction < 0 || !signals_) return false;
  const world::Junction& j = net_->junctions()[static_cast<std::size_t>(junction)];
  if (!signalled(j)) return false;
  const glm::vec3 moved = to - from;
  // Backing over a line enters nothing.
  if (glm::dot(moved, forward) <= 0) return false;
  for (const world::JunctionArm& arm : j.arms) {
    const glm::vec3 out = world::headingVector(arm.headingDeg);
    const glm::vec3 side = world::rightOf(out);
    const float before = glm::dot(from - j.centre, out);
    const float after = glm::dot(to - j.centre, out);
    const float across = std::fabs(glm::dot(to - j.centre, side));
    // The stop line lies setback_m out from the centre. With a setback of 10, moving from 10.4 to
    // 10 crosses it, and going on from 10 to 9.8 does not cross again, because the first test is
    // strict and the second is not.
    if (before > arm.setback_m && after <= arm.setback_m && across <= arm.halfWidth_m &&
        glm::dot(moved, out) < 0) {
      return signals_(junction, arm.headingDeg) == SignalLight::Red;
    }
  }
  return false;
}

std::vector<RuleBreak> RuleJudge::step(const glm::vec3& position, const glm::vec3& forward,
                                       float speedKmh, float dt_s, double now_s) {
  std::vector<RuleBreak> out;
  glm::vec3 p{position.x, 0, position.z};
  glm::vec3 f{forward.x, 0, forward.z};
  // A heading with no ground component cannot be normalised, so the step ends here with the state
  // untouched.
  if (glm::length(f) < 1e-4f) return out;
  f = glm::normalize(f);
  // After a jump the stretch between the two points was not driven, so no line is tested on it;
  // the new position only becomes the baseline for the next step.
  if (!started_ || glm::distance(p, last_) > tuning_.jump_m) {
    started_ = true;
    last_ = p;
    wrongSide_.holding = speeding_.holding = false;
    wrongSide_.held_s = speeding_.held_s = 0;
    wrongSide_.counted = speeding_.counted = false;
    return out;
  }
  // last_ stays put here, so movement is measured from the old point once time runs again.
  if (dt_s <= 0) return out;

  // A red light: the line into either junction of the segment the bus was on.
  if (segment_ >= 0) {
    const world::Segment& s = net_->segments()[static_cast<std::size_t>(segment_)];
    for (int j : {s.fromJunction, s.toJunction}) {
      // segment_ still holds the street from an earlier step, which is the one whose ends the bus
      // may just have crossed into. A red crossing inside the cool-down is dropped, not delayed as
      // in hold().
      if (crossedRed(last_, p, f, j) && now_s - lastRed_ >= tuning_.coolDown_s) {
        lastRed_ = now_s;
        out.push_back(RuleBreak::RedLight);
        break;
      }
    }
  }

  // Where the bus is: a street segment, or a junction (between them).
  bool wrongSide = false;
  const world::LanePoint lp = net_->nearestLanePoint(p);
  if (lp.valid()) {
    const world::Lane& lane = net_->lanes()[static_cast<std::size_t>(lp.lane)];
    if (lane.kind != world::LaneKind::Connector && lane.segment >= 0) {
      const world::Segment& s = net_->segments()[static_cast<std::size_t>(lane.segment)];
      const world::Projection proj = s.centre.project(p);
      if (std::fabs(proj.lateral) <= s.halfWidth_m + tuning_.offStreet_m) {
        segment_ = lane.segment;
        limit_ = net_->streets()[static_cast<std::size_t>(s.street)].speed_kmh;
        const bool sameWay = glm::dot(f, s.centre.directionAt(proj.along)) > 0;
        // Positive means over the centre line. Heading along the line, the bus belongs at positive
        // lateral, heading against it at negative: a lateral of -0.8 is 0.8 m over in the first
        // case and -0.8, its own side, in the second.
        const float over = sameWay ? -proj.lateral : proj.lateral;
        wrongSide = over > tuning_.wrongSideMargin_m && speedKmh > tuning_.movingKmh;
      }
    }
  }
  if (hold(wrongSide_, wrongSide, dt_s, tuning_.wrongSideHold_s, now_s)) {
    out.push_back(RuleBreak::WrongSide);
  }
  // The limit is 0 until a street has been found; without the first test any speed above
  // speedingOver_kmh would count before then. A limit of 50 with the default tolerance needs more
  // than 60.
  const bool speeding = limit_ > 0 && speedKmh > limit_ + tuning_.speedingOver_kmh;
  if (hold(speeding_, speeding, dt_s, tuning_.speedingHold_s, now_s)) {
    out.push_back(RuleBreak::Speeding);
  }
  last_ = p;
  return out;
}

// ---- the component -------------------------------------------------------------------------

RuleBreaks* RuleBreaks::Instance = nullptr;

void RuleBreaks::awake() {
  Instance = this;
}

void RuleBreaks::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string RuleBreaks::notice() const {
  if (lastNotice_.empty() || time().time() - lastAt_ > notice_s) return "";
  return lastNotice_;
}

void RuleBreaks::update() {
  if (!network) return;
  if (!judge_) {
    // The judge takes its own copy of the tuning, so changes to tuning after this point do not
    // reach it.
    judge_ = std::make_unique<RuleJudge>(
        network,
        [](int junction, float heading) {
          // Looked up on every query, so RoadRules may come or go after the judge is built;
          // without it no red light counts.
          const RoadRules* r = RoadRules::Instance;
          return r ? r->light(junction, heading) : SignalLight::Green;
        },
        tuning);
  }
  GamePlay* gp = GamePlay::instance;
  const SimpleCarController* bus = gp ? gp->_currentCar.get() : nullptr;
  // Done before the bus check, so an expired notice is hidden even when there is no bus.
  if (auto* panel = noticePanel.get()) panel->setActive(!notice().empty());
  if (!bus) return;
  const platform::Transform& t = bus->transform();
  for (RuleBreak b : judge_->step(t.position(), t.forward(), bus->CurrentSpeed,
                                  static_cast<float>(time().deltaTime()), time().time())) {
    ++count_;
    gp->trafficRulesBreakAmountDone += 1;
    // If one step returns several breaks, all are counted but the last in the list keeps the
    // notice.
    lastNotice_ = ruleBreakNotice(b, judge_->limitKmh());
    lastName_ = ruleBreakName(b);
    lastAt_ = time().time();
    platform::log::info("rule break: " + lastName_ + " at " +
                        std::to_string(static_cast<int>(t.position().x)) + ", " +
                        std::to_string(static_cast<int>(t.position().z)) + ", " +
                        std::to_string(static_cast<int>(bus->CurrentSpeed)) + " km/h");
    if (auto* txt = noticeText.get()) txt->text = lastNotice_;
    if (auto* panel = noticePanel.get()) panel->setActive(true);
  }
}

}  // namespace rules
