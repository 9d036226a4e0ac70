// The recycled highway on a small hand-built ring: which section moves and when, where it goes,
// its new number, and how the lanes are joined before and after.

#include "game/modes/highway_sections.h"

#include <gtest/gtest.h>

#include "game/modes/chunk_changing.h"
#include "game/traffic/traffic_node.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "tests/game/modes/modes_fixture.h"

namespace modes_test {
namespace {

using platform::GameObject;

// Four sections of 100 m make a 400 m road, so a section that moves from the rear to the front
// shifts by 400 m.
constexpr int kRing = 4;
constexpr float kLength = 100;
constexpr int kNodes = 3;

struct RingWorld : ModesWorld {
  GameObject* bus = nullptr;
  HighwaySections* road = nullptr;
  std::vector<GameObject*> roots;

  // The scene is described in a callback, and load() at the end brings it into being; the pointers
  // and roots are filled in there.
  RingWorld() {
    build = [this](platform::Scene& s) {
      bus = s.createObject("Bus");
      road = s.createObject("HighwaySections")->addComponent<HighwaySections>();
      // Lane 0 runs towards +Z and lane 1 towards -Z. The loop over directions below must add the
      // lanes in this same order, since they are matched by index.
      road->LaneDirections = {1, -1};
      road->SectionLength_m = kLength;
      road->Player = bus->handle();
      for (int k = 0; k < kRing; ++k) {
        GameObject* root = s.createObject("Section " + std::to_string(k));
        root->transform().setPosition({0, 0, k * kLength});
        roots.push_back(root);
        HighwaySections::Section section;
        section.root = root->handle();
        auto* marker = s.createObject("Marker", &root->transform())->addComponent<ChunkChanging>();
        marker->A = k;
        section.marker = marker;
        for (int dir : {1, -1}) {
          std::vector<platform::ObjectHandle> lane;
          for (int i = 0; i < kNodes; ++i) {
            GameObject* n = s.createObject("Node", &root->transform());
            // Nodes sit in the middle of equal thirds, at about 16.7, 50 and 83.3 m. The -Z lane
            // mirrors them, so each lane's list is in travel order: front() is where traffic
            // enters and back() where it leaves.
            const float along = (i + 0.5f) * kLength / kNodes;
            n->transform().setLocalPosition(
                {dir > 0 ? 2.0f : -2.0f, 0, dir > 0 ? along : kLength - along});
            n->addComponent<Traffic_Node>();
            // Only nodes within one section are linked here. The joints between sections are left
            // for HighwaySections to make, which is what the tests check.
            if (!lane.empty())
              lane.back().get()->getComponent<Traffic_Node>()->NextNodes = {n->handle()};
            lane.push_back(n->handle());
          }
          section.lanes.push_back(lane);
        }
        road->Sections.push_back(section);
      }
    };
    load();
  }

  const HighwaySections::Section& section(int k) {
    return road->Sections[static_cast<std::size_t>(k)];
  }
  static std::vector<platform::ObjectHandle> next(const platform::ObjectHandle& node) {
    return node.get()->getComponent<Traffic_Node>()->NextNodes;
  }
  const platform::ObjectHandle& first(int k, int lane) { return section(k).lanes[lane].front(); }
  const platform::ObjectHandle& last(int k, int lane) { return section(k).lanes[lane].back(); }
  float startOf(int k) { return roots[static_cast<std::size_t>(k)]->transform().position().z; }
  // Places the bus directly and runs a single frame, so a call gives the road one chance to move a
  // section.
  void driveTo(float z) {
    bus->transform().setPosition({2, 0, z});
    frames(1);
  }
};

TEST(HighwaySectionsRing, LanesAreJoinedAcrossSectionsBothWaysWithDeadEndsAtTheRingsEnds) {
  RingWorld w;
  for (int k = 0; k + 1 < kRing; ++k) {
    // Both joints at a border follow the traffic: +Z leaves section k for k + 1, while -Z leaves k
    // + 1 for k. That is why the dead ends lie at opposite ends of the ring.
    EXPECT_EQ(RingWorld::next(w.last(k, 0)), std::vector{w.first(k + 1, 0)}) << "+Z lane " << k;
    EXPECT_EQ(RingWorld::next(w.last(k + 1, 1)), std::vector{w.first(k, 1)}) << "-Z lane " << k;
  }
  EXPECT_TRUE(RingWorld::next(w.last(kRing - 1, 0)).empty()) << "the front of the +Z lane";
  EXPECT_TRUE(RingWorld::next(w.last(0, 1)).empty()) << "the rear of the -Z lane";
}

TEST(HighwaySectionsRing, TheRearSectionMovesToTheFrontOnlyOnceTheBusIsFarEnoughPast) {
  RingWorld w;
  w.driveTo(340);
  EXPECT_EQ(w.road->sectionsMoved(), 0) << "exactly KeepBehind_m past the rear: nothing yet";
  // The distance is measured from the start of the rear section, here 0, and must exceed the
  // limit: 340 m keeps the section, 341 m moves it.
  w.driveTo(341);
  EXPECT_EQ(w.road->sectionsMoved(), 1);
  EXPECT_FLOAT_EQ(w.startOf(0), 400) << "section 0 now follows section 3";
  EXPECT_EQ(w.section(0).marker->A, 4) << "renumbered as the fifth section of the road";
  EXPECT_FLOAT_EQ(w.road->rearStart_m(), 100);
  EXPECT_FLOAT_EQ(w.road->frontEnd_m(), 500);
  // Joined behind the old front both ways; parted from the section it left.
  EXPECT_EQ(RingWorld::next(w.last(3, 0)), std::vector{w.first(0, 0)});
  EXPECT_EQ(RingWorld::next(w.last(0, 1)), std::vector{w.first(3, 1)});
  EXPECT_TRUE(RingWorld::next(w.last(0, 0)).empty()) << "the new front's +Z lane ends";
  EXPECT_TRUE(RingWorld::next(w.last(1, 1)).empty()) << "the new rear's -Z lane ends";
}

TEST(HighwaySectionsRing, SectionsMoveInRingOrderAndTheRoadStaysInOnePiece) {
  RingWorld w;
  std::vector<int> movedOrder;
  // Steps of 7 m are far shorter than a section, so one move a frame is enough to keep up.
  for (float z = 0; z <= 2000; z += 7) {
    const int before = w.road->sectionsMoved();
    const float rearBefore = w.road->rearStart_m();
    w.driveTo(z);
    if (w.road->sectionsMoved() == before) continue;
    for (int k = 0; k < kRing; ++k) {
      // The moved section is recognised by its place: it now starts where the road used to end,
      // 400 m past the old rear.
      if (std::fabs(w.startOf(k) - (rearBefore + kRing * kLength)) < 0.01f) movedOrder.push_back(k);
    }
    // The sections still lie end to end, their numbers following their places.
    std::vector<float> starts;
    for (int k = 0; k < kRing; ++k) {
      starts.push_back(w.startOf(k));
      EXPECT_EQ(w.section(k).marker->A, static_cast<int>(std::lround(w.startOf(k) / kLength)));
    }
    std::sort(starts.begin(), starts.end());
    for (int k = 0; k < kRing; ++k) {
      EXPECT_FLOAT_EQ(starts[static_cast<std::size_t>(k)], w.road->rearStart_m() + k * kLength);
    }
    // Holds after a move as well as before one: a single move must bring the rear back within the
    // limit.
    EXPECT_LE(z - w.road->rearStart_m(), w.road->KeepBehind_m);
  }
  // Twelve moves are three full rounds of the ring, enough to show that the order 0, 1, 2, 3
  // repeats.
  ASSERT_GE(movedOrder.size(), 12u);
  for (std::size_t i = 0; i < movedOrder.size(); ++i) {
    EXPECT_EQ(movedOrder[i], static_cast<int>(i % kRing)) << "move " << i;
  }
  // Numbers count on along the road instead of wrapping with the ring: 2000 m divided by 100 m is
  // 20, though only four sections exist.
  EXPECT_EQ(w.road->sectionNumberAt(2000), 20);
}

TEST(HighwaySectionsRing, ABusThatJumpsFarAheadIsCaughtUpASectionAFrame) {
  RingWorld w;
  w.driveTo(1000);
  EXPECT_EQ(w.road->sectionsMoved(), 1);
  // Six of these frames move a section and the rest do nothing. With the rear at 600 the bus is
  // 400 m past it, over the limit; at 700 it is 300 m, so the moves stop at seven.
  w.frames(10);
  EXPECT_EQ(w.road->sectionsMoved(), 7);  // rear at 700: 300 m behind the bus
  EXPECT_LE(1000 - w.road->rearStart_m(), w.road->KeepBehind_m);
}

}  // namespace
}  // namespace modes_test
