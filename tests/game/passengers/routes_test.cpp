// The career routes file: refusing routes that would hang or misplace passengers, and the
// shipped file against the city it drives through.

#include <gtest/gtest.h>

#include <string>

#include "game/environment/content_error.h"
#include "game/environment/road_network.h"
#include "game/passengers/career_routes.h"

namespace {

// A given head replaces both default fields, not just one. Passing only "waiting_spots" therefore
// yields a file without "boarding_figures", which one of the refusal cases relies on.
std::string file(const std::string& routes, const std::string& head = "") {
  return "{" + (head.empty() ? std::string(R"("boarding_figures": 6, "waiting_spots": 3)") : head) +
         R"(, "routes": [)" + routes + "]}";
}
// The stops are JSON objects already joined by commas. An empty string gives an empty list, which
// is still valid JSON and so reaches the route checks.
std::string route(const std::string& stops, const std::string& name = "Loop") {
  return R"({"name": ")" + name +
         R"(", "LevelTime": 200, "LevelReward": 20, "CollisionChances": 5, "stops": [)" + stops +
         "]}";
}

// Turns the outcome into text that can be compared. A file that is wrongly accepted returns
// "(accepted)" and fails as a plain mismatch, while an exception of another type passes through
// and fails the test.
std::string refusal(const std::string& json) {
  try {
    parseCareerRoutes(json, "routes.json");
  } catch (const world::ContentError& e) {
    return e.what();
  }
  return "(accepted)";
}

}  // namespace

TEST(CareerRoutesFile, AGoodFileReadsWithDefaults) {
  // Riders on board run 3, 3, 2, 0 over the four stops, so the route is valid throughout. The
  // "_comment" key is let through, although a misspelt field such as "ToPik" is refused in the
  // next test.
  CareerRouteFile f =
      parseCareerRoutes(file(route(R"({"bay": "A", "ToPick": 3, "_comment": "first"},
                   {"bay": "Pumps", "isFuelStop": true},
                   {"bay": "B", "ToPick": 1, "ToDrop": 2, "waiting_spots": 1},
                   {"bay": "C", "ToDrop": 2})")),
                        "routes.json");
  ASSERT_EQ(f.routes.size(), 1u);
  const CareerRouteRecord& r = f.routes[0];
  EXPECT_EQ(r.name, "Loop");
  EXPECT_EQ(r.LevelTime, 200);
  EXPECT_EQ(r.LevelReward, 20);
  EXPECT_EQ(r.CollisionChances, 5);
  ASSERT_EQ(r.stops.size(), 4u);
  EXPECT_EQ(r.stops[0].waitingSpots, 3) << "the file's default";
  EXPECT_EQ(r.stops[2].waitingSpots, 1);
  EXPECT_TRUE(r.stops[1].isFuelStop);
  // A count left out of the file reads as 0, which is what a fuel stop needs.
  EXPECT_EQ(r.stops[1].ToPick, 0);
  // Counts boardings only, 3 at A and 1 at B. The four who get off are not added.
  EXPECT_EQ(r.passengers(), 4);
}

TEST(CareerRoutesFile, RoutesThatBreakAnInvariantAreRefusedNamingRouteAndStop) {
  // The message is the expected start of the refusal and names the route and stop by index and
  // name. In the first case each stop keeps within its 3 spots, but the boardings add up to 3 + 3
  // + 1 = 7 against 6 figures, so the third stop is blamed. The case with no crash allowance also
  // has no stops, and expects the missing field to be reported first.
  struct Case {
    const char* what;
    std::string json;
    std::string message;
  } cases[] = {
      {"more boarding than figures",
       file(route(R"({"bay": "A", "ToPick": 3}, {"bay": "B", "ToPick": 3},
                    {"bay": "C", "ToPick": 1}, {"bay": "D", "ToDrop": 7})")),
       R"(routes.json: routes[0] "Loop": stops[2] "C": boarding passengers reach 7, more than the 6 boarding figures)"},
      {"more boarding than waiting spots", file(route(R"({"bay": "A", "ToPick": 4})")),
       R"(routes.json: routes[0] "Loop": stops[0] "A": ToPick 4 is more than its 3 waiting spots)"},
      {"dropping riders not on board",
       file(route(R"({"bay": "A", "ToPick": 2}, {"bay": "B", "ToDrop": 3})")),
       R"(routes.json: routes[0] "Loop": stops[1] "B": ToDrop 3 is more than the 2 riders on board)"},
      {"dropping riders who already left",
       file(route(R"({"bay": "A", "ToPick": 2}, {"bay": "B", "ToDrop": 2},
                    {"bay": "C", "ToDrop": 1})")),
       R"(routes.json: routes[0] "Loop": stops[2] "C": ToDrop 1 is more than the 0 riders on board)"},
      {"a stop nobody uses", file(route(R"({"bay": "A", "ToPick": 1}, {"bay": "B"})")),
       R"(routes.json: routes[0] "Loop": stops[1] "B": nobody boards or leaves (ToPick + ToDrop is 0): the stop would never complete)"},
      {"a fuel stop that places passengers",
       file(route(
           R"({"bay": "A", "ToPick": 1}, {"bay": "Pumps", "isFuelStop": true, "ToPick": 1})")),
       R"(routes.json: routes[0] "Loop": stops[1] "Pumps": a fuel stop places nobody, but ToPick is 1)"},
      {"a route without stops", file(route("")),
       R"(routes.json: routes[0] "Loop": has no stops: the level could never finish)"},
      {"the second route is the bad one",
       file(route(R"({"bay": "A", "ToPick": 1}, {"bay": "B", "ToDrop": 1})") + "," +
            route(R"({"bay": "A", "ToDrop": 1})", "Harbour")),
       R"(routes.json: routes[1] "Harbour": stops[0] "A": ToDrop 1 is more than the 0 riders on board)"},
      {"a negative count", file(route(R"({"bay": "A", "ToPick": -1})")),
       R"(routes.json: routes[0] "Loop": stops[0] "A": "ToPick" is -1, outside 0..1000000)"},
      {"an unknown field", file(route(R"({"bay": "A", "ToPik": 1})")),
       R"(routes.json: routes[0] "Loop": stops[0] "A": unknown field "ToPik")"},
      {"a stop with no bay", file(route(R"({"ToPick": 1})")),
       R"(routes.json: routes[0] "Loop": stops[0]: "bay" is missing)"},
      {"a time limit of zero",
       file(R"({"name": "Loop", "LevelTime": 0, "LevelReward": 1, "CollisionChances": 1,
               "stops": [{"bay": "A", "ToPick": 1}]})"),
       R"(routes.json: routes[0] "Loop": "LevelTime" is 0, outside 1..1000000)"},
      {"no crash allowance",
       file(R"({"name": "Loop", "LevelTime": 60, "LevelReward": 1, "stops": []})"),
       R"(routes.json: routes[0] "Loop": "CollisionChances" is missing)"},
      {"two routes of one name",
       file(route(R"({"bay": "A", "ToPick": 1})") + "," + route(R"({"bay": "A", "ToPick": 1})")),
       R"(routes.json: routes[1] "Loop": a second route named "Loop")"},
      {"no figure count", file(route(R"({"bay": "A", "ToPick": 1})"), R"("waiting_spots": 3)"),
       R"(routes.json: (file): "boarding_figures" is missing)"},
      {"not JSON", "{\"routes\": [", "routes.json: (file): not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string got = refusal(c.json);
    // Only the start is compared, so the text may go on after it, as with a JSON error that adds
    // its own detail. A refusal shorter than expected still fails, because substr then returns it
    // whole.
    EXPECT_EQ(got.substr(0, c.message.size()), c.message) << c.what;
  }
}

TEST(CareerRoutesFile, MissingFileIsNamed) {
  try {
    loadCareerRoutes("/nonexistent/routes.json");
    // Reached only when nothing was thrown. Without it, a loader that quietly accepted a missing
    // file would pass the test.
    FAIL() << "accepted";
  } catch (const world::ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/routes.json: (file): cannot be read");
  }
}

TEST(CareerRoutesFile, BayCheckNamesTheRouteAndTheStop) {
  // Parsing succeeds although "Nowhere" is no real bay, because the parser knows nothing of the
  // city. Bay names are checked in a separate step that takes the lookup as a function, so a
  // lambda can stand in for a city here.
  CareerRouteFile f = parseCareerRoutes(
      file(route(R"({"bay": "A", "ToPick": 1}, {"bay": "Nowhere", "ToDrop": 1})")), "routes.json");
  EXPECT_NO_THROW(checkRouteBays(f, [](const std::string&) { return true; }));
  try {
    // Only "A" exists for this lookup, so the first stop passes and the error must name stops[1].
    checkRouteBays(f, [](const std::string& bay) { return bay == "A"; });
    FAIL() << "accepted";
  } catch (const world::ContentError& e) {
    EXPECT_EQ(std::string(e.what()),
              R"(routes.json: routes[0] "Loop": stops[1] "Nowhere": names no bay of the city)");
  }
}

// The shipped routes, driven through the shipped city.
class ShippedRoutes : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so both files are read a single time. The tests
  // share the two objects and must leave them unchanged, or the outcome would depend on test
  // order.
  static void SetUpTestSuite() {
    const std::string root = CITYBUS_SOURCE_DIR;
    routes_ = new CareerRouteFile(loadCareerRoutes(root + "/assets/routes.json"));
    city_ = new world::RoadNetwork(world::RoadNetwork::load(root + "/assets/world/city.json"));
  }
  // The suite owns both objects through raw pointers, and they are freed here after its last test.
  static void TearDownTestSuite() {
    delete routes_;
    delete city_;
  }
  static CareerRouteFile* routes_;
  static world::RoadNetwork* city_;
};
CareerRouteFile* ShippedRoutes::routes_ = nullptr;
world::RoadNetwork* ShippedRoutes::city_ = nullptr;

TEST_F(ShippedRoutes, FifteenRoutesGrowingFromAFewStopsToEightOrMore) {
  // Ends the test on a wrong count, before front() and back() are called on a list that might be
  // empty.
  ASSERT_EQ(routes_->routes.size(), 15u);
  EXPECT_LE(routes_->routes.front().stops.size(), 3u);
  EXPECT_GE(routes_->routes.front().stops.size(), 2u);
  EXPECT_GE(routes_->routes.back().stops.size(), 8u);
  // Compares each route with the one before it, so it starts at 1. Equal stop counts are allowed,
  // but a later route may not have fewer.
  for (std::size_t i = 1; i < routes_->routes.size(); ++i) {
    EXPECT_GE(routes_->routes[i].stops.size(), routes_->routes[i - 1].stops.size())
        << routes_->routes[i].name;
  }
}

TEST_F(ShippedRoutes, EveryStopNamesABayAndEveryRouteSetsEveryRiderDown) {
  EXPECT_NO_THROW(checkRouteBays(
      *routes_, [&](const std::string& bay) { return city_->findBay(bay) != nullptr; }));
  for (const auto& r : routes_->routes) {
    // The sum of boardings less departures must come back to 0: +3, 0, -3 passes, while +3, -2
    // leaves one rider aboard. The parser already refuses a stop that drops more than are on
    // board, so only the final total matters here.
    int onBoard = 0;
    for (const auto& s : r.stops) onBoard += s.ToPick - s.ToDrop;
    EXPECT_EQ(onBoard, 0) << r.name << " ends with riders on board";
  }
}

// The limits come from the autopilot's runs in the city's traffic (scripts/route-times), where
// a careful driver averages well under the traffic's own 30 km/h: queues behind slow cars,
// giving way at junctions, 20 s or so at each stop. They must stay within sense: a driver with
// the streets to himself at 35 km/h has time in hand, and no route allows as slow as 8 km/h.
TEST_F(ShippedRoutes, TimeLimitsSuitACarefulDriver) {
  for (const auto& r : routes_->routes) {
    // The first leg starts at the depot. After that, each leg starts from the centre and heading
    // of the bay just reached, so the legs join into one continuous drive.
    glm::vec3 from = city_->depotStart().position;
    float heading = city_->depotStart().headingDeg;
    float length = 0;
    for (const auto& s : r.stops) {
      const world::Bay* bay = city_->findBay(s.bay);
      ASSERT_NE(bay, nullptr) << r.name << ": " << s.bay;
      // The heading is passed along with the position because the way the bus faces affects which
      // route it can take out of a bay.
      auto leg = city_->planRouteToBay(from, heading, bay->id);
      ASSERT_TRUE(leg.has_value()) << r.name << ": no way to " << s.bay;
      length += leg->length_m;
      from = bay->centre;
      heading = bay->headingDeg;
    }
    const float stops_s = 20.0f * static_cast<float>(r.stops.size());
    // Dividing by 3.6 turns km/h into m/s. A route of 3500 m with 3 stops takes 360 + 60 = 420 s
    // at 35 km/h and 1575 + 60 = 1635 s at 8 km/h, so its limit would have to lie between those
    // two, ends included.
    const float hurried = length / (35 / 3.6f) + stops_s;
    const float careful = length / (8 / 3.6f) + stops_s;
    // The length is printed on failure, because a changed city map can break this bound as easily
    // as a changed time limit.
    EXPECT_GE(static_cast<float>(r.LevelTime), hurried) << r.name << " " << length << " m";
    EXPECT_LE(static_cast<float>(r.LevelTime), careful) << r.name << " " << length << " m";
  }
}
