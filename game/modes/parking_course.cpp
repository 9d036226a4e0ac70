/*
 * Turns the JSON text of the parking courses into checked ParkingCourse records, or throws a
 * ContentError at the first fault. Loading reads the file and hands its text to the parser, which
 * builds one course per list entry. Each JSON object is read through a Fields reader that checks
 * types and ranges, and a closing done() call refuses whatever keys were not asked for.
 */
#include "game/modes/parking_course.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/environment/content_error.h"

namespace parking {

namespace {

using nlohmann::json;

// One object's fields, refusing any it does not know.
class Fields {
 public:
  // Keeps references to the JSON object and the file name, so both must outlive this reader. Every
  // key starts as unknown except _comment, which is allowed in any object; the readers below
  // strike keys off as they ask for them.
  Fields(const json& object, const std::string& file, std::string entry)
      : object_(object), file_(file), entry_(std::move(entry)) {
    if (!object_.is_object()) fail("must be an object");
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (it.key() != "_comment") unknown_.insert(it.key());
    }
  }
  [[noreturn]] void fail(const std::string& fault) const {
    throw world::ContentError(file_ + ": " + entry_ + ": " + fault);
  }
  const std::string& entry() const { return entry_; }
  // Asking for a key is what makes it known, whether or not it is present. Returns null for an
  // absent field; a JSON null comes back as a value and then fails the type checks.
  const json* find(const char* key) {
    unknown_.erase(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  // An empty fallback makes the field required; a given fallback is returned without a range
  // check. Both bounds are allowed, and the comparison is done on the double, before narrowing to
  // float.
  float number(const char* key, std::optional<float> fallback, float min, float max) {
    const json* v = find(key);
    if (!v) {
      if (!fallback) fail(std::string("\"") + key + "\" is missing");
      return *fallback;
    }
    if (!v->is_number()) fail(std::string("\"") + key + "\" must be a number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
      std::ostringstream s;
      s << "\"" << key << "\" is " << d << ", outside " << min << ".." << max;
      fail(s.str());
    }
    return static_cast<float>(d);
  }
  int integer(const char* key, int min, int max) {
    const json* v = find(key);
    if (!v) fail(std::string("\"") + key + "\" is missing");
    // A value written as 1.0 is parsed as a floating-point number and refused here, even though it
    // is whole.
    if (!v->is_number_integer()) fail(std::string("\"") + key + "\" must be a whole number");
    const long long n = v->get<long long>();
    if (n < min || n > max) {
      fail(std::string("\"") + key + "\" is " + std::to_string(n) + ", outside " +
           std::to_string(min) + ".." + std::to_string(max));
    }
    return static_cast<int>(n);
  }
  std::string text(const char* key) {
    const json* v = find(key);
    if (!v) fail(std::string("\"") + key + "\" is missing");
    if (!v->is_string() || v->get<std::string>().empty()) {
      fail(std::string("\"") + key + "\" must be a non-empty text");
    }
    return v->get<std::string>();
  }
  // With required set the result is never null, so callers use it unchecked; otherwise null means
  // the list is absent. An empty list passes either way.
  const json* list(const char* key, bool required) {
    const json* v = find(key);
    if (!v) {
      if (required) fail(std::string("\"") + key + "\" is missing");
      return nullptr;
    }
    if (!v->is_array()) fail(std::string("\"") + key + "\" must be a list");
    return v;
  }
  // Must come after every field has been asked for, or valid fields would be reported. The set is
  // sorted, so the alphabetically first leftover is named.
  void done() const {
    if (!unknown_.empty()) fail("unknown field \"" + *unknown_.begin() + "\"");
  }

 private:
  const json& object_;
  const std::string& file_;
  std::string entry_;
  std::set<std::string> unknown_;
};

constexpr float kYard = kParkingYardHalf_m;

// Check points pass headingNeeded as false, so a missing heading becomes 0 there; for the start
// and the bay it is an error.
CoursePose pose(const json& v, const std::string& file, const std::string& entry,
                bool headingNeeded = true) {
  Fields f(v, file, entry);
  CoursePose p;
  p.x = f.number("x", std::nullopt, -kYard, kYard);
  p.z = f.number("z", std::nullopt, -kYard, kYard);
  p.headingDeg =
      f.number("heading", headingNeeded ? std::nullopt : std::optional<float>(0), -360, 360);
  f.done();
  return p;
}

ObstacleKind kindOf(const std::string& s, const Fields& f) {
  if (s == "cone") return ObstacleKind::Cone;
  if (s == "barrier") return ObstacleKind::Barrier;
  if (s == "car") return ObstacleKind::Car;
  if (s == "kerb") return ObstacleKind::Kerb;
  f.fail("\"kind\" is \"" + s + "\", not cone, barrier, car or kerb");
}

ParkingCourse course(const json& c, const std::string& file, std::size_t i) {
  const std::string entry = "courses[" + std::to_string(i) + "]";
  Fields f(c, file, entry);
  ParkingCourse out;
  out.level = f.integer("level", 1, kParkingLevels);
  // Ties the level to its position: courses[4] must say level 5. This rules out gaps and
  // duplicates and puts level n at index n - 1 of the result.
  if (out.level != static_cast<int>(i) + 1) {
    f.fail("\"level\" is " + std::to_string(out.level) + ", but the courses run in level order (" +
           std::to_string(i + 1) + " expected)");
  }
  out.name = f.text("name");
  const json* start = f.find("start");
  if (!start) f.fail("\"start\" is missing");
  out.start = pose(*start, file, entry + ".start");
  const json* bay = f.find("bay");
  if (!bay) f.fail("\"bay\" is missing");
  out.bay = pose(*bay, file, entry + ".bay");

  const json* obstacles = f.list("obstacles", true);
  for (std::size_t k = 0; k < obstacles->size(); ++k) {
    Fields o((*obstacles)[k], file, entry + ".obstacles[" + std::to_string(k) + "]");
    CourseObstacle ob;
    ob.kind = kindOf(o.text("kind"), o);
    ob.pose.x = o.number("x", std::nullopt, -kYard, kYard);
    ob.pose.z = o.number("z", std::nullopt, -kYard, kYard);
    ob.pose.headingDeg = o.number("heading", 0.0f, -360, 360);
    const bool long_ = ob.kind == ObstacleKind::Barrier || ob.kind == ObstacleKind::Kerb;
    // Asking for the length here marks it known, so a cone or car that has one gets this message
    // rather than the unknown field one.
    if (!long_ && o.find("length")) o.fail("\"length\" is for barriers and kerbs only");
    if (long_) ob.length_m = o.number("length", 4.0f, 0.5f, 2 * kYard);
    o.done();
    out.obstacles.push_back(ob);
  }

  const json* path = f.list("path", true);
  if (path->size() < 2) f.fail("\"path\" needs at least the start and the bay");
  for (std::size_t k = 0; k < path->size(); ++k) {
    Fields p((*path)[k], file, entry + ".path[" + std::to_string(k) + "]");
    PathPoint pt;
    pt.x = p.number("x", std::nullopt, -kYard, kYard);
    pt.z = p.number("z", std::nullopt, -kYard, kYard);
    pt.dir = p.integer("dir", -1, 1);
    // The range -1 to 1 lets 0 through, so it is refused separately.
    if (pt.dir == 0) p.fail("\"dir\" must be 1 (forwards) or -1 (reversing)");
    p.done();
    // Compared with the previous point only, so a path may revisit an earlier place. A step from
    // (0, 0) to (0.05, 0.05) is about 0.07 m and is refused.
    if (!out.path.empty() &&
        std::hypot(pt.x - out.path.back().x, pt.z - out.path.back().z) < 0.1f) {
      p.fail("repeats the point before it");
    }
    out.path.push_back(pt);
  }
  const PathPoint& first = out.path.front();
  const PathPoint& last = out.path.back();
  // With the start at (0, -30), a first point at (0.3, -30.3) is about 0.42 m off and passes;
  // (0.4, -30.4) is about 0.57 m off and fails.
  if (std::hypot(first.x - out.start.x, first.z - out.start.z) > kPathEndTolerance_m) {
    f.fail("\"path\" does not begin at the start");
  }
  if (std::hypot(last.x - out.bay.x, last.z - out.bay.z) > kPathEndTolerance_m) {
    f.fail("\"path\" does not end at the bay's centre");
  }

  if (const json* zones = f.list("zones", false)) {
    std::set<std::string> seen;
    for (std::size_t k = 0; k < zones->size(); ++k) {
      Fields z((*zones)[k], file, entry + ".zones[" + std::to_string(k) + "]");
      CourseZone zone;
      zone.name = z.text("name");
      // The length is tested first, so the two character reads stay inside the name.
      if (zone.name.size() != 2 || zone.name[0] != 'T' || zone.name[1] < '1' ||
          zone.name[1] > '5') {
        z.fail("\"name\" is \"" + zone.name + "\", not T1 to T5");
      }
      if (!seen.insert(zone.name).second) z.fail("a second zone named \"" + zone.name + "\"");
      zone.x = z.number("x", std::nullopt, -kYard, kYard);
      zone.z = z.number("z", std::nullopt, -kYard, kYard);
      z.done();
      out.zones.push_back(zone);
    }
  }
  if (const json* checks = f.list("checks", false)) {
    for (std::size_t k = 0; k < checks->size(); ++k) {
      out.checks.push_back(
          pose((*checks)[k], file, entry + ".checks[" + std::to_string(k) + "]", false));
    }
  }
  f.done();
  return out;
}

}  // namespace

const char* obstacleKindName(ObstacleKind kind) {
  switch (kind) {
    case ObstacleKind::Cone:
      return "cone";
    case ObstacleKind::Barrier:
      return "barrier";
    case ObstacleKind::Car:
      return "car";
    case ObstacleKind::Kerb:
      return "kerb";
  }
  return "cone";
}

std::vector<ParkingCourse> parseParkingCourses(std::string_view jsonText,
                                               const std::string& fileName) {
  json doc;
  try {
    doc = json::parse(jsonText, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    throw world::ContentError(fileName + ": (file): not valid JSON: " + e.what());
  }
  Fields top(doc, fileName, "(file)");
  const json* courses = top.list("courses", true);
  top.done();
  if (courses->size() != static_cast<std::size_t>(kParkingLevels)) {
    top.fail("\"courses\" has " + std::to_string(courses->size()) +
             " entries; the parking mode has " + std::to_string(kParkingLevels) + " levels");
  }
  std::vector<ParkingCourse> out;
  for (std::size_t i = 0; i < courses->size(); ++i)
    out.push_back(course((*courses)[i], fileName, i));
  return out;
}

std::vector<ParkingCourse> loadParkingCourses(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Some platforms let a directory open as a stream, so it is refused explicitly. An empty file
  // gets past this and fails in the parser as invalid JSON.
  if (!in || std::filesystem::is_directory(file)) {
    throw world::ContentError(file.string() + ": (file): cannot be read");
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseParkingCourses(text.str(), file.string());
}

}  // namespace parking
