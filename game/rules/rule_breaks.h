#pragma once
// Rule breaks of the player's bus, counted in every mode:
//   - a red light: the bus's middle crosses the stop line of a signalled junction's arm (where
//     the arm's lanes end) into the junction, driving forward, while that arm shows red. Amber and
//     green count nothing; backing over the line is no entry;
//   - the wrong side of a two-way street for more than wrongSideHold_s: the bus's middle over the
//     centre line by more than wrongSideMargin_m against the way it is heading, while it moves;
//   - speeding: more than speedingOver_kmh over the street's limit for more than speedingHold_s
//     (inside a junction the limit of the street the bus came from holds).
// One act counts once; the same kind counts again only for a new act, and not within coolDown_s
// of its last count. A jump of more than jump_m between two steps (a restart, a revive moving the
// bus) starts every act afresh. Nothing accumulates in a step of no game time (paused).
//
// RuleJudge is the rule itself (no scene); RuleBreaks is the scene component that feeds it the
// bus every frame, raises GamePlay::trafficRulesBreakAmountDone and keeps the last break for the
// driving display's notice.
//
// Cost per step: one nearest-lane query and a look at the arms of the two junctions at the ends
// of the segment the bus is on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/environment/road_network.h"
#include "game/rules/road_rules.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

namespace rules {

enum class RuleBreak { RedLight, WrongSide, Speeding };

struct RuleTuning {
  float wrongSideMargin_m = 0.5f;
  float wrongSideHold_s = 2;
  float speedingOver_kmh = 10;
  float speedingHold_s = 3;
  float coolDown_s = 5;
  float jump_m = 20;
  float movingKmh = 1;       // slower than this the bus is not driving on the wrong side
  float offStreet_m = 1.5f;  // beyond the kerb by more than this, no street's rules apply
};

// What the notice says: "Red light!", "Wrong side!", "Speeding! limit 50".
std::string ruleBreakNotice(RuleBreak kind, int limitKmh);
const char* ruleBreakName(RuleBreak kind);  // "red_light", "wrong_side", "speeding"

class RuleJudge {
 public:
  using SignalQuery = std::function<SignalLight(int junction, float armHeadingDeg)>;

  RuleJudge(std::shared_ptr<const world::RoadNetwork> network, SignalQuery signals,
            RuleTuning tuning = {});

  // One step of the bus (its middle, its forward direction, its speed); the breaks counted now.
  std::vector<RuleBreak> step(const glm::vec3& position, const glm::vec3& forward, float speedKmh,
                              float dt_s, double now_s);
  // The limit of the street the bus is on, or came from (km/h); 0 before the first street.
  int limitKmh() const { return static_cast<int>(limit_); }
  void reset();

 private:
  struct Act {
    bool holding = false;
    float held_s = 0;
    bool counted = false;
    double lastCount = -1e9;
  };
  bool hold(Act& act, bool now, float dt, float needed_s, double now_s);
  bool crossedRed(const glm::vec3& from, const glm::vec3& to, const glm::vec3& forward,
                  int junction) const;

  std::shared_ptr<const world::RoadNetwork> net_;
  SignalQuery signals_;
  RuleTuning tuning_;
  bool started_ = false;
  glm::vec3 last_{0};
  float limit_ = 0;
  int segment_ = -1;  // the street segment the bus is on or last was on
  Act wrongSide_, speeding_;
  double lastRed_ = -1e9;
};

class RuleBreaks : public platform::Component {
 public:
  static RuleBreaks* Instance;

  std::shared_ptr<const world::RoadNetwork> network;
  RuleTuning tuning;
  float notice_s = 2.5f;  // how long the driving display shows a break
  // The driving display's notice: shown for notice_s after each break, with its text.
  platform::ObjectHandle noticePanel;
  platform::Ref<platform::Text> noticeText;

  int count() const { return count_; }
  // The last break's notice while it is up ("" otherwise), and its kind's name ("" before any).
  std::string notice() const;
  const std::string& lastBreak() const { return lastName_; }
  int limitKmh() const { return judge_ ? judge_->limitKmh() : 0; }

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  std::unique_ptr<RuleJudge> judge_;
  int count_ = 0;
  std::string lastNotice_, lastName_;
  double lastAt_ = -1e9;
};

}  // namespace rules
