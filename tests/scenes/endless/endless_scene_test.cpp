// The endless highway end to end: how --mode endless opens it, the road that goes on ahead of a
// driving bus (in order, always beyond the fog, lanes joined), traffic both ways on the sections
// that came round again, and the buttons a player presses.

#include <algorithm>
#include <map>
#include <set>

#include "game/autopilot/highway_pilot.h"
#include "game/menu/ui_manager.h"
#include "game/modes/chunk_changing.h"
#include "game/traffic/traffic_node.h"
#include "game/traffic/traffic_pool.h"
#include "game/traffic/vehicle_traffic_handler.h"
#include "platform/core/time.h"
#include "platform/render/render_settings.h"
#include "tests/scenes/endless/endless_fixture.h"

namespace endless_test {
namespace {

TEST(EndlessScene, OpensFromTheCommandLineAsFreeDriveOnTheKerbLane) {
  EndlessRun r(false);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.scene().name(), "Endless");
  EXPECT_EQ(r.scene().buildIndex(), UI_Manager::kEndlessScene) << "the menu loads it here";
  EXPECT_EQ(VelstraPkg::MyGlobalValues::lvlmode, 0);
  ASSERT_NE(r.bus(), nullptr);
  ASSERT_NE(r.road(), nullptr);
  EXPECT_EQ(r.road()->Sections.size(), 14u);
  ASSERT_NE(Endless::instance, nullptr);
  EXPECT_EQ(Endless::instance->wiredButtons(), 8);
  EXPECT_EQ(r.textOf("CrashValue"), "0/5") << "the free-drive crash allowance";
  EXPECT_FALSE(r.shown("Timer")) << "no clock";
  EXPECT_TRUE(r.shown("DistanceValue"));
  r.run(1.5);
  EXPECT_NEAR(r.busPosition().x, 6.0f, 0.5f) << "in the kerb lane";
  EXPECT_GT(r.busPosition().y, -0.5f) << "standing on the road";
  EXPECT_EQ(r.textOf("DistanceValue"), "0.00 km");
}

// Walks a lane from `from` along the first way on; the nodes passed.
int walk(platform::ObjectHandle from, platform::GameObject** end) {
  int n = 0;
  std::set<platform::GameObject*> seen;
  while (platform::GameObject* o = from.get()) {
    if (!seen.insert(o).second) return -1;  // a loop
    ++n;
    *end = o;
    auto* node = o->getComponent<Traffic_Node>();
    if (!node || node->NextNodes.empty()) break;
    from = node->NextNodes.front();
  }
  return n;
}

// Every lane runs the length of the ring in one piece, the bus's way from the rear section to
// the front one and the oncoming way back: after the scene is built and after sections moved.
void expectLanesJoined(const HighwaySections& road, const char* when) {
  const std::size_t count = road.Sections.size();
  for (std::size_t l = 0; l < road.LaneDirections.size(); ++l) {
    const bool forward = road.LaneDirections[l] > 0;
    const auto& start = forward ? road.rear() : road.front();
    const auto& finish = forward ? road.front() : road.rear();
    platform::GameObject* end = nullptr;
    const int nodes = walk(start.lanes[l].front(), &end);
    EXPECT_EQ(nodes, static_cast<int>(count * start.lanes[l].size())) << when << ", lane " << l;
    EXPECT_EQ(end, finish.lanes[l].back().get()) << when << ", lane " << l;
  }
}

TEST(EndlessScene, EveryLaneIsJoinedAcrossTheWholeRing) {
  EndlessRun r(false);
  ASSERT_NE(r.road(), nullptr);
  expectLanesJoined(*r.road(), "as built");
  for (int i = 0; i < 5; ++i) r.road()->recycleRearSection();
  expectLanesJoined(*r.road(), "after five sections moved");
}

TEST(EndlessScene, TheRoadComesRoundAheadInOrderBeyondTheFogWithTrafficBothWays) {
  EndlessRun r(true);
  HighwaySections* road = r.road();
  ASSERT_NE(road, nullptr);
  const auto& fog = platform::RenderSettings::of(r.scene());
  ASSERT_TRUE(fog.fog) << "the fog hides the road coming round";
  const int ring = static_cast<int>(road->Sections.size());
  int moved = 0;
  float nearestNewAhead = 1e9f;
  std::vector<int> movedSections;  // ring index of each section moved, in order
  // Traffic seen on each section of the road, by direction (+1 / -1).
  std::map<int, std::set<int>> trafficOn;
  const int frames = static_cast<int>(130.0 / kFrame);
  for (int i = 0; i < frames; ++i) {
    const float rearBefore = road->rearStart_m();
    r.frames(1);
    if (road->sectionsMoved() != moved) {
      ASSERT_EQ(road->sectionsMoved(), moved + 1) << "one section at a time";
      moved = road->sectionsMoved();
      const float newStart = road->frontEnd_m() - road->SectionLength_m;
      nearestNewAhead = std::min(nearestNewAhead, newStart - r.busPosition().z);
      EXPECT_FLOAT_EQ(newStart, rearBefore + ring * road->SectionLength_m);
      for (int k = 0; k < ring; ++k) {
        if (&road->Sections[static_cast<std::size_t>(k)] == &road->front())
          movedSections.push_back(k);
      }
      EXPECT_EQ(road->front().marker->A, road->sectionNumberAt(newStart + 1));
    }
    if (i % 30 == 0 && TrafficPool::Instance) {
      for (const auto& h : TrafficPool::Instance->CarsInPool) {
        platform::GameObject* car = h.get();
        if (!car || !car->activeSelf()) continue;
        const int way = car->transform().forward().z > 0 ? 1 : -1;
        trafficOn[road->sectionNumberAt(car->transform().position().z)].insert(way);
      }
    }
  }
  const float driven = r.busPosition().z - 120;
  ASSERT_GT(driven, 1800) << "the pilot drove the bus well past the first ring";
  ASSERT_GE(moved, 10);
  EXPECT_GE(nearestNewAhead, 1050) << "a section never comes round within 1050 m of the bus";
  EXPECT_GT(nearestNewAhead, fog.fogEnd) << "nor this side of the fog";
  for (std::size_t i = 0; i < movedSections.size(); ++i) {
    EXPECT_EQ(movedSections[i], static_cast<int>(i % ring)) << "move " << i;
  }
  // Every section the bus passed after the first ring had cars going both ways on it.
  const int reached = road->sectionNumberAt(r.busPosition().z);
  int checked = 0;
  for (int s = ring; s < reached; ++s, ++checked) {
    EXPECT_EQ(trafficOn[s].size(), 2u) << "section " << s;
  }
  EXPECT_GE(checked, 3);
  // The pool's books balance after all the cars sent back from sections that moved.
  ASSERT_NE(TrafficPool::Instance, nullptr);
  EXPECT_EQ(TrafficPool::Instance->checkInvariant(), "");
  expectLanesJoined(*road, "after the drive");
  // The last section marker the bus crossed is stored in its half of the road.
  EXPECT_GE(r.prefs.getInt("chunkInfo2", -1), 20);
  EXPECT_EQ(r.prefs.getInt("chunkInfo", -1), 19);
  EXPECT_EQ(r.prefs.getInt("EndlessBestDistance"),
            static_cast<int>(EndlessDistance::Instance->distance_m()));
}

TEST(EndlessScene, ACarBoundForASectionThatMovesGoesBackToThePool) {
  // A seed whose first cars start within reach of the bus (the pool picks its spawn points at
  // random; on some seeds all ten start far ahead and wait in the pool).
  EndlessRun r(false, 2);
  r.frames(5);
  TrafficPool* pool = TrafficPool::Instance;
  ASSERT_NE(pool, nullptr);
  Vehicle_TrafficHandler* bound = nullptr;
  Vehicle_TrafficHandler* other = nullptr;
  for (const auto& h : pool->CarsInPool) {
    platform::GameObject* car = h.get();
    if (!car || !car->activeSelf()) continue;
    auto* driver = car->getComponent<Vehicle_TrafficHandler>();
    (bound ? other : bound) = driver;
    if (other) break;
  }
  ASSERT_NE(other, nullptr) << "two cars on the road at the start";
  // One heads for the rear section, the other for the front one.
  bound->CurrentNode = r.road()->rear().lanes[2][3];
  other->CurrentNode = r.road()->front().lanes[0][3];
  // Others may be on their way there already.
  int boundForRear = 0;
  platform::GameObject* rear = r.road()->rear().root.get();
  for (const auto& h : pool->CarsInPool) {
    platform::GameObject* car = h.get();
    auto* driver = car && car->activeSelf() ? car->getComponent<Vehicle_TrafficHandler>() : nullptr;
    platform::GameObject* node = driver ? driver->CurrentNode.get() : nullptr;
    if (node && node->transform().isChildOf(rear->transform())) ++boundForRear;
  }
  const std::size_t free = pool->AvailableCars.size();
  r.road()->recycleRearSection();
  EXPECT_FALSE(bound->gameObject().activeSelf());
  EXPECT_TRUE(other->gameObject().activeSelf());
  EXPECT_EQ(pool->AvailableCars.size(), free + static_cast<std::size_t>(boundForRear));
  EXPECT_EQ(r.road()->carsReturned(), boundForRear);
  EXPECT_EQ(pool->checkInvariant(), "");
}

TEST(EndlessScene, ThePilotPassesTheSlowerCarsAndKeepsToItsLane) {
  EndlessRun r(true, 7);
  r.run(150);
  auto* pilot = r.scene().findObjectOfType<autopilot::HighwayPilot>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_GE(pilot->laneChanges(), 1) << "out to pass at least once";
  EXPECT_EQ(GamePlay::instance->CollisionAmountDone, 0);
  const float x = r.busPosition().x;
  EXPECT_TRUE(std::fabs(x - 6.0f) < 1.2f || std::fabs(x - 2.4f) < 1.2f) << "on a lane: " << x;
  EXPECT_GT(EndlessDistance::Instance->distance_m(), 2000) << "faster than the traffic";
}

TEST(EndlessScene, PauseResumeAndRestartByTheButtons) {
  EndlessRun r(false);
  r.prefs.setInt("SoundEnabled", 1);
  ASSERT_TRUE(r.press("Pause"));
  r.frames(1);
  EXPECT_EQ(r.engine->time().timeScale(), 0.0);
  EXPECT_TRUE(r.shown("EndlessPausePanel"));
  EXPECT_FALSE(r.shown("GamePlayCanvas"));
  EXPECT_TRUE(r.engine->module<platform::AudioSystem>()->paused());
  ASSERT_TRUE(r.press("Resume"));
  r.frames(10);
  EXPECT_EQ(r.engine->time().timeScale(), 1.0);
  EXPECT_FALSE(r.shown("EndlessPausePanel"));
  EXPECT_TRUE(r.shown("GamePlayCanvas"));
  EXPECT_FALSE(r.engine->module<platform::AudioSystem>()->paused());

  const platform::Scene* before = &r.scene();
  ASSERT_TRUE(r.press("Pause"));
  r.frames(1);
  ASSERT_TRUE(r.press("Restart"));
  r.frames(1);
  ASSERT_NE(Endless::instance, nullptr);
  EXPECT_TRUE(Endless::instance->Loading->activeInHierarchy());
  r.run(2);
  EXPECT_NE(&r.scene(), before);
  EXPECT_EQ(r.scene().name(), "Endless");
  EXPECT_EQ(r.engine->time().timeScale(), 1.0);
}

TEST(EndlessScene, ARunThatEndsShowsTheEndlessFailurePanelWithItsDistance) {
  EndlessRun r(true);
  r.run(20);
  ASSERT_NE(GamePlay::instance, nullptr);
  GamePlay::instance->explainFailure(GamePlay::FailReason::TooManyCrashes);
  GamePlay::instance->HideRevivefunction();
  r.frames(2);
  EXPECT_TRUE(r.shown("EndlessFailPanel"));
  EXPECT_EQ(GamePlay::instance->levelResult(), "failed");
  EXPECT_EQ(r.textOf("FailDistance"),
            "Distance " + EndlessDistance::kilometresText(EndlessDistance::Instance->distance_m()));
  ASSERT_TRUE(r.press("MainMenu"));
  r.run(3);
  EXPECT_EQ(r.scene().buildIndex(), 1) << "through the start-up scene to the menu";
}

}  // namespace
}  // namespace endless_test
