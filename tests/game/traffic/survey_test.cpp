// The traffic survey behind the report's traffic_median_kmh: what it counts and what it leaves
// out.

#include <gtest/gtest.h>

#include "game/traffic/traffic_survey.h"
#include "traffic_fixture.h"

using platform::Vec3;
using traffic_test::TrafficWorld;

namespace {

struct MedianCase {
  std::vector<float> kmh;
  float median;
};

TEST(TrafficSurveyTally, MedianOfTheSamplesInWholeKilometresAnHour) {
  for (const MedianCase& c :
       {MedianCase{{}, -1}, MedianCase{{49.7f}, 49.5f}, MedianCase{{10, 50, 51, 52, 0}, 50.5f},
        MedianCase{{10, 50}, 10.5f},  // the lower middle of an even count
        MedianCase{{-3, 500, 700}, 199.5f}}) {
    TrafficSurvey::Tally t;
    for (float v : c.kmh) t.add(v);
    EXPECT_FLOAT_EQ(t.median(), c.median) << c.kmh.size() << " samples";
  }
}

// Two cars on city streets, one driving at the street's pace and one queued behind a standing
// vehicle: the running median is the moving car's pace, the overall tally takes in both.
TEST(TrafficSurveyCount, RunningCarsOnCityStreetsOnly) {
  TrafficWorld w;
  auto* survey = w.scene().createObject("Survey")->addComponent<TrafficSurvey>();
  std::vector<platform::GameObject*> lane;
  platform::GameObject* next = nullptr;
  for (int i = 80; i-- > 0;) {
    lane.insert(lane.begin(),
                w.node({0, 0, 6.0f * i}, next ? std::vector<platform::GameObject*>{next}
                                              : std::vector<platform::GameObject*>{}));
    auto* n = lane.front()->getComponent<Traffic_Node>();
    n->speed_kmh = 50;
    n->cityStreet = true;
    next = lane.front();
  }
  // A second lane, blocked by a standing vehicle: the car on it queues behind it.
  std::vector<platform::GameObject*> side;
  next = nullptr;
  for (int i = 10; i-- > 0;) {
    side.insert(side.begin(),
                w.node({30, 0, 6.0f * i}, next ? std::vector<platform::GameObject*>{next}
                                               : std::vector<platform::GameObject*>{}));
    auto* n = side.front()->getComponent<Traffic_Node>();
    n->speed_kmh = 50;
    n->cityStreet = true;
    next = side.front();
  }
  w.block({30, 1, 20}, {2, 2, 1}, "TrafficVehicle");
  w.player->transform().setPosition({15, 0, 100});
  w.car(w.spawnPoint({0, 0, -6}, lane[0]));
  w.car(w.spawnPoint({30, 0, 2}, side[1]));
  w.frames(60 * 14);
  ASSERT_GT(survey->running().count, 0u);
  EXPECT_GT(survey->running().median(), 44);
  EXPECT_LT(survey->running().median(), 53);
  EXPECT_GT(survey->all().count, survey->running().count);
}

}  // namespace
