// The autopilot at the city's junction signals: told to obey them it runs no red light on a
// long cruise through the grid; left alone it does run some (the test sees them).
#include <gtest/gtest.h>

#include "autopilot_world.h"
#include "game/rules/road_rules.h"
#include "game/rules/rule_breaks.h"

namespace {

using autopilot_test::AutopilotWorld;
using autopilot_test::city;

int redLightsOnACruise(bool obey) {
  AutopilotWorld w(city()->depotStart());
  auto* signals =
      w.engine.activeScene().createObject("RoadRules")->addComponent<rules::RoadRules>();
  signals->network = city();
  w.pilot->obeySignals = [obey] { return obey; };
  rules::RuleJudge judge(city(), [](int junction, float arm) {
    return rules::RoadRules::Instance ? rules::RoadRules::Instance->light(junction, arm)
                                      : rules::SignalLight::Green;
  });
  int reds = 0;
  float travelled = 0;
  glm::vec3 last = w.busObject->transform().position();
  w.eachFrame = [&] {
    const platform::Transform& t = w.busObject->transform();
    travelled += glm::distance(t.position(), last);
    last = t.position();
    for (rules::RuleBreak b :
         judge.step(t.position(), t.forward(), w.bus->CurrentSpeed,
                    static_cast<float>(w.engine.time().deltaTime()), w.engine.time().time())) {
      reds += b == rules::RuleBreak::RedLight;
    }
  };
  w.drive(240);
  EXPECT_GT(travelled, 800.0f);  // through many junctions
  return reds;
}

TEST(AutopilotSignals, ObeyingItRunsNoRedLight) {
  EXPECT_EQ(redLightsOnACruise(true), 0);
}

TEST(AutopilotSignals, LeftAloneItRunsSome) {
  EXPECT_GT(redLightsOnACruise(false), 0);
}

}  // namespace
