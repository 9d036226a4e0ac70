#pragma once
// The career routes as content (assets/routes.json): per route the level's time limit, ticket
// price, crash allowance and the ordered stops, each naming a bay of the city file.
//
// File format (JSON object; any object may carry a "_comment"):
//   boarding_figures  int >= 1: boarding figures the gameplay scene creates (shared by all routes)
//   waiting_spots     int >= 1: default number of waiting spots at a stop
//   routes            array of {name, LevelTime (s, >= 1), LevelReward (coins per passenger,
//                     >= 0), CollisionChances (>= 1), stops: [{bay, ToPick, ToDrop, isFuelStop,
//                     waiting_spots}]}; ToPick, ToDrop default 0, isFuelStop false,
//                     waiting_spots the file's default
// Checked on load, besides types, ranges and unknown fields (a route that breaks one of these
// would hang or misplace passengers in play):
//   - the boarding passengers of a route number at most boarding_figures;
//   - a stop's ToPick is at most its waiting spots;
//   - a stop's ToDrop is at most the riders still on board from earlier stops;
//   - a stop that is not a fuel stop has ToPick + ToDrop >= 1; a fuel stop has ToPick 0;
//   - a route has at least one stop.
// Faults throw world::ContentError "<file>: <entry>: <fault>", the entry naming the route and
// the stop, e.g. `routes[3] "Route 4": stops[1] "Old Mill"`.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CareerStopRecord {
  std::string bay;
  int ToPick = 0;
  int ToDrop = 0;
  bool isFuelStop = false;
  int waitingSpots = 0;  // resolved: the stop's own value or the file's default
};

struct CareerRouteRecord {
  std::string name;
  int LevelTime = 0;
  int LevelReward = 0;
  int CollisionChances = 0;
  std::vector<CareerStopRecord> stops;
  // Boarding passengers of the whole route (the fares it pays at most).
  int passengers() const;
};

struct CareerRouteFile {
  std::string file;  // as named by the loader, for messages
  int boardingFigures = 0;
  int waitingSpots = 0;
  std::vector<CareerRouteRecord> routes;
};

CareerRouteFile parseCareerRoutes(std::string_view jsonText, const std::string& fileName);
CareerRouteFile loadCareerRoutes(const std::filesystem::path& path);
// <asset directory>/routes.json (see Settings::assetDirectory).
std::filesystem::path careerRoutesPath();

// Checks that every stop names a bay for which bayExists answers true; throws ContentError
// naming the route and the stop otherwise.
void checkRouteBays(const CareerRouteFile& routes,
                    const std::function<bool(const std::string&)>& bayExists);
