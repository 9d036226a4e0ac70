// Each rule break on a fixture street: the small city's Centre Rd (two-way, one lane each way,
// 50 km/h) and its signalled junction with Mid St at (80, 80).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../environment/city_fixture.h"
#include "game/environment/road_network.h"
#include "game/rules/road_rules.h"
#include "game/rules/rule_breaks.h"

namespace {

using rules::RuleBreak;
using rules::RuleJudge;
using rules::SignalLight;

// Built on the first call and then shared by every judge; the network is const, so one drive
// cannot change the street for the next.
std::shared_ptr<const world::RoadNetwork> smallCity() {
  static auto net = std::make_shared<const world::RoadNetwork>(
      world::RoadNetwork::build(world::parseCityLayout(world::testing::kSmallCity, "small.json")));
  return net;
}

// One stretch of driving: the bus's middle moves at move_ms along `headingDeg` (or backwards
// when reversing) while its dash shows speedKmh.
struct Leg {
  float seconds;
  float speedKmh;
  // Independent of the dash speed, so a long fast drive still fits on the street: 12 s at 61 km/h
  // on the dash moves the bus only 24 m, from x = 12 to 36, well short of the junction.
  float move_ms = 2;
  bool reversing = false;
  bool paused = false;
};

struct Drive {
  glm::vec3 start;
  float headingDeg;
  std::vector<Leg> legs;
  SignalLight signal = SignalLight::Green;
  // The default of -1 matches no leg index, so there is no jump; 0 jumps after the first leg.
  float jumpAfterLeg = -1;  // leg index after which the bus is set down 30 m on
};

// Plays the legs in steps of 0.05 s through one judge and collects every break it reports, of
// whatever kind.
std::vector<RuleBreak> run(const Drive& d) {
  // Answers with the same light for any junction, group and time, so the result does not depend on
  // a signal cycle.
  RuleJudge judge(smallCity(), [&](int, float) { return d.signal; });
  const glm::vec3 f = world::headingVector(d.headingDeg);
  glm::vec3 p = d.start;
  double now = 0;
  std::vector<RuleBreak> out;
  constexpr float dt = 0.05f;
  auto step = [&](float speed, float stepDt) {
    for (RuleBreak b : judge.step(p, f, speed, stepDt, now)) out.push_back(b);
  };
  // A first step at rest gives the judge a starting position to compare later ones with.
  step(0, dt);
  for (std::size_t i = 0; i < d.legs.size(); ++i) {
    const Leg& l = d.legs[i];
    // Rounded to the nearest step, so 2.8 s gives 56 steps and 3.3 s gives 66 in spite of float
    // error.
    for (int k = 0; k < static_cast<int>(l.seconds / dt + 0.5f); ++k) {
      // A paused leg still calls the judge on each step, but with no time and no distance, so a
      // pause must not add to a running act.
      const float stepDt = l.paused ? 0 : dt;
      // Reversing moves the bus against f while the heading handed to the judge stays the same.
      p += f * (l.move_ms * stepDt * (l.reversing ? -1.0f : 1.0f));
      now += stepDt;
      step(l.speedKmh, stepDt);
    }
    if (static_cast<float>(i) == d.jumpAfterLeg) {
      // 30 m in a single 0.05 s step is far more than driving could cover, which is what marks it
      // as a jump.
      p += f * 30.0f;
      step(l.speedKmh, dt);
    }
  }
  return out;
}

// Other kinds in the same drive are ignored, so each row tests its own rule alone.
int count(const std::vector<RuleBreak>& v, RuleBreak kind) {
  int n = 0;
  for (RuleBreak b : v) n += b == kind;
  return n;
}

// Eastbound on Centre Rd: its own lane is south of the centre line (z < 80).
const glm::vec3 kOwnSide{12, 0, 78.25f};
// 1.75 m beyond the centre line at z = 80, as far as kOwnSide is on the near side. For a westbound
// bus this is the proper lane.
const glm::vec3 kWrongSide{12, 0, 81.75f};
constexpr float kEast = 90, kWest = 270;

struct Case {
  const char* what;
  Drive drive;
  RuleBreak kind;
  int expected;
};

// The rows sit on both sides of each threshold. Paused while fast: 2 + 0.5 = 2.5 s of running
// time, under 3 s. The jump splits 4 s of speeding into two parts of 2 s. In the cool-down rows
// the second stretch passes its 3 s about 3.8 s after the first break (still one) or about 6.3 s
// after it (two). On red, 8 s at 3 m/s goes from x = 60 to 84, past the junction's middle, while
// stopping after 3 s leaves the bus at 69.
TEST(RuleBreaks, EachBreakCountsOnceOnTheFixtureStreet) {
  const Case cases[] = {
      // Speeding: more than 10 km/h over the 50 limit for more than 3 s.
      {"61 km/h for 2.8 s", {kOwnSide, kEast, {{2.8f, 61}}}, RuleBreak::Speeding, 0},
      {"61 km/h for 3.3 s", {kOwnSide, kEast, {{3.3f, 61}}}, RuleBreak::Speeding, 1},
      {"60 km/h (10 over) for 12 s", {kOwnSide, kEast, {{12, 60}}}, RuleBreak::Speeding, 0},
      {"61 km/h held 12 s", {kOwnSide, kEast, {{12, 61}}}, RuleBreak::Speeding, 1},
      {"again within the cool-down",
       {kOwnSide, kEast, {{3.3f, 70}, {0.5f, 40}, {3.3f, 70}}},
       RuleBreak::Speeding,
       1},
      {"again after the cool-down",
       {kOwnSide, kEast, {{3.3f, 70}, {3, 40}, {3.3f, 70}}},
       RuleBreak::Speeding,
       2},
      {"paused while fast",
       {kOwnSide, kEast, {{2, 70}, {20, 70, 2, false, true}, {0.5f, 70}}},
       RuleBreak::Speeding,
       0},
      {"a jump starts the act afresh",
       {kOwnSide, kEast, {{2, 70}, {2, 70}}, SignalLight::Green, 0},
       RuleBreak::Speeding,
       0},
      // The wrong side: over the centre line for more than 2 s while moving.
      {"wrong side 1.8 s", {kWrongSide, kEast, {{1.8f, 30}}}, RuleBreak::WrongSide, 0},
      {"wrong side 2.3 s", {kWrongSide, kEast, {{2.3f, 30}}}, RuleBreak::WrongSide, 1},
      {"wrong side 15 s", {kWrongSide, kEast, {{15, 30}}}, RuleBreak::WrongSide, 1},
      {"standing on the wrong side", {kWrongSide, kEast, {{10, 0, 0}}}, RuleBreak::WrongSide, 0},
      {"own side 15 s", {kOwnSide, kEast, {{15, 30}}}, RuleBreak::WrongSide, 0},
      {"westbound in its own lane", {{60, 0, 81.75f}, kWest, {{15, 30}}}, RuleBreak::WrongSide, 0},
      {"just over the line (0.4 m)", {{12, 0, 80.4f}, kEast, {{10, 30}}}, RuleBreak::WrongSide, 0},
      // Red light: the middle crosses the stop line into the junction with Mid St.
      {"red", {{60, 0, 78.25f}, kEast, {{8, 20, 3}}, SignalLight::Red}, RuleBreak::RedLight, 1},
      {"amber", {{60, 0, 78.25f}, kEast, {{8, 20, 3}}, SignalLight::Amber}, RuleBreak::RedLight, 0},
      {"green", {{60, 0, 78.25f}, kEast, {{8, 20, 3}}, SignalLight::Green}, RuleBreak::RedLight, 0},
      {"backing in on red",
       {{90, 0, 78.25f}, kWest, {{8, 8, 3, true}}, SignalLight::Red},
       RuleBreak::RedLight,
       0},
      {"stopping short on red",
       {{60, 0, 78.25f}, kEast, {{3, 20, 3}, {10, 0, 0}}, SignalLight::Red},
       RuleBreak::RedLight,
       0},
  };
  for (const Case& c : cases) {
    Drive d = c.drive;
    if (std::string(c.what) == "a jump starts the act afresh") d.jumpAfterLeg = 0;
    EXPECT_EQ(count(run(d), c.kind), c.expected) << c.what;
  }
}

// Only the speeding notice uses the limit; the other two ignore the number passed in.
TEST(RuleBreaks, TheNoticeNamesTheBreakAndTheLimit) {
  EXPECT_EQ(rules::ruleBreakNotice(RuleBreak::RedLight, 50), "Red light!");
  EXPECT_EQ(rules::ruleBreakNotice(RuleBreak::WrongSide, 50), "Wrong side!");
  EXPECT_EQ(rules::ruleBreakNotice(RuleBreak::Speeding, 60), "Speeding! limit 60");
}

TEST(RuleBreaks, AJunctionKeepsTheLimitOfTheStreetTheBusCameFrom) {
  RuleJudge judge(smallCity(), [](int, float) { return SignalLight::Green; });
  glm::vec3 p{70, 0, 78.25f};
  const glm::vec3 f = world::headingVector(kEast);
  double now = 0;
  // 100 steps of 0.1 m start at x = 70, so the last judged position is 79.9, almost at the
  // junction's middle, where the limit must still be Centre Rd's 50.
  for (int i = 0; i < 100; ++i) {  // 10 m on, into the junction
    judge.step(p, f, 20, 0.05f, now);
    p += f * 0.1f;
    now += 0.05;
  }
  EXPECT_EQ(judge.limitKmh(), 50);
}

// ---- the signals -------------------------------------------------------------------------------

TEST(RoadSignals, TheTwoGroupsTakeTurnsWithAnAllRedBetween) {
  // Each group's turn takes 9 + 4 + 1 = 14 s and the whole cycle 28 s. Group 1 therefore turns
  // green at 14, and 28.2 falls 0.2 s into the next round.
  rules::SignalTiming t;  // 9 s green, 4 s amber, 1 s all red
  struct At {
    double time;
    SignalLight northSouth, eastWest;
  };
  const At table[] = {
      {0, SignalLight::Green, SignalLight::Red},    {8.9, SignalLight::Green, SignalLight::Red},
      {9.5, SignalLight::Amber, SignalLight::Red},  {13.5, SignalLight::Red, SignalLight::Red},
      {14.5, SignalLight::Red, SignalLight::Green}, {23.5, SignalLight::Red, SignalLight::Amber},
      {27.5, SignalLight::Red, SignalLight::Red},   {28.2, SignalLight::Green, SignalLight::Red},
  };
  for (const At& a : table) {
    EXPECT_EQ(rules::signalAt(t, 0, 0, a.time), a.northSouth) << a.time;
    EXPECT_EQ(rules::signalAt(t, 0, 1, a.time), a.eastWest) << a.time;
  }
  // Junction 1 runs offset_s behind junction 0.
  EXPECT_EQ(rules::signalAt(t, 1, 0, 7 + 9.5), SignalLight::Amber);
  // 3 s is before the 7 s offset: 3 - 7 = -4 has to wrap to 24 in the 28 s cycle, when group 0 is
  // red.
  EXPECT_EQ(rules::signalAt(t, 1, 0, 3), SignalLight::Red);
}

TEST(RoadSignals, OnlyJunctionsOfThreeOrMoreArmsHaveSignals) {
  int signalled = 0, plain = 0;
  for (const world::Junction& j : smallCity()->junctions()) {
    (rules::signalled(j) ? signalled : plain) += 1;
    if (j.arms.size() < 3) {
      EXPECT_FALSE(rules::signalled(j)) << j.name;
    }
  }
  // Both kinds must occur in the city, or the loop above could pass without having checked
  // anything.
  EXPECT_GT(signalled, 0);
  EXPECT_GT(plain, 0);
  // Opposite headings share a group, and -90 must give the same answer as 90, so negative headings
  // have to work too.
  EXPECT_EQ(rules::signalGroup(0), 0);
  EXPECT_EQ(rules::signalGroup(180), 0);
  EXPECT_EQ(rules::signalGroup(90), 1);
  EXPECT_EQ(rules::signalGroup(-90), 1);
}

}  // namespace
