// A bad city file is refused with a message naming the file, the entry and the fault.

#include <gtest/gtest.h>

#include "game/environment/content_error.h"
#include "game/environment/road_network.h"
#include "tests/game/environment/city_fixture.h"

namespace world {
namespace {

using testing::patchedCity;
using testing::TempFile;

// Breaks a good small city in one place at a time and checks that loading it throws a ContentError
// whose message has the form path, entry, fault. Each table row holds a merge patch and the two
// pieces of text to look for; the test writes the patched city to a temp file, loads it and
// searches the message. Three plain tests cover what the table cannot: the unpatched city must
// load, and text that is not JSON and a file that does not exist must be reported against the file
// as a whole.
struct BadCase {
  const char* name;
  const char* patch;  // merged into the small city
  const char* entry;  // expected in the message
  const char* fault;  // expected in the message
};

// A merge patch goes into objects field by field but replaces lists whole. Removing the depot
// leaves the other starts alone, while a row that spoils one column must list every column it
// still wants. Some rows therefore break more than one thing: those that keep only West St and
// East St leave the fixture's bay heading toward a Mid St that is gone. They still expect the
// column to be named, so the loader has to report grid faults before bay faults. Keep this in mind
// when reordering its checks.
const BadCase kBadCases[] = {
    {"missing_columns", R"({"grid": {"columns": null}})", "grid", "missing field \"columns\""},
    {"missing_street_name",
     R"({"grid": {"columns": [{"x": 0, "lanes": 1}, {"name": "Mid St", "x": 80, "lanes": 1}]}})",
     "grid.columns[0]", "missing field \"name\""},
    {"missing_starts", R"({"starts": null})", "(top level)", "missing field \"starts\""},
    {"missing_depot", R"({"starts": {"depot": null}})", "starts", "missing field \"depot\""},
    {"negative_lane_width", R"({"road": {"lane_width_m": -3.5}})", "road",
     "\"lane_width_m\" must be positive (got -3.5)"},
    {"traffic_pace_above_the_limit",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1, "speed_kmh": 40,
                               "traffic_kmh": 45},
                              {"name": "East St", "x": 160, "lanes": 1}]}})",
     "grid.columns[0] \"West St\"",
     "\"traffic_kmh\" must be at most the street's limit \"speed_kmh\" 40 (got 45)"},
    {"zero_traffic_pace", R"({"road": {"traffic_kmh": 0}})", "road",
     "\"traffic_kmh\" must be positive (got 0)"},
    {"negative_bay_width",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "from": "West St",
                   "toward": "Mid St", "at_m": 40, "width_m": -2}]})",
     "bays[0] \"Corner Shop\"", "\"width_m\" must be positive (got -2)"},
    {"zero_bay_length",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "from": "West St",
                   "toward": "Mid St", "at_m": 40, "length_m": 0}]})",
     "bays[0] \"Corner Shop\"", "\"length_m\" must be positive"},
    {"unknown_lane_count",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 3},
                               {"name": "East St", "x": 160, "lanes": 1}]}})",
     "grid.columns[0] \"West St\"", "must be 1 or 2 lanes each way (got 3)"},
    {"lane_count_as_text",
     R"({"grid": {"rows": [{"name": "South Rd", "z": 0, "lanes": "two"},
                            {"name": "North Rd", "z": 160, "lanes": 1}]}})",
     "grid.rows[0] \"South Rd\"", "must be 1 or 2 lanes each way (got \"two\")"},
    {"bay_on_unknown_street",
     R"({"bays": [{"name": "Corner Shop", "street": "Nowhere Lane", "direction": "forward",
                   "at_m": 40}]})",
     "bays[0] \"Corner Shop\"", "\"Nowhere Lane\" is not a street of this file"},
    {"bay_off_the_street_end",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "direction": "forward",
                   "at_m": 400}]})",
     "bays[0] \"Corner Shop\"", "lies beside no street"},
    {"bay_into_a_junction",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "from": "West St",
                   "toward": "Mid St", "at_m": 6}]})",
     "bays[0] \"Corner Shop\"", "lies beside no street lane"},
    {"bay_from_a_street_that_does_not_meet",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "from": "South Rd",
                   "toward": "Mid St", "at_m": 40}]})",
     "bays[0] \"Corner Shop\"", "does not meet the \"from\" street \"South Rd\""},
    {"bay_too_wide_for_the_pavement",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "from": "West St",
                   "toward": "Mid St", "at_m": 40, "width_m": 6}]})",
     "bays[0] \"Corner Shop\"", "more than the kerb, pavement and verge"},
    {"overlapping_bays",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "from": "West St",
                   "toward": "Mid St", "at_m": 40},
                  {"name": "Bakery", "street": "Centre Rd", "from": "West St",
                   "toward": "Mid St", "at_m": 50}],
         "career_routes": null})",
     "bays[1] \"Bakery\"", "overlaps the bay \"Corner Shop\""},
    {"duplicate_bay_name",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "direction": "forward",
                   "at_m": 40},
                  {"name": "Corner Shop", "street": "North Rd", "direction": "forward",
                   "at_m": 40}]})",
     "bays[1] \"Corner Shop\"", "used twice"},
    {"bad_set_in",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "direction": "forward",
                   "at_m": 40, "set_in": "roof"}]})",
     "bays[0] \"Corner Shop\"", "\"set_in\" must be \"pavement\" or \"kerb_lane\""},
    {"route_stop_is_no_bay", R"({"career_routes": [{"name": "Route 1", "stops": ["Moon"]}]})",
     "career_routes[0] \"Route 1\"", "stop \"Moon\" is not a bay"},
    {"start_on_missing_lane",
     R"({"starts": {"depot": {"street": "West St", "direction": "forward", "at_m": 40,
                              "lane": 1}}})",
     "starts.depot", "lane 1 does not exist"},
    {"duplicate_street_name",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1},
                               {"name": "West St", "x": 160, "lanes": 1}]}})",
     "grid.columns[1] \"West St\"", "used twice"},
    {"two_streets_on_one_line",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1},
                               {"name": "Mid St", "x": 0, "lanes": 1}]}})",
     "grid.columns[1] \"Mid St\"", "same line as \"West St\""},
    {"span_names_unknown_row",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1, "from": "Elm Rd"},
                               {"name": "East St", "x": 160, "lanes": 1}]}})",
     "grid.columns[0] \"West St\"", "\"from\" names \"Elm Rd\", which is not a row"},
    {"dead_end_inside_the_map",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1},
                               {"name": "Spur St", "x": 40, "lanes": 1, "to": "Centre Rd"},
                               {"name": "Mid St", "x": 80, "lanes": 1},
                               {"name": "East St", "x": 160, "lanes": 1}],
                  "rows": [{"name": "South Rd", "z": 0, "lanes": 1},
                           {"name": "Centre Rd", "z": 80, "lanes": 1, "from": "Mid St"},
                           {"name": "North Rd", "z": 160, "lanes": 1}]},
         "bays": [], "career_routes": null})",
     "grid.columns[1] \"Spur St\"", "north end meets no crossing street"},
    {"stub_ending_inside_the_map",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1},
                               {"name": "Mid St", "x": 80, "lanes": 1, "from": "Centre Rd",
                                "extend_before_m": 20},
                               {"name": "East St", "x": 160, "lanes": 1}]}})",
     "grid.columns[1] \"Mid St\"", "stops inside the map"},
    {"block_too_short",
     R"({"grid": {"rows": [{"name": "South Rd", "z": 0, "lanes": 1},
                            {"name": "Centre Rd", "z": 12, "lanes": 1},
                            {"name": "North Rd", "z": 160, "lanes": 1}]}})",
     "grid.columns[0] \"West St\"", "too short for its junctions"},
    {"misspelt_optional_field",
     R"({"grid": {"columns": [{"name": "West St", "x": 0, "lanes": 1, "extend_after": 40},
                               {"name": "East St", "x": 160, "lanes": 1}]}})",
     "grid.columns[0] \"West St\"", "unknown field \"extend_after\""},
    {"lane_given_for_a_bay",
     R"({"bays": [{"name": "Corner Shop", "street": "Centre Rd", "direction": "forward",
                   "at_m": 40, "lane": 0}]})",
     "bays[0] \"Corner Shop\"", "unknown field \"lane\""},
    {"absurd_number", R"({"highway": {"name": "Coast Hwy", "lanes": 2, "heading_deg": 90,
                                       "start": {"column": "East St", "row": "Centre Rd"},
                                       "path": [{"straight_m": 1e30}]}})",
     "highway.path[0]", "\"straight_m\" is out of range"},
    {"unknown_top_level_section", R"({"tramways": []})", "(top level)",
     "unknown field \"tramways\""},
    {"highway_from_unknown_junction",
     R"({"highway": {"name": "Coast Hwy", "lanes": 2, "heading_deg": 90,
                     "start": {"column": "East St", "row": "Elm Rd"},
                     "path": [{"straight_m": 500}]}})",
     "highway.start", "\"Elm Rd\" is not a row of the grid"},
    {"highway_along_a_street",
     R"({"highway": {"name": "Coast Hwy", "lanes": 2, "heading_deg": 5,
                     "start": {"column": "East St", "row": "Centre Rd"},
                     "path": [{"straight_m": 500}]}})",
     "highway", "too close alongside"},
    {"highway_through_the_city",
     R"({"highway": {"name": "Coast Hwy", "lanes": 2, "heading_deg": 225,
                     "start": {"column": "East St", "row": "North Rd"},
                     "path": [{"straight_m": 500}]}})",
     "highway", "runs through a building lot"},
    {"highway_piece_without_length",
     R"({"highway": {"name": "Coast Hwy", "lanes": 2, "heading_deg": 90,
                     "start": {"column": "East St", "row": "Centre Rd"},
                     "path": [{"radius_m": 500}]}})",
     "highway.path[0]", "needs \"straight_m\" or \"turn_deg\""},
};

// The table's runs are registered under the prefix given below, as Cases/BadCityFile. The plain
// tests named BadCityFile therefore form a separate suite and do not clash with this fixture
// class.
class BadCityFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCityFile, IsRefusedNamingFileEntryAndFault) {
  const BadCase& c = GetParam();
  // Named after the case, so cases running at the same time in separate processes do not overwrite
  // each other's file. It is declared outside the try block because the handler still needs its
  // path, and the file is removed when the test returns.
  TempFile file(std::string(c.name) + ".json", patchedCity(c.patch));
  try {
    RoadNetwork::load(file.path());
    // Reached only when the load returns normally. An exception of another type passes the handler
    // below and is reported by the test framework as a failure, so a bad file must be refused with
    // ContentError and nothing else.
    FAIL() << "accepted a bad file";
  } catch (const ContentError& e) {
    const std::string msg = e.what();
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the path. A path that turns up later in the text does not count.
    EXPECT_EQ(msg.rfind(file.path() + ": ", 0), 0u) << msg;
    // The separators on both sides make the entry match as a whole. Looking for ": grid: " does
    // not accept a message about grid.columns[0], and ": starts: " does not accept one about
    // starts.depot, which a bare search for the word would.
    EXPECT_NE(msg.find(std::string(": ") + c.entry + ": "), std::string::npos) << msg;
    // Only a part of the fault need be given. The row with a bay length of 0 stops at "must be
    // positive", while the row with a bay width of -2 also expects the value, "(got -2)".
    EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
  }
}

// The generator uses the case name as the end of the test name, so a single row can be run as
// Cases/BadCityFile.IsRefusedNamingFileEntryAndFault/zero_traffic_pace. The framework accepts only
// letters, digits and underscores there and needs each name to be unique, which binds the name
// field of every new row.
INSTANTIATE_TEST_SUITE_P(Cases, BadCityFile, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The control for the table: if the small city were itself refused, a row could fail, or even
// pass, because of a fault its patch did not make. The empty patch changes nothing but still takes
// the text through the same parsing and writing as the rows.
TEST(BadCityFile, TheFixtureItselfIsGood) {
  TempFile file("good.json", patchedCity("{}"));
  EXPECT_NO_THROW(RoadNetwork::load(file.path()));
}

TEST(BadCityFile, BrokenJsonNamesTheFile) {
  // Written as raw text, because patchedCity would parse it and throw inside the test before any
  // file was made. The text stops in the middle of a list, so it cannot be read as a shorter valid
  // document.
  TempFile file("broken.json", "{\"grid\": [1, 2,");
  try {
    RoadNetwork::load(file.path());
    FAIL();
  } catch (const ContentError& e) {
    // No entry can be named when the text does not parse, so "(file)" stands in its place. Only
    // the beginning of the fault is compared, which leaves room for details of the parse error
    // after it.
    EXPECT_NE(std::string(e.what()).find(file.path() + ": (file): not valid JSON"),
              std::string::npos)
        << e.what();
  }
}

TEST(BadCityFile, MissingFileNamesTheFile) {
  try {
    RoadNetwork::load("/nonexistent/city.json");
    FAIL();
  } catch (const ContentError& e) {
    // The whole message is fixed here, with nothing before or after it. The macro compares the
    // characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(e.what(), "/nonexistent/city.json: (file): cannot be opened");
  }
}

}  // namespace
}  // namespace world
