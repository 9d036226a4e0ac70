/*
 * Turns the bus catalogue's JSON text into checked tuning values and hands them to the bus
 * controller. loadBusCatalogue reads the file and parseBusCatalogue splits it into sections, each
 * wrapped in an Entry that refuses unknown keys, wrong types and values out of range. The first
 * fault throws a ContentError, so a caller gets a whole catalogue or none. Optional values left
 * out keep the defaults of the tuning structs. Afterwards controllerTuningFor merges one bus's
 * overrides into the shared controller tuning, and applyControllerTuning copies a tuning onto a
 * SimpleCarController.
 */
#include "game/vehicle/bus_catalogue.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/environment/content_error.h"
#include "game/vehicle/simple_car_controller.h"

namespace {

using nlohmann::json;

// One object of the file; every complaint names the file and the entry.
class Entry {
 public:
  // The file name and the JSON value are held by reference, so both must outlive the Entry. The
  // entry name is owned, which lets callers pass a temporary string. Being an object is checked
  // here because the key lookups below rely on it.
  Entry(const std::string& file, std::string name, const json& value)
      : file_(file), name_(std::move(name)), value_(value) {
    if (!value_.is_object()) fail("must be an object");
  }

  [[noreturn]] void fail(const std::string& fault) const {
    throw world::ContentError(file_ + ": " + name_ + ": " + fault);
  }
  [[noreturn]] void failKey(const std::string& key, const std::string& fault) const {
    throw world::ContentError(file_ + ": " + name_ + "." + key + ": " + fault);
  }

  // Without this check a misspelt optional key would go unnoticed and its default would be used
  // instead.
  void allowOnly(std::initializer_list<const char*> keys) const {
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) failKey(it.key(), "unknown entry");
    }
  }

  // An explicit null counts as absent: an optional key then takes its fallback and a required one
  // is reported as missing.
  bool has(const char* key) const { return value_.contains(key) && !value_.at(key).is_null(); }
  // Throws the JSON library's own exception, not a ContentError, when the key is absent, so call
  // has() first.
  const json& raw(const char* key) const { return value_.at(key); }

  int integer(const char* key, int lo, int hi) const {
    if (!has(key)) failKey(key, "missing");
    const json& v = value_.at(key);
    // The JSON type decides, not the value: 4.0 is stored as a floating-point number and is
    // refused where 4 is accepted.
    if (!v.is_number_integer()) failKey(key, "must be a whole number (got " + v.dump() + ")");
    // Read as long long so that a value such as 3000000000 reaches the range check intact instead
    // of being narrowed to int first.
    const long long n = v.get<long long>();
    if (n < lo || n > hi) {
      failKey(key, "must be " + std::to_string(lo) + " to " + std::to_string(hi) + " (got " +
                       std::to_string(n) + ")");
    }
    return static_cast<int>(n);
  }
  // The fallback is returned without a range check, so it may lie outside lo to hi and serve as a
  // "not given" mark, as the 0 for a bus's MaxSpeed does.
  int integer(const char* key, int lo, int hi, int fallback) const {
    return has(key) ? integer(key, lo, hi) : fallback;
  }

  // With loOpen the lower bound itself is refused, for quantities that must not be zero. A
  // wheelRadius_m of 0 with bounds 0 and 5 gives "must be above 0 and up to 5 (got 0)". As with
  // integer, the fallback is not checked.
  float number(const char* key, float lo, float hi, float fallback, bool loOpen = false) const {
    if (!has(key)) return fallback;
    const json& v = value_.at(key);
    if (!v.is_number()) failKey(key, "must be a number (got " + v.dump() + ")");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi || (loOpen && d == lo)) {
      std::ostringstream s;
      s << "must be " << (loOpen ? "above " : "") << lo << (loOpen ? " and up to " : " to ") << hi
        << " (got " << v.dump() << ")";
      failKey(key, s.str());
    }
    return static_cast<float>(d);
  }

  // Needs exactly three finite numbers. With positive set, as for a body size, one component at or
  // below 0 refuses the whole vector; centres may be negative.
  platform::Vec3 vec3(const char* key, platform::Vec3 fallback, bool positive) const {
    if (!has(key)) return fallback;
    const json& v = value_.at(key);
    if (!v.is_array() || v.size() != 3) failKey(key, "must be a list of three numbers");
    platform::Vec3 out;
    for (int i = 0; i < 3; ++i) {
      if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) {
        failKey(key, "must be a list of three numbers");
      }
      out[i] = v[i].get<float>();
      if (positive && out[i] <= 0) failKey(key, "every size must be above 0");
    }
    return out;
  }

  const std::string& name() const { return name_; }

 private:
  const std::string& file_;
  std::string name_;
  const json& value_;
};

// Shared upper limit for forces, torques and bus numbers; it fits an int and is also exact as a
// float, so it serves both integer() and number().
constexpr int kBig = 1000000;

Gears parseGear(const Entry& e) {
  e.allowOnly({"gearNo", "speed", "gearTorque"});
  Gears g;
  g.gearNo = e.integer("gearNo", 1, 4);
  g.speed = e.integer("speed", 0, 1000);
  g.gearTorque = e.integer("gearTorque", 0, kBig);
  return g;
}

// The index is the bus's place in the list, counted from 0. BusNo, DefaultBrakeForce and Gears are
// required; the other entries fall back to 0.
Buses parseBus(const std::string& file, const std::string& name, const json& value, int index) {
  Entry e(file, name, value);
  e.allowOnly({"BusNo", "DefaultBrakeForce", "Gears", "MaxSteerAngle", "TurnForce",
               "BackToNormalTurnForce", "UpgradedMaxSpeed", "MaxSpeed"});
  Buses bus;
  bus.BusNo = e.integer("BusNo", 0, kBig);
  // controllerTuningFor uses the bus number directly as an index, so the two must agree: the third
  // bus, buses[2], must carry BusNo 2.
  if (bus.BusNo != index) {
    e.failKey("BusNo", "must equal the bus's position in the list (" + std::to_string(index) +
                           "), since buses are looked up by number");
  }
  bus.DefaultBrakeForce = e.integer("DefaultBrakeForce", 0, kBig);
  bus.MaxSteerAngle = e.number("MaxSteerAngle", 0, 90, 0);
  bus.TurnForce = e.number("TurnForce", -100, 100, 0);
  bus.BackToNormalTurnForce = e.number("BackToNormalTurnForce", -100, 100, 0);
  bus.UpgradedMaxSpeed = e.integer("UpgradedMaxSpeed", 0, 1000, 0);
  // A MaxSpeed in the file must be at least 1, so 0 can only mean that the bus sets none and the
  // controller's value applies.
  bus.MaxSpeed = e.integer("MaxSpeed", 1, 1000, 0);

  if (!e.has("Gears")) e.failKey("Gears", "missing");
  const json& gears = e.raw("Gears");
  if (!gears.is_array() || gears.empty()) e.failKey("Gears", "must be a non-empty list of gears");
  for (std::size_t i = 0; i < gears.size(); ++i) {
    const std::string gearName = name + ".Gears[" + std::to_string(i) + "]";
    Entry ge(file, gearName, gears[i]);
    Gears g = parseGear(ge);
    if (i == 0 && g.speed != 0) ge.failKey("speed", "the first gear must start at 0 km/h");
    // Speeds must rise strictly from 0: 0, 20, 45 passes, while 0, 20, 20 fails at Gears[2].
    // Gears.back() exists here because every earlier gear has already been stored. gearNo is only
    // range-checked, not compared with the position.
    if (i > 0 && g.speed <= bus.Gears.back().speed) {
      ge.failKey("speed", "must be above the previous gear's speed (" +
                              std::to_string(bus.Gears.back().speed) + ")");
    }
    bus.Gears.push_back(g);
  }
  return bus;
}

BusControllerTuning parseController(const Entry& e) {
  e.allowOnly({"MotorForce", "Drag", "AppliedDrag", "TurnForce", "BackToNormalTurnForce",
               "MaxSteerAngle", "MaxSpeed", "bodyTiltValue", "xValueTilt", "tilttime"});
  // Starts from the struct's defaults and passes each field as its own fallback, so a section may
  // list just the values it changes.
  BusControllerTuning t;
  t.MotorForce = e.number("MotorForce", 0, kBig, t.MotorForce);
  t.Drag = e.number("Drag", 0, 100, t.Drag);
  t.AppliedDrag = e.number("AppliedDrag", 0, 100, t.AppliedDrag);
  t.TurnForce = e.number("TurnForce", 0, 1000, t.TurnForce);
  t.BackToNormalTurnForce = e.number("BackToNormalTurnForce", 0, 1000, t.BackToNormalTurnForce);
  t.MaxSteerAngle = e.number("MaxSteerAngle", 0, 90, t.MaxSteerAngle);
  t.MaxSpeed = e.integer("MaxSpeed", 1, 1000, t.MaxSpeed);
  t.bodyTiltValue = e.number("bodyTiltValue", 0, 45, t.bodyTiltValue);
  t.xValueTilt = e.integer("xValueTilt", -90, 90, t.xValueTilt);
  t.tilttime = e.number("tilttime", 0, 10, t.tilttime);
  return t;
}

BusPhysicsTuning parsePhysics(const Entry& e) {
  e.allowOnly({"mass_kg",
               "angularDrag_perS",
               "bodySize_m",
               "bodyCenter_m",
               "centerOfMass_m",
               "halfTrack_m",
               "frontAxleZ_m",
               "rearAxleZ_m",
               "wheelTopY_m",
               "wheelRadius_m",
               "wheelMass_kg",
               "suspensionDistance_m",
               "forceAppPointDistance_m",
               "wheelDampingRate_Nms",
               "rollingResistance",
               "springStiffness_Npm",
               "springDamper_Nspm",
               "springTarget",
               "forwardFrictionStiffness",
               "sidewaysFrictionStiffness"});
  BusPhysicsTuning t;
  t.mass_kg = e.number("mass_kg", 0, 1e6f, t.mass_kg, true);
  t.angularDrag_perS = e.number("angularDrag_perS", 0, 100, t.angularDrag_perS);
  t.bodySize_m = e.vec3("bodySize_m", t.bodySize_m, true);
  t.bodyCenter_m = e.vec3("bodyCenter_m", t.bodyCenter_m, false);
  t.centerOfMass_m = e.vec3("centerOfMass_m", t.centerOfMass_m, false);
  t.halfTrack_m = e.number("halfTrack_m", 0, 10, t.halfTrack_m, true);
  t.frontAxleZ_m = e.number("frontAxleZ_m", -50, 50, t.frontAxleZ_m);
  t.rearAxleZ_m = e.number("rearAxleZ_m", -50, 50, t.rearAxleZ_m);
  // Compares the final values, defaults included, so moving just one axle in the file can fail
  // against the other's default. The fault is reported on rearAxleZ_m whichever of the two was
  // given.
  if (t.rearAxleZ_m >= t.frontAxleZ_m) {
    e.failKey("rearAxleZ_m", "must be behind the front axle (below frontAxleZ_m)");
  }
  t.wheelTopY_m = e.number("wheelTopY_m", -10, 10, t.wheelTopY_m);
  t.wheelRadius_m = e.number("wheelRadius_m", 0, 5, t.wheelRadius_m, true);
  t.wheelMass_kg = e.number("wheelMass_kg", 0, 10000, t.wheelMass_kg, true);
  t.suspensionDistance_m = e.number("suspensionDistance_m", 0, 5, t.suspensionDistance_m, true);
  t.forceAppPointDistance_m = e.number("forceAppPointDistance_m", 0, 10, t.forceAppPointDistance_m);
  t.wheelDampingRate_Nms = e.number("wheelDampingRate_Nms", 0, 1e5f, t.wheelDampingRate_Nms);
  t.rollingResistance = e.number("rollingResistance", 0, 1, t.rollingResistance);
  t.springStiffness_Npm = e.number("springStiffness_Npm", 0, 1e8f, t.springStiffness_Npm, true);
  t.springDamper_Nspm = e.number("springDamper_Nspm", 0, 1e8f, t.springDamper_Nspm);
  t.springTarget = e.number("springTarget", 0, 1, t.springTarget);
  t.forwardFrictionStiffness =
      e.number("forwardFrictionStiffness", 0, 10, t.forwardFrictionStiffness);
  t.sidewaysFrictionStiffness =
      e.number("sidewaysFrictionStiffness", 0, 10, t.sidewaysFrictionStiffness);
  return t;
}

EngineRevsTuning parseEngine(const Entry& e) {
  e.allowOnly({"idle_rpm", "launch_rpm", "shift_rpm", "governed_rpm", "redline_rpm", "response_s"});
  EngineRevsTuning t;
  t.idleRpm = e.number("idle_rpm", 0, 20000, t.idleRpm, true);
  t.launchRpm = e.number("launch_rpm", 0, 20000, t.launchRpm, true);
  t.shiftRpm = e.number("shift_rpm", 0, 20000, t.shiftRpm, true);
  t.governedRpm = e.number("governed_rpm", 0, 20000, t.governedRpm, true);
  t.redLineRpm = e.number("redline_rpm", 0, 20000, t.redLineRpm, true);
  t.response_s = e.number("response_s", 0, 10, t.response_s);
  // Each speed is compared with the one before it, starting from idle; equal neighbours are
  // allowed. With idle 600, launch 900 and shift 850, shift_rpm is refused because it is below
  // 900. Defaults take part too, so raising idle_rpm alone can make launch_rpm fail.
  const std::pair<const char*, float> order[] = {{"launch_rpm", t.launchRpm},
                                                 {"shift_rpm", t.shiftRpm},
                                                 {"governed_rpm", t.governedRpm},
                                                 {"redline_rpm", t.redLineRpm}};
  float below = t.idleRpm;
  for (const auto& [key, value] : order) {
    if (value < below) {
      std::ostringstream s;
      s << "must not be below the speed before it (" << below << ")";
      e.failKey(key, s.str());
    }
    below = value;
  }
  return t;
}

}  // namespace

BusCatalogue parseBusCatalogue(std::string_view text, const std::string& fileName) {
  json root;
  try {
    // The arguments mean no parser callback, exceptions on, and comments in the file skipped. The
    // library's exception is rethrown as a ContentError so that callers handle one type and see
    // the file name.
    root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& err) {  // also a number past the double range (1e309)
    throw world::ContentError(fileName + ": (file): not valid JSON: " + err.what());
  }
  Entry top(fileName, "(file)", root);
  top.allowOnly({"buses", "controller", "physics", "engine"});

  BusCatalogue out;
  if (!top.has("buses")) top.fail("missing entry \"buses\"");
  const json& buses = top.raw("buses");
  if (!buses.is_array() || buses.empty()) {
    throw world::ContentError(fileName + ": buses: must be a non-empty list of buses");
  }
  for (std::size_t i = 0; i < buses.size(); ++i) {
    // The position goes in twice: as text, so a fault reads like "buses[2].MaxSpeed", and as the
    // number BusNo must match.
    out.buses.push_back(
        parseBus(fileName, "buses[" + std::to_string(i) + "]", buses[i], static_cast<int>(i)));
  }
  if (top.has("controller"))
    out.controller = parseController(Entry(fileName, "controller", top.raw("controller")));
  if (top.has("physics"))
    out.physics = parsePhysics(Entry(fileName, "physics", top.raw("physics")));
  // The engine values live inside the controller tuning. This must come after the controller
  // section, whose assignment replaces the whole struct and would reset them to defaults.
  if (top.has("engine"))
    out.controller.engine = parseEngine(Entry(fileName, "engine", top.raw("engine")));
  return out;
}

// Only a failed open is reported here; an empty file reaches the parser and is refused as invalid
// JSON.
BusCatalogue loadBusCatalogue(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw world::ContentError(file.string() + ": (file): cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  return parseBusCatalogue(text.str(), file.string());
}

// Overwrites every field listed, engine revs included, so pass a complete tuning, such as the one
// controllerTuningFor returns. The physics section is not applied here.
void applyControllerTuning(SimpleCarController& bus, const BusControllerTuning& t) {
  bus.MotorForce = t.MotorForce;
  bus.Drag = t.Drag;
  bus.AppliedDrag = t.AppliedDrag;
  bus.TurnForce = t.TurnForce;
  bus.BackToNormalTurnForce = t.BackToNormalTurnForce;
  bus.MaxSteerAngle = t.MaxSteerAngle;
  bus.MaxSpeed = t.MaxSpeed;
  bus.bodyTiltValue = t.bodyTiltValue;
  bus.xValueTilt = t.xValueTilt;
  bus.tilttime = t.tilttime;
  bus.engineRevs = t.engine;
}

// Works on a copy, leaving the catalogue unchanged. A bus number outside the list gives the shared
// tuning rather than an error.
BusControllerTuning controllerTuningFor(const BusCatalogue& catalogue, int busNo) {
  BusControllerTuning t = catalogue.controller;
  if (busNo < 0 || busNo >= static_cast<int>(catalogue.buses.size())) return t;
  const Buses& bus = catalogue.buses[static_cast<std::size_t>(busNo)];
  // Zero means "use the shared value". With a controller MaxSpeed of 80, a bus giving 60 gets 60
  // and a bus giving none keeps 80. Only the steering angle and top speed are overridden; the
  // bus's turn forces and UpgradedMaxSpeed are not merged.
  if (bus.MaxSteerAngle > 0) t.MaxSteerAngle = bus.MaxSteerAngle;
  if (bus.MaxSpeed > 0) t.MaxSpeed = bus.MaxSpeed;
  return t;
}
