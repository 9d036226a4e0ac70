#pragma once
// The city file as written by hand (assets/world/city.json), read into plain records. Nothing
// here is derived: names still refer to names. road_network.h turns a layout into geometry.
//
// File format (metres, degrees, km/h; any object may carry a "_comment"):
//   road        lane_width_m, kerb_width_m, pavement_width_m, junction_margin_m (how far lanes
//               stop short of a crossing street's asphalt, room for the turn curves),
//               lot_setback_m (verge between pavement and building lot), curve_step_m
//               (spacing of curve points), speed_kmh (default limit), turn_speed_kmh,
//               traffic_kmh (the pace traffic cars keep on a city street, at most its limit),
//               snow_grip (tyre grip in snow as a fraction of dry asphalt's, above 0 up to 1)
//   grid        columns: streets running north (+Z) at a fixed "x"; rows: streets running
//               east (+X) at a fixed "z". Each: name, x|z, lanes (1 or 2 each way),
//               optional speed_kmh and traffic_kmh, from/to (the first and last crossing street it
//               reaches; default: the whole grid), extend_before_m/extend_after_m (a stub running
//               on past its first/last crossing to the map edge, where it may end)
//   highway     name, lanes, speed_kmh, traffic_kmh (default 90, at most the limit), start {column,
//   row} (a grid junction), heading_deg,
//               path: pieces [{straight_m} | {turn_deg, radius_m}] (positive turn_deg turns
//               right); its far end is a map edge
//   bay_defaults length_m, width_m, set_in ("pavement" or "kerb_lane")
//   bays        name plus a place on a street (below); optional length_m, width_m, set_in.
//               Bays sit on the right of the direction of travel
//   starts      depot (career start, shared by every route), highway (free drive), free_run
//               (challenge): places on a street, with "lane" (0 = next to the centre line)
//   career_routes  [{name, stops: [bay names in driving order]}]
// A place on a street is {street, from, toward, at_m}: at_m metres from the junction with
// "from" in the direction of "toward" (both crossing streets), or {street, direction, at_m}:
// at_m metres from the street's own start, direction "forward" (north, east, away from the
// city) or "backward".

#include <string>
#include <string_view>
#include <vector>

namespace world {

struct RoadStyle {
  float laneWidth_m = 3.5f;
  float kerbWidth_m = 0.3f;
  float pavementWidth_m = 3.0f;
  float junctionMargin_m = 2.0f;
  float lotSetback_m = 1.0f;  // verge between the pavement and a building lot
  float curveStep_m = 1.0f;
  float speed_kmh = 50.0f;
  float turnSpeed_kmh = 25.0f;  // speed limit on turning curves through junctions
  float traffic_kmh = 50.0f;    // traffic cars' pace on a city street (capped by its limit)
  float snowGrip = 0.7f;        // tyre grip on snowy streets, a fraction of dry asphalt's
};

enum class StreetAxis { Column, Row };

struct GridStreetSpec {
  std::string entry;  // where it sits in the file, for messages
  std::string name;
  StreetAxis axis = StreetAxis::Column;
  float coord = 0;  // x for a column, z for a row
  int lanes = 1;
  float speed_kmh = 50;
  float traffic_kmh = 50;  // at most speed_kmh
  std::string from, to;    // empty: the first / last crossing street
  float extendBefore_m = 0, extendAfter_m = 0;
};

struct HighwayPiece {
  float straight_m = 0;  // a straight piece when turnDeg == 0
  float turnDeg = 0;
  float radius_m = 0;
};

struct HighwaySpec {
  bool present = false;
  std::string entry = "highway";
  std::string name;
  int lanes = 2;
  float speed_kmh = 90;
  float traffic_kmh = 90;  // at most speed_kmh
  std::string column, row;
  float headingDeg = 90;
  std::vector<HighwayPiece> path;
};

struct PlaceSpec {
  std::string entry;
  std::string street;
  std::string from, toward;  // both set, or both empty and `forward` used
  bool forward = true;
  float at_m = 0;
  int lane = 0;
};

enum class BayPlacement { Pavement, KerbLane };

struct BaySpec {
  std::string entry;
  std::string name;
  PlaceSpec place;
  float length_m = 16;
  float width_m = 3.5f;
  BayPlacement placement = BayPlacement::Pavement;
};

struct CareerRouteSpec {
  std::string entry;
  std::string name;
  std::vector<std::string> stops;
};

struct CityLayout {
  std::string file;  // as named by the loader, for messages
  RoadStyle style;
  std::vector<GridStreetSpec> columns, rows;
  HighwaySpec highway;
  std::vector<BaySpec> bays;
  PlaceSpec depot, highwayStart, freeRun;
  std::vector<CareerRouteSpec> careerRoutes;
};

// Reads and checks the shape of the file: types, required fields, ranges, duplicate names.
// Throws ContentError("<file>: <entry>: <fault>"). `fileName` is only used in messages.
CityLayout parseCityLayout(std::string_view jsonText, const std::string& fileName);
CityLayout loadCityLayout(const std::string& path);

}  // namespace world
