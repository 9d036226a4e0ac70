// Career routes in the gameplay scene: the stops, figures and ticket system the scene wires, and
// the autopilot serving route 1 from the depot to the last stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/environment/road_network.h"
#include "game/passengers/career_routes.h"
#include "game/passengers/passenger_figures.h"
#include "game/state/zone_tags.h"
#include "game/play/bus_contacts.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "route_fixture.h"
#include "scenes/world/layers.h"

using route_test::RouteSetup;
using route_test::RouteWorld;

namespace {

// Read on the first call and kept until the program ends, so the tests share one copy and
// references into it stay valid. The path starts at the source directory and does not depend on
// where the test is run from.
const CareerRouteFile& routeFile() {
  static const CareerRouteFile file =
      loadCareerRoutes(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets" / "routes.json");
  return file;
}

// Loaded once like the route file; the tests use it to look up bays by name and to ask whether a
// point lies on the road.
const world::RoadNetwork& city() {
  static const world::RoadNetwork net =
      world::RoadNetwork::load(std::string(CITYBUS_SOURCE_DIR) + "/assets/world/city.json");
  return net;
}

// Distance in the x-z plane. Height is left out, so a stop set slightly above or below its bay
// still counts as on it: offsets of 3 in x and 4 in z give 5 whatever y is.
float groundDistance(const platform::Vec3& a, const platform::Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

// Route 3 is the one started, yet the scene holds the stops of each route in the file, so the loop
// can check them all in one world. The expected figures come from the same file the scene is
// compared with, so editing a route's numbers needs no change here.
TEST(CareerRouteScene, EveryRouteHoldsItsStopsInOrderAtTheirBaysWithZonesAndWaitingSpots) {
  RouteWorld w(RouteSetup{.route = 3, .autopilot = false});
  MyPassengerSystem* system = w.passengers();
  ASSERT_NE(system, nullptr);
  const CareerRouteFile& file = routeFile();
  // Fatal on a mismatch, because the loop below indexes LevelsData with the positions of the
  // file's routes.
  ASSERT_EQ(system->LevelsData.size(), file.routes.size());
  EXPECT_EQ(system->Passengers.size(), static_cast<std::size_t>(file.boardingFigures));
  EXPECT_EQ(system->DropPassengers.size(), system->Passengers.size());

  for (std::size_t i = 0; i < file.routes.size(); ++i) {
    SCOPED_TRACE(file.routes[i].name);
    const CareerRouteRecord& route = file.routes[i];
    const MyPassengerSystem::Levels& level = system->LevelsData[i];
    EXPECT_EQ(level.LevelTime, route.LevelTime);
    EXPECT_EQ(level.LevelReward, route.LevelReward);
    EXPECT_EQ(level.CollisionChances, route.CollisionChances);
    ASSERT_EQ(level.busStops.size(), route.stops.size());
    // Level objects are numbered from 1 while the lists start at 0, so the route at index 0
    // belongs to "Level 1".
    platform::GameObject* levelObject = w.object("Level " + std::to_string(i + 1));
    ASSERT_NE(levelObject, nullptr);
    for (std::size_t k = 0; k < route.stops.size(); ++k) {
      SCOPED_TRACE(route.stops[k].bay);
      BusStop* stop = level.busStops[k].get();
      ASSERT_NE(stop, nullptr);
      const world::Bay* bay = city().findBay(route.stops[k].bay);
      ASSERT_NE(bay, nullptr);
      EXPECT_EQ(stop->transform().parent(), &levelObject->transform());
      EXPECT_EQ(stop->ToPick, route.stops[k].ToPick);
      EXPECT_EQ(stop->ToDrop, route.stops[k].ToDrop);
      EXPECT_LT(groundDistance(stop->transform().position(), bay->centre), 0.01f);
      // Hidden until the passenger system makes it current (a second into the level).
      EXPECT_FALSE(stop->gameObject().activeSelf());

      // The zone covers the bay, in the layer the ground ignores.
      platform::GameObject* zone =
          stop->transform().find("Zone") ? &stop->transform().find("Zone")->gameObject() : nullptr;
      ASSERT_NE(zone, nullptr);
      EXPECT_TRUE(zone->compareTag(zone_tags::BusStation));
      EXPECT_EQ(zone->layer(), scenes::layers::kZones);
      auto* box = zone->getComponent<platform::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger());
      EXPECT_GE(box->size().z, 12.0f) << "a bus must fit inside";

      // Waiting spots: enough for the boarders, off the asphalt, beside the bay, facing it.
      ASSERT_GE(stop->Positons.size(), static_cast<std::size_t>(stop->ToPick));
      for (const auto& h : stop->Positons) {
        platform::GameObject* spot = h.get();
        ASSERT_NE(spot, nullptr);
        const platform::Vec3 p = spot->transform().position();
        EXPECT_FALSE(city().isOnRoad(p)) << "spot at " << p.x << ", " << p.z;
        EXPECT_LT(groundDistance(p, bay->centre), 6.0f);
        // The height difference is set to zero before normalising, so the direction is purely
        // horizontal.
        const platform::Vec3 toBay =
            glm::normalize(platform::Vec3(bay->centre.x - p.x, 0, bay->centre.z - p.z));
        // A dot product above 0.3 allows about 72 degrees off the bay's centre. The limit is loose
        // because a spot near the end of a bay may look straight at the road and not at the middle
        // of the bay.
        EXPECT_GT(glm::dot(spot->transform().forward(), toBay), 0.3f) << "faces the road";
      }
    }
  }
}

// Autopilot is off, so the bus is examined as the level set it up, before any passenger has used
// the paths.
TEST(CareerRouteScene, TheLevelsBusCarriesContactsAndPathsThatTakeLongerThanTheHookDelay) {
  RouteWorld w(RouteSetup{.route = 1, .autopilot = false});
  SimpleCarController* bus = w.bus();
  ASSERT_NE(bus, nullptr);
  auto* contacts = bus->gameObject().getComponent<BusContacts>();
  ASSERT_NE(contacts, nullptr);
  EXPECT_EQ(contacts->car.get(), bus);
  ASSERT_FALSE(bus->WaypointsForPassengers.empty());
  for (const auto& h : bus->WaypointsForPassengers) {
    std::vector<platform::Transform*> points = passengerPathWaypoints(h.get());
    // One point would give a path of no length, so two are needed before the walking time means
    // anything.
    ASSERT_GE(points.size(), 2u);
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      length += glm::distance(points[i - 1]->position(), points[i]->position());
    }
    // The alighting figure's arrival is hooked 1.2 s after it starts walking.
    EXPECT_GT(length / kPassengerWalkSpeed_mps, 1.5f);
    // From the kerb side into the bus: the last waypoint is inside the body.
    const platform::Vec3 seat = bus->transform().inverseTransformPoint(points.back()->position());
    EXPECT_LT(std::fabs(seat.x), 1.25f);
  }
  ASSERT_NE(w.tickets(), nullptr);
  // Together the three checks demand perfect > good > average > 0, so a better stop pays more and
  // even the poorest grade pays something.
  EXPECT_GT(w.tickets()->PerfectParkingReward, w.tickets()->GoodParkingReward);
  EXPECT_GT(w.tickets()->GoodParkingReward, w.tickets()->AverageParkingReward);
  EXPECT_GT(w.tickets()->AverageParkingReward, 0);
  // Layers 8 and 12 never meet: the zones lie in the road surface.
  EXPECT_TRUE(w.physics->getIgnoreLayerCollision(scenes::layers::kGround, scenes::layers::kZones));
}

// Run in two stages, since the state at the first stop, with doors open and the bus held, is gone
// by the time the level is over.
TEST(CareerRouteDrive, AutopilotServesRouteOneAndTheLevelPaysFaresAndStopBonuses) {
  RouteWorld w(RouteSetup{.route = 1});
  ASSERT_NE(w.passengers(), nullptr);
  // Taken before the bus moves off, so the distance below is measured to the first stop whichever
  // stop is current by then.
  BusStop* first = w.passengers()->currentStop();
  ASSERT_NE(first, nullptr);

  // At the first stop the bus stands with its doors open while the waiting people walk in.
  ASSERT_TRUE(w.runUntil([&] { return w.passengers()->NoOfPassReached > 0 || w.over(); }, 90));
  auto* body = w.bus()->r_body.get();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic()) << "doors open hold the bus";
  EXPECT_LT(groundDistance(w.bus()->transform().position(), first->transform().position()), 2.5f);
  // The sum of the three counts is 1: one stop has been graded once, and the test does not care
  // which grade it got.
  EXPECT_EQ(w.tickets()->PerfectCount + w.tickets()->GoodCount + w.tickets()->AverageCount, 1);

  ASSERT_TRUE(w.runUntil([&] { return w.over(); }, 120));
  EXPECT_EQ(w.result(), "complete");
  PassengerTicketSystem* t = w.tickets();
  EXPECT_EQ(w.passengers()->stopCompleted(), 2);
  EXPECT_EQ(t->TotalPassangerInTrip, 3);
  // Three passengers at 20 coins each make 60.
  EXPECT_EQ(t->TotalEarnedCoins, 3 * 20);
  EXPECT_GT(t->TotalEarnedCoinsByParking, 0);
  // The stored coins must grow from 500 by both earnings: with 60 from fares and, say, 30 from
  // parking, they would read 590.
  EXPECT_EQ(w.prefs.getInt("Coins"), 500 + t->TotalEarnedCoins + t->TotalEarnedCoinsByParking);
  // Finishing route 1 has to open route 2.
  EXPECT_EQ(w.prefs.getInt("LevelsUnlocked_s"), 2);
}
