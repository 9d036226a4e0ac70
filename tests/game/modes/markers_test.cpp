// The endless road's section markers, the scenery kept across loads and the run's distance.

#include <gtest/gtest.h>

#include "game/modes/chunk_changing.h"
#include "game/modes/endless_distance.h"
#include "game/modes/environment_spawner.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "tests/game/modes/modes_fixture.h"

namespace modes_test {
namespace {

// Checks what the endless mode remembers: the last section passed in each half of the road, the
// one scenery object kept across loads, and the run's distance with its stored best. Each world
// sets `build` and then calls load(), because the scene builder runs that function during the
// load. Markers are triggered by calling onTriggerEnter directly, so no physics module is needed.
// Most results are read back from the preference store.
struct MarkerWorld : ModesWorld {
  platform::BoxCollider* bus = nullptr;
  platform::BoxCollider* car = nullptr;
  MarkerWorld() {
    // Captures this, so bus and car are filled in only when load() runs the builder, and a further
    // load would point them at new objects.
    build = [this](platform::Scene& s) {
      platform::GameObject* b = s.createObject("Bus");
      b->setTag("PlayerFollow");
      bus = b->addComponent<platform::BoxCollider>();
      platform::GameObject* c = s.createObject("Car");
      c->setTag("AICar");
      car = c->addComponent<platform::BoxCollider>();
    };
    load();
  }
  // Made after the load and used at once: A is set before the caller passes a collider, and no
  // frame runs in between.
  ChunkChanging* marker(int a) {
    auto* m = scene().createObject("Marker " + std::to_string(a))->addComponent<ChunkChanging>();
    m->A = a;
    return m;
  }
};

TEST(SectionMarkers, EachHalfOfTheRoadKeepsTheLastSectionPassed) {
  MarkerWorld w;
  // Section 19 is the last of the first half; 20 the first of the second.
  w.marker(19)->onTriggerEnter(*w.bus);
  // The default of -1 tells a missing key from a stored section 0.
  EXPECT_EQ(w.store.getInt("chunkInfo", -1), 19);
  EXPECT_FALSE(w.store.hasKey("chunkInfo2"));
  w.marker(20)->onTriggerEnter(*w.bus);
  EXPECT_EQ(w.store.getInt("chunkInfo2", -1), 20);
  EXPECT_EQ(w.store.getInt("chunkInfo", -1), 19) << "the first half keeps its last section";
  w.marker(0)->onTriggerEnter(*w.bus);
  EXPECT_EQ(w.store.getInt("chunkInfo", -1), 0) << "the last passed, not the furthest";
  EXPECT_EQ(w.store.getInt("chunkInfo2", -1), 20);
  w.marker(1234)->onTriggerEnter(*w.bus);
  EXPECT_EQ(w.store.getInt("chunkInfo2", -1), 1234);
}

// The car has the same kind of collider as the bus and differs in its tag, "AICar" instead of
// "PlayerFollow".
TEST(SectionMarkers, OnlyTheBusCounts) {
  MarkerWorld w;
  w.marker(5)->onTriggerEnter(*w.car);
  EXPECT_FALSE(w.store.hasKey("chunkInfo"));
  EXPECT_FALSE(w.store.hasKey("chunkInfo2"));
}

TEST(SectionMarkers, KeysByHalf) {
  for (auto [section, key] :
       {std::pair{0, "chunkInfo"}, {19, "chunkInfo"}, {20, "chunkInfo2"}, {21, "chunkInfo2"}}) {
    EXPECT_EQ(sectionKeyFor(section).name, key) << section;
  }
}

TEST(PersistentScenery, ASecondLoadKeepsTheFirstObjectAndRemovesTheNewOne) {
  ModesWorld w;
  w.build = [](platform::Scene& s) {
    s.createObject("EnvironmentSpawner")->addComponent<EnvironmentSpawner>();
  };
  w.load();
  EnvironmentSpawner* first = EnvironmentSpawner::Instance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->scene(), &w.engine.persistentScene());
  // The builder runs again and creates a second spawner. The two frames inside load() give that
  // copy time to remove itself before the checks.
  w.load();
  EXPECT_EQ(EnvironmentSpawner::Instance, first);
  EXPECT_EQ(w.scene().findAny("EnvironmentSpawner"), nullptr) << "the new copy removed itself";
  EXPECT_NE(w.engine.persistentScene().findAny("EnvironmentSpawner"), nullptr);
}

// The text is cut, not rounded: 15 m is 0.015 km and shows 0.01, and 999.9 m stays at 0.99 instead
// of reaching 1.00. Negative distances show as zero.
TEST(EndlessDistanceText, KilometresWithTheHundredthsCut) {
  for (auto [metres, text] : {std::pair{0.0f, "0.00 km"},
                              {9.9f, "0.00 km"},
                              {15.0f, "0.01 km"},
                              {999.9f, "0.99 km"},
                              {12345.0f, "12.34 km"},
                              {-5.0f, "0.00 km"}}) {
    EXPECT_EQ(EndlessDistance::kilometresText(metres), text) << metres;
  }
}

struct DistanceWorld : ModesWorld {
  platform::GameObject* bus = nullptr;
  EndlessDistance* run = nullptr;
  explicit DistanceWorld(int storedBest) {
    // Stored before the load so that the component can find it when it starts; a negative argument
    // leaves the key unset.
    if (storedBest >= 0) store.setInt("EndlessBestDistance", storedBest);
    build = [this](platform::Scene& s) {
      bus = s.createObject("Bus");
      // The run is measured from this z of 120, so moving to 300 gives 180 m.
      bus->transform().setPosition({6, 0, 120});
      run = s.createObject("EndlessDistance")->addComponent<EndlessDistance>();
      run->Player = bus->handle();
    };
    load();
  }
  void moveTo(float z) {
    bus->transform().setPosition({6, 0, z});
    frames(1);
  }
};

TEST(EndlessDistanceRun, CountsTheFurthestPointAndTheBestOnlyRises) {
  DistanceWorld w(/*storedBest=*/250);
  w.moveTo(300);
  EXPECT_FLOAT_EQ(w.run->distance_m(), 180);
  EXPECT_EQ(w.store.getInt("EndlessBestDistance"), 250) << "below the best: kept";
  w.moveTo(200);  // backing up adds nothing, and takes nothing away
  EXPECT_FLOAT_EQ(w.run->distance_m(), 180);
  w.moveTo(420.7f);
  EXPECT_FLOAT_EQ(w.run->distance_m(), 300.7f);
  // 420.7 - 120 is 300.7 m; the run keeps the fraction, the stored best drops it.
  EXPECT_EQ(w.store.getInt("EndlessBestDistance"), 300) << "whole metres";
  w.moveTo(100);
  EXPECT_EQ(w.store.getInt("EndlessBestDistance"), 300);
}

TEST(EndlessDistanceRun, AFirstRunStartsFromNoBest) {
  DistanceWorld w(-1);
  w.moveTo(125.5f);
  // 125.5 - 120 is 5.5 m, stored as 5.
  EXPECT_EQ(w.store.getInt("EndlessBestDistance", -1), 5);
}

}  // namespace
}  // namespace modes_test
