/*
 * Turns the JSON text of the career routes into checked records, or throws on the first fault
 * found. loadCareerRoutes reads the text from disk and passes it to parseCareerRoutes, which wraps
 * each JSON object in a Fields reader, pulls out the known fields and then calls done() so that a
 * misspelt key is refused. While it walks a route's stops in order it keeps running totals of
 * riders, because whether a stop is valid depends on the stops before it. checkRouteBays is a
 * separate pass for once the city's bays are known, and builds its messages with the same entry
 * helpers.
 */
#include "game/passengers/career_routes.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/environment/content_error.h"
#include "game/state/settings.h"

namespace {

using nlohmann::json;

// Reads one object's fields, refusing any it does not know.
class Fields {
 public:
  // Starts with the object's keys marked unknown; each lookup through find() strikes one off, and
  // done() reports what is left. Only a reference to the object is kept, so the parsed document
  // must outlive the reader.
  Fields(const json& object, std::string file, std::string entry)
      : object_(object), file_(std::move(file)), entry_(std::move(entry)) {
    if (!object_.is_object()) fail("must be an object");
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (it.key() != "_comment") unknown_.insert(it.key());
    }
  }

  [[noreturn]] void fail(const std::string& fault) const {
    throw world::ContentError(file_ + ": " + entry_ + ": " + fault);
  }

  // Strikes the key off even when the object lacks it, so optional fields need no special
  // handling. Returns null for a missing key, otherwise a pointer into the document.
  const json* find(const char* key) {
    unknown_.erase(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  // An empty fallback makes the field required. The fallback itself is returned without a range
  // check. A number written as 3.0 counts as a fraction and is refused.
  int integer(const char* key, std::optional<int> fallback, int min) {
    const json* v = find(key);
    if (!v) {
      if (!fallback) fail(std::string("\"") + key + "\" is missing");
      return *fallback;
    }
    if (!v->is_number_integer()) fail(std::string("\"") + key + "\" must be a whole number");
    // Read as long long so that a value too big for int is compared with the limits before it is
    // narrowed.
    long long n = v->get<long long>();
    if (n < min || n > 1000000) {
      fail(std::string("\"") + key + "\" is " + std::to_string(n) + ", outside " +
           std::to_string(min) + "..1000000");
    }
    return static_cast<int>(n);
  }
  bool boolean(const char* key, bool fallback) {
    const json* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
    return v->get<bool>();
  }
  std::string text(const char* key) {
    const json* v = find(key);
    if (!v) fail(std::string("\"") + key + "\" is missing");
    if (!v->is_string() || v->get<std::string>().empty()) {
      fail(std::string("\"") + key + "\" must be a non-empty text");
    }
    return v->get<std::string>();
  }
  const json& array(const char* key) {
    const json* v = find(key);
    if (!v) fail(std::string("\"") + key + "\" is missing");
    if (!v->is_array()) fail(std::string("\"") + key + "\" must be a list");
    return *v;
  }
  // Call this after the last field has been read; an earlier call would report valid fields as
  // unknown.
  void done() const {
    if (!unknown_.empty()) fail("unknown field \"" + *unknown_.begin() + "\"");
  }

 private:
  const json& object_;
  std::string file_, entry_;
  std::set<std::string> unknown_;
};

std::string routeEntry(std::size_t i, const std::string& name) {
  std::string e = "routes[" + std::to_string(i) + "]";
  if (!name.empty()) e += " \"" + name + "\"";
  return e;
}
std::string stopEntry(const std::string& route, std::size_t k, const std::string& bay) {
  std::string e = route + ": stops[" + std::to_string(k) + "]";
  if (!bay.empty()) e += " \"" + bay + "\"";
  return e;
}

}  // namespace

int CareerRouteRecord::passengers() const {
  int n = 0;
  for (const auto& s : stops) n += s.ToPick;
  return n;
}

CareerRouteFile parseCareerRoutes(std::string_view jsonText, const std::string& fileName) {
  json doc;
  try {
    doc = json::parse(jsonText, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {  // also a number past the double range (1e309)
    throw world::ContentError(fileName + ": (file): not valid JSON: " + e.what());
  }
  CareerRouteFile out;
  out.file = fileName;
  Fields top(doc, fileName, "(file)");
  out.boardingFigures = top.integer("boarding_figures", std::nullopt, 1);
  out.waitingSpots = top.integer("waiting_spots", std::nullopt, 1);
  const json& routes = top.array("routes");
  if (routes.empty()) top.fail("\"routes\" is empty");
  // Unknown top-level keys are reported before any route is looked at.
  top.done();

  std::set<std::string> names;
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const json& r = routes[i];
    std::string name;
    // The name is peeked at before validation so that a fault in any field of the route can quote
    // it. The contains() test matters: indexing a const json object with a missing key is
    // undefined.
    if (r.is_object() && r.contains("name") && r["name"].is_string()) name = r["name"];
    const std::string entry = routeEntry(i, name);
    Fields f(r, fileName, entry);
    CareerRouteRecord route;
    route.name = f.text("name");
    if (!names.insert(route.name).second) f.fail("a second route named \"" + route.name + "\"");
    route.LevelTime = f.integer("LevelTime", std::nullopt, 1);
    route.LevelReward = f.integer("LevelReward", std::nullopt, 0);
    route.CollisionChances = f.integer("CollisionChances", std::nullopt, 1);
    const json& stops = f.array("stops");
    if (stops.empty()) f.fail("has no stops: the level could never finish");
    f.done();

    // onBoard rises and falls along the route, while boarded only grows, because a figure that has
    // left is not used again in the same level.
    int onBoard = 0;
    int boarded = 0;
    for (std::size_t k = 0; k < stops.size(); ++k) {
      const json& s = stops[k];
      std::string bay;
      if (s.is_object() && s.contains("bay") && s["bay"].is_string()) bay = s["bay"];
      Fields sf(s, fileName, stopEntry(entry, k, bay));
      CareerStopRecord stop;
      stop.bay = sf.text("bay");
      stop.ToPick = sf.integer("ToPick", 0, 0);
      stop.ToDrop = sf.integer("ToDrop", 0, 0);
      stop.isFuelStop = sf.boolean("isFuelStop", false);
      // The file's default must already have been read here, as it stands in for a missing value.
      stop.waitingSpots = sf.integer("waiting_spots", out.waitingSpots, 1);
      sf.done();

      if (stop.isFuelStop && stop.ToPick > 0) {
        sf.fail("a fuel stop places nobody, but ToPick is " + std::to_string(stop.ToPick));
      }
      if (!stop.isFuelStop && stop.ToPick + stop.ToDrop < 1) {
        sf.fail("nobody boards or leaves (ToPick + ToDrop is 0): the stop would never complete");
      }
      if (stop.ToPick > stop.waitingSpots) {
        sf.fail("ToPick " + std::to_string(stop.ToPick) + " is more than its " +
                std::to_string(stop.waitingSpots) + " waiting spots");
      }
      // Compared before this stop's own boarders are added, so nobody can board and leave at the
      // same stop. With stops picking 3, then picking 2 and dropping 3, the second passes (3 of 3
      // on board) and leaves onBoard at 2; a first stop with ToDrop 1 fails.
      if (stop.ToDrop > onBoard) {
        sf.fail("ToDrop " + std::to_string(stop.ToDrop) + " is more than the " +
                std::to_string(onBoard) + " riders on board");
      }
      boarded += stop.ToPick;
      if (boarded > out.boardingFigures) {
        sf.fail("boarding passengers reach " + std::to_string(boarded) + ", more than the " +
                std::to_string(out.boardingFigures) + " boarding figures");
      }
      onBoard += stop.ToPick - stop.ToDrop;
      route.stops.push_back(std::move(stop));
    }
    out.routes.push_back(std::move(route));
  }
  return out;
}

// An empty file gets past the open check and is then refused by the parser as invalid JSON.
CareerRouteFile loadCareerRoutes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw world::ContentError(path.string() + ": (file): cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return parseCareerRoutes(text.str(), path.string());
}

std::filesystem::path careerRoutesPath() {
  return Settings::assetDirectory() / "routes.json";
}

// Stops at the first bay that is not found. Two stops may name the same bay.
void checkRouteBays(const CareerRouteFile& routes,
                    const std::function<bool(const std::string&)>& bayExists) {
  for (std::size_t i = 0; i < routes.routes.size(); ++i) {
    const auto& r = routes.routes[i];
    for (std::size_t k = 0; k < r.stops.size(); ++k) {
      if (!bayExists(r.stops[k].bay)) {
        throw world::ContentError(routes.file + ": " +
                                  stopEntry(routeEntry(i, r.name), k, r.stops[k].bay) +
                                  ": names no bay of the city");
      }
    }
  }
}
