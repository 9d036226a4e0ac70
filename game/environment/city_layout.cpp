/*
 * Turns a city's JSON text into a CityLayout, stopping at the first fault with a ContentError that
 * names the file and the entry. loadCityLayout() reads the file and hands its text to
 * parseCityLayout(), which wraps each JSON object in an Entry and passes it to the reader for that
 * section. Sections are read in order of need: the road style before the streets that default to
 * it, and the bays before the routes that stop at them. Route stops are looked up among the bays
 * here; street names used as references are stored as written.
 */
#include "game/environment/city_layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/environment/content_error.h"

namespace world {
namespace {

using nlohmann::json;

// The limit itself is refused: 99999 passes, 100000 and -100000 do not.
constexpr double kLargest = 1e5;

// Reads one object of the file, naming the entry in every complaint.
class Entry {
 public:
  // The file name and the JSON value are held by reference, so both must outlive the Entry; the
  // entry's name is its own copy. The object check here lets the other methods look up keys
  // without testing the type again.
  Entry(const std::string& file, std::string name, const json& value)
      : file_(file), name_(std::move(name)), value_(value) {
    if (!value_.is_object()) fail("must be an object");
  }

  // Does not return, so callers need no path of their own after a failed check. A message reads
  // like: city.json: bays[2] "Museum": missing field "street".
  [[noreturn]] void fail(const std::string& fault) const {
    throw ContentError(file_ + ": " + name_ + ": " + fault);
  }
  const std::string& name() const { return name_; }
  // A field written as null counts as absent: it takes the fallback where there is one and is
  // reported as missing where it is required.
  bool has(const char* key) const { return value_.contains(key) && !value_.at(key).is_null(); }
  // Call has() first: for an absent key, at() throws the JSON library's own exception, which does
  // not name the entry.
  const json& raw(const char* key) const { return value_.at(key); }

  // Refuses fields this entry does not know: a misspelt optional field would otherwise be
  // ignored without a word. Fields starting with "_" are comments.
  void allow(std::initializer_list<const char*> keys) const {
    for (const auto& [key, v] : value_.items()) {
      if (key.empty() || key[0] == '_') continue;
      bool known = false;
      for (const char* k : keys) known |= key == k;
      if (!known) fail("unknown field \"" + key + "\"");
    }
  }

  std::string text(const char* key) const {
    if (!has(key)) fail(std::string("missing field \"") + key + "\"");
    const json& v = value_.at(key);
    if (!v.is_string()) fail(std::string("\"") + key + "\" must be a string");
    std::string s = v.get<std::string>();
    if (s.empty()) fail(std::string("\"") + key + "\" must not be empty");
    return s;
  }
  // The fallback stands in for an absent field only; one that is present but empty or not a string
  // still fails. The fallback itself is not checked, so a caller may pass "" to mean "not given".
  std::string text(const char* key, const std::string& fallback) const {
    return has(key) ? text(key) : fallback;
  }

  float number(const char* key) const {
    if (!has(key)) fail(std::string("missing field \"") + key + "\"");
    const json& v = value_.at(key);
    if (!v.is_number()) fail(std::string("\"") + key + "\" must be a number");
    const double d = v.get<double>();
    // Nothing in a city is 100 km or more (or 100000 km/h, degrees, ...): such a number is a
    // typo, and would overflow the float geometry is kept in.
    if (!std::isfinite(d) || std::abs(d) >= kLargest) {
      std::ostringstream s;
      s << "\"" << key << "\" is out of range (got " << d << ")";
      fail(s.str());
    }
    return static_cast<float>(d);
  }
  float number(const char* key, float fallback) const { return has(key) ? number(key) : fallback; }

  // A number that must be > 0 (or >= 0 when zero is allowed).
  float positive(const char* key, float fallback, bool zeroAllowed = false) const {
    // The fallback goes through the same test, so a caller's default must satisfy it too. The test
    // sees the float: a value such as 1e-60 has become 0 by now and is refused unless zero is
    // allowed.
    const float v = number(key, fallback);
    if (v < 0 || (!zeroAllowed && v == 0)) {
      std::ostringstream s;
      s << "\"" << key << "\" must be " << (zeroAllowed ? "zero or more" : "positive") << " (got "
        << v << ")";
      fail(s.str());
    }
    return v;
  }
  // The required form: the 0 handed on is never used, because the field is known to be present by
  // then.
  float positive(const char* key) const {
    if (!has(key)) fail(std::string("missing field \"") + key + "\"");
    return positive(key, 0.0f);
  }

  int laneCount(const char* key) const {
    if (!has(key)) fail(std::string("missing field \"") + key + "\"");
    const json& v = value_.at(key);
    // The integer test looks at how the number is written, so 2.0 is refused though 2 is accepted.
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 2) {
      fail(std::string("\"") + key + "\" must be 1 or 2 lanes each way (got " + v.dump() + ")");
    }
    return v.get<int>();
  }

  const json& array(const char* key, bool required) const {
    // Static, because the caller gets a reference that must stay valid after the return.
    static const json kEmpty = json::array();
    if (!has(key)) {
      if (required) fail(std::string("missing field \"") + key + "\"");
      return kEmpty;
    }
    const json& v = value_.at(key);
    if (!v.is_array()) fail(std::string("\"") + key + "\" must be a list");
    return v;
  }

 private:
  const std::string& file_;
  std::string name_;
  const json& value_;
};

// Builds the label used in error messages, such as bays[2] "Museum", with the index counted from
// 0. It runs before the item is wrapped in an Entry, so it has to cope with an item that is not an
// object or has no usable name; such an item gets the index alone.
std::string itemName(const std::string& list, size_t index, const json& item) {
  std::string n = list + "[" + std::to_string(index) + "]";
  if (item.is_object() && item.contains("name") && item.at("name").is_string()) {
    n += " \"" + item.at("name").get<std::string>() + "\"";
  }
  return n;
}

RoadStyle readStyle(const Entry& e) {
  e.allow({"lane_width_m", "kerb_width_m", "pavement_width_m", "junction_margin_m", "lot_setback_m",
           "curve_step_m", "speed_kmh", "turn_speed_kmh", "traffic_kmh", "snow_grip"});
  // The defaults are RoadStyle's own initial values: each field is passed as its own fallback and
  // so keeps its value when the file leaves it out.
  RoadStyle s;
  s.laneWidth_m = e.positive("lane_width_m", s.laneWidth_m);
  s.kerbWidth_m = e.positive("kerb_width_m", s.kerbWidth_m, true);
  s.pavementWidth_m = e.positive("pavement_width_m", s.pavementWidth_m);
  s.junctionMargin_m = e.positive("junction_margin_m", s.junctionMargin_m, true);
  s.lotSetback_m = e.positive("lot_setback_m", s.lotSetback_m, true);
  s.curveStep_m = e.positive("curve_step_m", s.curveStep_m);
  s.speed_kmh = e.positive("speed_kmh", s.speed_kmh);
  s.turnSpeed_kmh = e.positive("turn_speed_kmh", s.turnSpeed_kmh);
  s.traffic_kmh = e.positive("traffic_kmh", s.traffic_kmh);
  s.snowGrip = e.positive("snow_grip", s.snowGrip);
  if (s.snowGrip > 1)
    e.fail("\"snow_grip\" must be at most 1, dry asphalt's grip (got " +
           std::to_string(s.snowGrip) + ")");
  return s;
}

// Traffic keeps to the limit: a pace written above it is a fault; a default above it (a slow
// street under the city's usual pace) is the limit itself.
float trafficPace(const Entry& e, float limit_kmh, float fallback_kmh) {
  // With a usual pace of 40, a street limited to 30 gets 30 and one limited to 50 gets 40. Writing
  // 40 on the street limited to 30 is an error instead.
  if (!e.has("traffic_kmh")) return std::min(fallback_kmh, limit_kmh);
  const float pace = e.positive("traffic_kmh", fallback_kmh);
  if (pace > limit_kmh) {
    std::ostringstream s;
    s << "\"traffic_kmh\" must be at most the street's limit \"speed_kmh\" " << limit_kmh
      << " (got " << pace << ")";
    e.fail(s.str());
  }
  return pace;
}

GridStreetSpec readStreet(const Entry& e, StreetAxis axis, const RoadStyle& style) {
  // The axis decides which coordinate is known: a column is placed by "x", so a "z" there is
  // reported as an unknown field, and the reverse for a row.
  e.allow({axis == StreetAxis::Column ? "x" : "z", "name", "lanes", "speed_kmh", "traffic_kmh",
           "from", "to", "extend_before_m", "extend_after_m"});
  GridStreetSpec s;
  s.entry = e.name();
  s.axis = axis;
  s.name = e.text("name");
  s.coord = e.number(axis == StreetAxis::Column ? "x" : "z");
  s.lanes = e.laneCount("lanes");
  s.speed_kmh = e.positive("speed_kmh", style.speed_kmh);
  // Needs the street's own limit, so speed_kmh has to be read first.
  s.traffic_kmh = trafficPace(e, s.speed_kmh, style.traffic_kmh);
  // Both ends are optional; an empty string records that the file gave none.
  s.from = e.text("from", "");
  s.to = e.text("to", "");
  s.extendBefore_m = e.positive("extend_before_m", 0, true);
  s.extendAfter_m = e.positive("extend_after_m", 0, true);
  return s;
}

// Shared by bays and starts. It does not call allow() itself, because the two accept different
// fields; the caller does that first.
PlaceSpec readPlace(const Entry& e) {
  PlaceSpec p;
  p.entry = e.name();
  p.street = e.text("street");
  p.at_m = e.positive("at_m", 0, true);
  // Either field selects this form, and text() then requires both, so giving just one is reported
  // as the other missing. Without them the place is described by "direction", which defaults to
  // forward.
  if (e.has("from") || e.has("toward")) {
    p.from = e.text("from");
    p.toward = e.text("toward");
    if (p.from == p.toward) e.fail("\"from\" and \"toward\" name the same street");
  } else {
    const std::string dir = e.text("direction", "forward");
    if (dir != "forward" && dir != "backward") {
      e.fail("\"direction\" must be \"forward\" or \"backward\" (got \"" + dir + "\")");
    }
    p.forward = dir == "forward";
  }
  // Reached for starts alone, since the field list for bays refuses "lane". When absent,
  // PlaceSpec's initial lane stands.
  if (e.has("lane")) {
    const json& v = e.raw("lane");
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 1) {
      e.fail("\"lane\" must be 0 or 1 (got " + v.dump() + ")");
    }
    p.lane = v.get<int>();
  }
  return p;
}

void readHighway(const Entry& e, CityLayout& out) {
  e.allow({"name", "lanes", "speed_kmh", "traffic_kmh", "heading_deg", "start", "path"});
  HighwaySpec& h = out.highway;
  h.present = true;
  h.entry = e.name();
  h.name = e.text("name");
  h.lanes = e.laneCount("lanes");
  h.speed_kmh = e.positive("speed_kmh", 90);
  // The highway falls back to 90 rather than to the road style's pace; with a limit of 80 and no
  // pace written, the result is 80.
  h.traffic_kmh = trafficPace(e, h.speed_kmh, 90);
  h.headingDeg = e.number("heading_deg");
  if (!e.has("start")) e.fail("missing field \"start\"");
  // Nested objects get a dotted name, here "highway.start", so a complaint points at the exact
  // spot.
  const Entry start(out.file, e.name() + ".start", e.raw("start"));
  start.allow({"column", "row"});
  h.column = start.text("column");
  h.row = start.text("row");
  const json& path = e.array("path", true);
  if (path.empty()) e.fail("\"path\" must have at least one piece");
  for (size_t i = 0; i < path.size(); ++i) {
    const Entry p(out.file, e.name() + ".path[" + std::to_string(i) + "]", path[i]);
    p.allow({"straight_m", "turn_deg", "radius_m"});
    HighwayPiece piece;
    // Each piece is either a straight or a turn, and the fields of the other kind keep
    // HighwayPiece's initial values.
    if (p.has("straight_m")) {
      piece.straight_m = p.positive("straight_m");
    } else if (p.has("turn_deg")) {
      piece.turnDeg = p.number("turn_deg");
      // The angle is read with number(), as it may be negative; 180 and -180 are both accepted. A
      // turn of 0 is refused.
      if (piece.turnDeg == 0 || std::abs(piece.turnDeg) > 180) {
        p.fail("\"turn_deg\" must be non-zero and within +-180");
      }
      piece.radius_m = p.positive("radius_m");
    } else {
      p.fail("a piece needs \"straight_m\" or \"turn_deg\" with \"radius_m\"");
    }
    h.path.push_back(piece);
  }
}

}  // namespace

CityLayout parseCityLayout(std::string_view text, const std::string& fileName) {
  CityLayout out;
  out.file = fileName;
  // Owns the JSON that the Entry objects below refer to, so it must live until the parse is done.
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& err) {
    // Rethrown as ContentError so that a syntax error reaches the caller in the same form as a bad
    // field.
    throw ContentError(fileName + ": (file): not valid JSON: " + err.what());
  }
  const Entry top(out.file, "(top level)", root);
  top.allow({"road", "grid", "highway", "bay_defaults", "bays", "starts", "career_routes"});

  // Must come before the grid, whose streets take their default speed and pace from this style.
  if (top.has("road")) out.style = readStyle(Entry(out.file, "road", top.raw("road")));

  if (!top.has("grid")) top.fail("missing field \"grid\"");
  const Entry grid(out.file, "grid", top.raw("grid"));
  grid.allow({"columns", "rows"});
  // One set for columns, rows and the highway, so a street name is unique across all three.
  std::set<std::string> names;
  auto addName = [&](const std::string& name, const Entry& where) {
    if (!names.insert(name).second) where.fail("the street name \"" + name + "\" is used twice");
  };
  for (StreetAxis axis : {StreetAxis::Column, StreetAxis::Row}) {
    const char* key = axis == StreetAxis::Column ? "columns" : "rows";
    const json& list = grid.array(key, true);
    if (list.size() < 2) grid.fail(std::string("\"") + key + "\" needs at least two streets");
    auto& target = axis == StreetAxis::Column ? out.columns : out.rows;
    for (size_t i = 0; i < list.size(); ++i) {
      const Entry e(out.file, "grid." + itemName(key, i, list[i]), list[i]);
      target.push_back(readStreet(e, axis, out.style));
      addName(target.back().name, e);
    }
  }

  if (top.has("highway")) {
    const Entry e(out.file, "highway", top.raw("highway"));
    readHighway(e, out);
    addName(out.highway.name, e);
  }

  // Only the length, width and placement of this BaySpec are used. If the file has no
  // "bay_defaults", BaySpec's initial values serve for all three.
  BaySpec defaults;
  if (top.has("bay_defaults")) {
    const Entry e(out.file, "bay_defaults", top.raw("bay_defaults"));
    e.allow({"length_m", "width_m", "set_in"});
    defaults.length_m = e.positive("length_m", defaults.length_m);
    defaults.width_m = e.positive("width_m", defaults.width_m);
    const std::string at = e.text("set_in", "pavement");
    if (at != "pavement" && at != "kerb_lane") {
      e.fail("\"set_in\" must be \"pavement\" or \"kerb_lane\" (got \"" + at + "\")");
    }
    defaults.placement = at == "pavement" ? BayPlacement::Pavement : BayPlacement::KerbLane;
  }
  const json& bays = top.array("bays", true);
  // Filled as the bays are read and used again below to check the stops of the career routes.
  std::set<std::string> bayNames;
  for (size_t i = 0; i < bays.size(); ++i) {
    const Entry e(out.file, itemName("bays", i, bays[i]), bays[i]);
    e.allow(
        {"name", "street", "from", "toward", "direction", "at_m", "length_m", "width_m", "set_in"});
    BaySpec b;
    b.entry = e.name();
    b.name = e.text("name");
    if (!bayNames.insert(b.name).second) e.fail("the bay name \"" + b.name + "\" is used twice");
    b.place = readPlace(e);
    // With a default length of 15, a bay that writes 12 gets 12 and one that writes nothing gets
    // 15.
    b.length_m = e.positive("length_m", defaults.length_m);
    b.width_m = e.positive("width_m", defaults.width_m);
    b.placement = defaults.placement;
    if (e.has("set_in")) {
      const std::string at = e.text("set_in");
      if (at != "pavement" && at != "kerb_lane") {
        e.fail("\"set_in\" must be \"pavement\" or \"kerb_lane\" (got \"" + at + "\")");
      }
      b.placement = at == "pavement" ? BayPlacement::Pavement : BayPlacement::KerbLane;
    }
    out.bays.push_back(std::move(b));
  }

  if (!top.has("starts")) top.fail("missing field \"starts\"");
  const Entry starts(out.file, "starts", top.raw("starts"));
  starts.allow({"depot", "highway", "free_run"});
  // All three starts are required. Unlike a bay, a start may choose a lane but has no name or
  // size.
  auto readStart = [&](const char* key, PlaceSpec& into) {
    if (!starts.has(key)) starts.fail(std::string("missing field \"") + key + "\"");
    const Entry e(out.file, std::string("starts.") + key, starts.raw(key));
    e.allow({"street", "from", "toward", "direction", "at_m", "lane"});
    into = readPlace(e);
  };
  readStart("depot", out.depot);
  readStart("highway", out.highwayStart);
  readStart("free_run", out.freeRun);

  // Optional: when absent, array() returns an empty list and the loop does nothing.
  const json& routes = top.array("career_routes", false);
  for (size_t i = 0; i < routes.size(); ++i) {
    const Entry e(out.file, itemName("career_routes", i, routes[i]), routes[i]);
    e.allow({"name", "stops"});
    CareerRouteSpec r;
    r.entry = e.name();
    r.name = e.text("name");
    const json& stops = e.array("stops", true);
    if (stops.empty()) e.fail("\"stops\" must name at least one bay");
    for (const json& s : stops) {
      if (!s.is_string()) e.fail("\"stops\" must be a list of bay names");
      const std::string stop = s.get<std::string>();
      // The match is exact, including case. Stops keep the file's order, and a bay may appear more
      // than once in a route.
      if (!bayNames.count(stop)) e.fail("stop \"" + stop + "\" is not a bay of this file");
      r.stops.push_back(stop);
    }
    out.careerRoutes.push_back(std::move(r));
  }
  return out;
}

// The path doubles as the file name in error messages. An empty file can be opened but gives empty
// text, which parseCityLayout() reports as not valid JSON.
CityLayout loadCityLayout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": (file): cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  return parseCityLayout(text.str(), path);
}

}  // namespace world
