// Ten minutes of simulated traffic on the small city, a few seeds: the player jumps between
// spawn zones, each jump releases a burst, cars hand themselves back at dead ends, far from the
// player or twice in a frame, and after every frame the pool's free-car queue must still name
// every hidden car once and no shown one.

#include <gtest/gtest.h>

#include "city_fixture.h"
#include "game/traffic/traffic_graph_builder.h"
#include "traffic_fixture.h"

using platform::Vec3;

namespace {

struct SoakStats {
  int bursts = 0, released = 0, handBacks = 0, doubleHandBacks = 0, offRoad = 0, shownMax = 0;
};

SoakStats soak(std::uint64_t seed, double seconds) {
  platform::EngineConfig config;
  config.seed = seed;
  config.fixedDeltaTime = 0.04f;  // coarser than the game's, to keep ten minutes quick
  traffic_test::TrafficWorld w(config);
  const world::RoadNetwork network = traffic_test::trafficCity();
  TrafficGraph graph = buildTrafficGraph(w.scene(), network);
  platform::Random dice(seed * 7919);

  // The player: a static block the sensors brake for, moved from zone to zone.
  auto* bus = w.block({0, 1.5f, 0}, {2.5f, 2.6f, 11}, "PlayerFollow");
  auto* pool = w.pool({}, 24, trafficCarTemplates());
  pool->Player = bus->handle();
  pool->PickDrop_TrafficSpawns = graph.spawnPoints;
  bus->transform().setPosition(graph.zones[0].get()->transform().position() + Vec3(0, 1.5f, 0));
  pool->LatStart(1);

  SoakStats stats;
  const double frame = 0.08;
  const int frames = static_cast<int>(seconds / frame);
  std::size_t queued = pool->AvailableCars.size();
  for (int f = 0; f < frames; ++f) {
    if (f % 150 == 0) {  // every 12 s: the bus reaches another zone, either way round
      const auto& zone =
          graph
              .zones[static_cast<std::size_t>(dice.range(0, static_cast<int>(graph.zones.size())))];
      const Vec3 facing = zone.get()->transform().forward() * (dice.value() < 0.5f ? 1.0f : -1.0f);
      bus->transform().setPositionAndRotation(zone.get()->transform().position() + Vec3(0, 1.5f, 0),
                                              platform::math::lookRotation(facing));
      stats.released += releaseSpawnBurst(*zone.get(), facing);
      ++stats.bursts;
    }
    if (f % 37 == 0) {  // now and then a car is handed back twice in one frame
      auto& h = pool->CarsInPool[static_cast<std::size_t>(dice.range(0, 24))];
      if (h.get()->activeSelf()) {
        auto* d = h.get()->getComponent<Vehicle_TrafficHandler>();
        d->DisableThisCar();
        d->DisableThisCar();
        ++stats.doubleHandBacks;
      }
    }
    w.frames(1, frame);
    const std::string fault = pool->checkInvariant();
    EXPECT_EQ(fault, "") << "seed " << seed << " frame " << f;
    if (!fault.empty()) break;
    if (pool->AvailableCars.size() > queued) stats.handBacks += 1;
    queued = pool->AvailableCars.size();
    int shown = 0;
    for (auto& h : pool->CarsInPool) {
      if (!h.get()->activeSelf()) continue;
      ++shown;
      if (!network.isOnRoad(h.get()->transform().position())) ++stats.offRoad;
    }
    stats.shownMax = std::max(stats.shownMax, shown);
  }
  return stats;
}

TEST(TrafficSoak, PoolInvariantHoldsThroughTenMinutes) {
  for (std::uint64_t seed : {3u, 11u, 29u}) {
    const SoakStats s = soak(seed, 600);
    // The run exercised what it should: bursts that released cars and hand-backs of every kind.
    EXPECT_GT(s.released, 20) << seed;
    EXPECT_GT(s.handBacks, 20) << seed;
    EXPECT_GT(s.doubleHandBacks, 5) << seed;
    EXPECT_GT(s.shownMax, 3) << seed;
    RecordProperty("offRoadCarFrames_seed" + std::to_string(seed), s.offRoad);
  }
}

}  // namespace
