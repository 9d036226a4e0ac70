// assets/buses.json and its loader; the bus physics helper.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "bus_fixture.h"
#include "game/environment/content_error.h"

namespace {

// Checks the real data file rather than a sample, so an edit to the shipped buses that breaks one
// of these rules fails here. The limits concern the balance between gears, speed cap and upgrades,
// which the loader's own fault cases do not cover.
TEST(BusCatalogueFile, ShipsThreeDifferentBusesWithGearsOneToFour) {
  const BusCatalogue c = bus_test::shippedCatalogue();
  ASSERT_GE(c.buses.size(), 3u);
  // Sets drop duplicates, so a set as large as the bus list means that no two buses share the
  // value.
  std::set<int> firstTorques, brakes;
  std::set<std::size_t> gearCounts;
  for (std::size_t i = 0; i < c.buses.size(); ++i) {
    const Buses& b = c.buses[i];
    // BusNo must equal the index in the list, because buses are picked by position, as
    // controllerTuningFor is below.
    EXPECT_EQ(b.BusNo, static_cast<int>(i));
    // A fatal check: it leaves the test before Gears[0] or Gears.back() could be read from an
    // empty list.
    ASSERT_GE(b.Gears.size(), 3u) << "room for two upshifts";
    for (const Gears& g : b.Gears) {
      EXPECT_GE(g.gearNo, 1);
      EXPECT_LE(g.gearNo, 4);
    }
    firstTorques.insert(b.Gears[0].gearTorque);
    brakes.insert(b.DefaultBrakeForce);
    gearCounts.insert(b.Gears.size());
  }
  EXPECT_EQ(firstTorques.size(), c.buses.size()) << "each bus pulls differently";
  // Weaker than the torque rule: two buses may have the same number of gears as long as not all of
  // them do.
  EXPECT_GT(gearCounts.size(), 1u) << "and the gear tables differ";
  for (std::size_t i = 0; i < c.buses.size(); ++i) {
    // The cap in play is the bus's MaxSpeed and the upgrade bonus of 10 km/h.
    const int cap = controllerTuningFor(c, static_cast<int>(i)).MaxSpeed + 10;
    // With the bonus of 10 included, the range 60 to 90 means a MaxSpeed of 50 to 80. For example,
    // a MaxSpeed of 65 gives a cap of 75, and the check below then wants the top gear to start
    // under 48, since 48 + 25 is already 75 - 2.
    EXPECT_GE(cap, 60) << "bus " << i;
    EXPECT_LE(cap, 90) << "bus " << i;
    // The speed upgrade at 5 moves the top gear's start up by 25 km/h: still under the cap.
    EXPECT_LT(c.buses[i].Gears.back().speed + 25, cap - 2) << "bus " << i;
  }
  // Accepts 11000 to 13000 kg, leaving room to tune the mass without touching the test.
  EXPECT_NEAR(c.physics.mass_kg, 12000, 1000);
}

TEST(BusCatalogueFile, MissingOptionalSectionsUseTheDefaults) {
  // The smallest file the loader accepts here: one bus with one gear, and no controller, engine or
  // physics section.
  const BusCatalogue c = parseBusCatalogue(
      R"({ "buses": [ { "BusNo": 0, "DefaultBrakeForce": 5000,
                        "Gears": [ { "gearNo": 1, "speed": 0, "gearTorque": 100 } ] } ] })",
      "mini.json");
  ASSERT_EQ(c.buses.size(), 1u);
  EXPECT_EQ(c.buses[0].TurnForce, 0.0f);
  // Expected values come from default-constructed tuning structs, so changing a default in the
  // code does not need a change here.
  EXPECT_EQ(c.controller.MaxSpeed, BusControllerTuning{}.MaxSpeed);
  EXPECT_EQ(c.physics.mass_kg, BusPhysicsTuning{}.mass_kg);
  EXPECT_EQ(c.controller.engine.idleRpm, EngineRevsTuning{}.idleRpm);
}

// One faulty file and what its error must say. The entry is a path into the JSON, such as
// buses[0].Gears[1].speed, or (file) when the fault belongs to the whole document.
struct BadCase {
  const char* name;
  std::string text;
  std::string entry;  // expected in the message after the file name
  std::string fault;  // expected in the message
};

// GoogleTest finds this overload by argument type and prints the short name for a parameter
// instead of dumping the object.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

// Needs no members of its own; it only gives TEST_P a suite name and GetParam().
class BadBusCatalogue : public ::testing::TestWithParam<BadCase> {};

// Wraps the text of one bus in an otherwise complete file, so that the only fault is the one
// inside the bus.
std::string bus(const std::string& body) {
  return R"({ "buses": [ )" + body + " ] }";
}
// A valid first gear: its number is within 1 to 4 and it starts at speed 0. Cases that test
// something else reuse it so that the gear checks do not fail first.
const std::string kGear = R"({ "gearNo": 1, "speed": 0, "gearTorque": 100 })";
// A good bus list plus one extra top-level section.
std::string withSection(const std::string& section) {
  // The section is passed as a key with its value and no outer braces, because it is joined on
  // after the comma that follows the bus list.
  return R"({ "buses": [ { "BusNo": 0, "DefaultBrakeForce": 1, "Gears": [ )" + kGear + " ] } ], " +
         section + " }";
}

TEST_P(BadBusCatalogue, StopsWithFileEntryAndFault) {
  const BadCase& c = GetParam();
  try {
    // The result is dropped because only the exception matters. If nothing is thrown, FAIL ends
    // the test; an exception of another type is not caught below and GoogleTest reports it as a
    // failure.
    parseBusCatalogue(c.text, "assets/buses.json");
    FAIL() << "accepted a bad file";
  } catch (const world::ContentError& e) {
    const std::string m = e.what();
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the message begins with the file name given to the parser.
    EXPECT_EQ(m.rfind("assets/buses.json: ", 0), 0u) << m;
    EXPECT_NE(m.find(c.entry), std::string::npos) << m;
    EXPECT_NE(m.find(c.fault), std::string::npos) << m;
  }
}

// Each name becomes part of a test name, so it must be unique and hold only letters and digits.
// Some rows pin more than their name says: UnknownTop also has an empty bus list, so the unknown
// key must be reported ahead of it, and SpeedsNotRising repeats speed 0, so an equal start speed
// is refused as well as a lower one.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadBusCatalogue,
    ::testing::Values(
        BadCase{"NotJson", "{ buses: ", "(file)", "not valid JSON"},
        BadCase{"NoBuses", "{}", "(file)", "missing entry \"buses\""},
        BadCase{"EmptyBuses", R"({ "buses": [] })", "buses", "non-empty"},
        BadCase{"UnknownTop", R"({ "buses": [], "bsues": 1 })", "(file).bsues", "unknown"},
        BadCase{"NoGears", bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1 })"), "buses[0].Gears",
                "missing"},
        BadCase{"EmptyGears", bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1, "Gears": [] })"),
                "buses[0].Gears", "non-empty"},
        BadCase{"GearNoFive", bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1,
                         "Gears": [ { "gearNo": 5, "speed": 0, "gearTorque": 1 } ] })"),
                "buses[0].Gears[0].gearNo", "1 to 4"},
        BadCase{"SpeedsNotRising",
                bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1, "Gears": [ )" + kGear +
                    R"(, { "gearNo": 2, "speed": 0, "gearTorque": 1 } ] })"),
                "buses[0].Gears[1].speed", "above the previous"},
        BadCase{"FirstGearNotAtZero", bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1,
                         "Gears": [ { "gearNo": 1, "speed": 5, "gearTorque": 1 } ] })"),
                "buses[0].Gears[0].speed", "start at 0"},
        BadCase{"NegativeTorque", bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1,
                         "Gears": [ { "gearNo": 1, "speed": 0, "gearTorque": -1 } ] })"),
                "buses[0].Gears[0].gearTorque", "got -1"},
        BadCase{"TorqueNotWhole", bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1,
                         "Gears": [ { "gearNo": 1, "speed": 0, "gearTorque": 1.5 } ] })"),
                "buses[0].Gears[0].gearTorque", "whole number"},
        BadCase{"BusNoOutOfPlace",
                bus(R"({ "BusNo": 3, "DefaultBrakeForce": 1, "Gears": [ )" + kGear + " ] }"),
                "buses[0].BusNo", "position"},
        BadCase{"BrakeAsText",
                bus(R"({ "BusNo": 0, "DefaultBrakeForce": "hard", "Gears": [ )" + kGear + " ] }"),
                "buses[0].DefaultBrakeForce", "whole number"},
        BadCase{"UnknownBusKey",
                bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1, "Gear": [], "Gears": [ )" + kGear +
                    " ] }"),
                "buses[0].Gear", "unknown"},
        BadCase{"ZeroMass", withSection(R"("physics": { "mass_kg": 0 })"), "physics.mass_kg",
                "above 0"},
        BadCase{"BadBodySize", withSection(R"("physics": { "bodySize_m": [1, 2] })"),
                "physics.bodySize_m", "three numbers"},
        BadCase{"MaxSpeedZero", withSection(R"("controller": { "MaxSpeed": 0 })"),
                "controller.MaxSpeed", "1 to 1000"},
        BadCase{"EngineUnknownKey", withSection(R"("engine": { "idle": 700 })"), "engine.idle",
                "unknown"},
        BadCase{"RedLineBelowShift",
                withSection(R"("engine": { "shift_rpm": 2100, "redline_rpm": 2000 })"),
                "engine.redline_rpm", "not be below"},
        BadCase{"IdleZero", withSection(R"("engine": { "idle_rpm": 0 })"), "engine.idle_rpm",
                "above 0"},
        BadCase{"BusMaxSpeedZero",
                bus(R"({ "BusNo": 0, "DefaultBrakeForce": 1, "MaxSpeed": 0, "Gears": [ )" + kGear +
                    " ] }"),
                "buses[0].MaxSpeed", "1 to 1000"},
        BadCase{"NegativeCoastingDrag", withSection(R"("controller": { "AppliedDrag": -1 })"),
                "controller.AppliedDrag", "0 to 100"}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through loadBusCatalogue, since the parser alone never opens a file. The path takes the
// place of the file name and the entry is (file), so the error has the same form as a parse error.
TEST(BusCatalogueFile, AMissingFileIsNamed) {
  try {
    loadBusCatalogue("/nonexistent/buses.json");
    FAIL();
  } catch (const world::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/buses.json: (file): cannot be opened"),
              std::string::npos);
  }
}

TEST(BusPhysicsHelper, BuildsTheBodyShellWheelsAndCentreOfMass) {
  platform::Engine engine;
  engine.addModule(std::make_unique<platform::PhysicsWorld>());
  platform::Scene& scene = engine.activeScene();
  platform::GameObject* busObject = scene.createObject("Bus");
  platform::GameObject* w[4];
  // The wheels are created at the scene root on purpose: the parent check further down then proves
  // that the helper moved them under the bus.
  for (int i = 0; i < 4; ++i) w[i] = scene.createObject("W" + std::to_string(i));
  BusPhysicsTuning t;
  // The order is front right, front left, back right, back left. The last one is null to show that
  // the other three are still built.
  const BusPhysicsParts p = buildBusPhysics(*busObject, {w[0], w[1], w[2], nullptr}, t);
  // Fatal because the next line reads through the pointer.
  ASSERT_NE(p.body, nullptr);
  // A literal on purpose: together with the default tuning passed in, it pins the default mass
  // itself and not just that the value is copied.
  EXPECT_EQ(p.body->mass(), 12000.0f);
  EXPECT_EQ(p.shell->size(), t.bodySize_m);
  ASSERT_NE(p.frontRight, nullptr);
  EXPECT_EQ(p.backLeft, nullptr) << "a missing wheel object is skipped";
  EXPECT_EQ(w[0]->transform().parent(), &busObject->transform());
  // Front right sits at plus half the track on X and at the front axle on Z. The next two checks
  // cover the mirrored X and the rear axle.
  EXPECT_EQ(w[0]->transform().localPosition(),
            platform::Vec3(t.halfTrack_m, t.wheelTopY_m, t.frontAxleZ_m));
  EXPECT_EQ(w[1]->transform().localPosition().x, -t.halfTrack_m) << "front left is on -X";
  EXPECT_EQ(w[2]->transform().localPosition().z, t.rearAxleZ_m);
  EXPECT_EQ(p.frontLeft->suspensionSpring.spring, t.springStiffness_Npm);
  EXPECT_EQ(p.frontLeft->radius, t.wheelRadius_m);
  ASSERT_NE(p.com, nullptr);
  EXPECT_EQ(p.com->name(), "COM");
  EXPECT_EQ(p.com->transform().localPosition(), t.centerOfMass_m);
  // A second call reuses the COM child.
  const BusPhysicsParts again = buildBusPhysics(*busObject, {}, t);
  EXPECT_EQ(again.com, p.com);
  engine.shutdown();
}

}  // namespace

namespace {}  // namespace
