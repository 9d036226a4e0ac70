// The parking courses file: the shipped one loads as the game uses it, and a damaged one stops
// with "<file>: <entry>: <fault>".

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/environment/content_error.h"
#include "game/modes/parking_course.h"

namespace {

using parking::ParkingCourse;

// Checks the course loader from two sides: the shipped file must load with the content the game
// relies on, and generated files with one fault each must be refused with a message that places
// the fault. The generated text starts from a valid Course whose parts are raw JSON strings;
// with() swaps one part, file() wraps the courses into a whole file, and the table pairs each
// result with its expected message.
std::vector<ParkingCourse> shipped() {
  return parking::loadParkingCourses(std::string(CITYBUS_SOURCE_DIR) +
                                     "/assets/parking/courses.json");
}

TEST(ParkingCourseFile, TheShippedCoursesAreThirtyInLevelOrder) {
  const auto courses = shipped();
  ASSERT_EQ(courses.size(), 30u);
  int reversing = 0, withCars = 0;
  for (std::size_t i = 0; i < courses.size(); ++i) {
    const ParkingCourse& c = courses[i];
    // Levels in the file count from 1, the vector from 0.
    EXPECT_EQ(c.level, static_cast<int>(i) + 1);
    EXPECT_GE(c.path.size(), 2u);
    bool reverses = false;
    for (const auto& p : c.path) reverses |= p.dir == -1;
    // Adds at most one per course however many points are reversed, while withCars below adds one
    // for each car obstacle.
    reversing += reverses;
    for (const auto& o : c.obstacles) withCars += o.kind == parking::ObstacleKind::Car;
  }
  EXPECT_GE(reversing, 6) << "a set of reversing courses";
  EXPECT_GT(withCars, 0);
  // The first course carries the five lesson zones.
  ASSERT_EQ(courses[0].zones.size(), 5u);
  EXPECT_EQ(courses[0].zones.front().name, "T1");
  EXPECT_EQ(courses[0].zones.back().name, "T5");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(courses[static_cast<size_t>(i)].checks.empty()) << i;
  // Courses 14 and 15 start facing away from the bay: the level opens in reverse.
  EXPECT_EQ(courses[13].startDirection(), -1);
  EXPECT_EQ(courses[0].startDirection(), 1);
}

// One valid course, with any part swapped for a damaged one.
struct Course {
  std::string level = "1";
  std::string bay = R"({"x": 0, "z": 20, "heading": 0})";
  std::string obstacles = "[]";
  // Ends on the default bay centre at (0, 20), as a valid course must. Changing one of the two
  // alone breaks that match.
  std::string path = R"([{"x": 0, "z": 0, "dir": 1}, {"x": 0, "z": 20, "dir": 1}])";
  // Appended straight after the path, so a value has to begin with its own comma.
  std::string extra;
  std::string text() const {
    return R"({"level": )" + level +
           R"(, "name": "c", "start": {"x": 0, "z": 0, "heading": 0}, "bay": )" + bay +
           R"(, "obstacles": )" + obstacles + R"(, "path": )" + path + extra + "}";
  }
};

// Valid courses are numbered 1 to count, but the broken one keeps its own level, "1" unless
// changed. A course damaged elsewhere must therefore go at index 0, or its level would be a second
// fault. With brokenAt at -1 all of them are valid.
std::string file(int count, Course broken = {}, int brokenAt = -1) {
  std::string s = R"({"courses": [)";
  for (int i = 0; i < count; ++i) {
    if (i) s += ",";
    Course c = i == brokenAt ? broken : Course{};
    if (i != brokenAt) c.level = std::to_string(i + 1);
    s += c.text();
  }
  return s + "]}";
}

// Takes a pointer to member, so one helper can replace whichever part a case damages.
Course with(std::string Course::*field, std::string value) {
  Course c;
  c.*field = std::move(value);
  return c;
}

struct Damage {
  const char* what;
  std::string text;
  const char* message;
};

class ParkingCourseDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(ParkingCourseDamage, IsRefusedNamingTheFileEntryAndFault) {
  const Damage& d = GetParam();
  try {
    parking::parseParkingCourses(d.text, "courses.json");
    // FAIL records the failure and returns without throwing, so the handler below sees only what
    // the parser threw.
    FAIL() << d.what << " was accepted";
  } catch (const world::ContentError& e) {
    // Looks for the expected text anywhere in the message, so a row may give just its beginning.
    EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos)
        << d.what << ": " << e.what();
  }
}

// Each row should hold a single fault, with the rest of the file valid. The bay at z 99 also no
// longer matches its path, so that row fixes an order too: the range fault is the one reported.
// Faults of the file as a whole name "(file)" as the entry, others give the index, as in
// courses[0].path[1].
INSTANTIATE_TEST_SUITE_P(
    Table, ParkingCourseDamage,
    ::testing::Values(
        Damage{"not JSON", "{", "courses.json: (file): not valid JSON"},
        Damage{"29 courses", file(29), "courses.json: (file): \"courses\" has 29 entries"},
        Damage{"levels out of order", file(30, with(&Course::level, "7"), 2),
               "courses.json: courses[2]: \"level\" is 7, but the courses run in level order"},
        Damage{"a bay outside the yard",
               file(30, with(&Course::bay, R"({"x": 0, "z": 99, "heading": 0})"), 0),
               "courses.json: courses[0].bay: \"z\" is 99, outside -60..60"},
        Damage{"an unknown obstacle",
               file(30, with(&Course::obstacles, R"([{"kind": "tree", "x": 1, "z": 1}])"), 0),
               "courses.json: courses[0].obstacles[0]: \"kind\" is \"tree\""},
        Damage{
            "a length on a cone",
            file(30, with(&Course::obstacles, R"([{"kind": "cone", "x": 1, "z": 1, "length": 3}])"),
                 0),
            "courses.json: courses[0].obstacles[0]: \"length\" is for barriers and kerbs only"},
        Damage{"a path that misses the bay",
               file(30,
                    with(&Course::path,
                         R"([{"x": 0, "z": 0, "dir": 1}, {"x": 0, "z": 12, "dir": 1}])"),
                    0),
               "courses.json: courses[0]: \"path\" does not end at the bay's centre"},
        Damage{"a path direction of 0",
               file(30,
                    with(&Course::path,
                         R"([{"x": 0, "z": 0, "dir": 1}, {"x": 0, "z": 20, "dir": 0}])"),
                    0),
               "courses.json: courses[0].path[1]: \"dir\" must be 1 (forwards) or -1"},
        Damage{"a lesson zone T6",
               file(30, with(&Course::extra, R"(, "zones": [{"name": "T6", "x": 0, "z": 0}])"), 0),
               "courses.json: courses[0].zones[0]: \"name\" is \"T6\", not T1 to T5"},
        Damage{"an unknown field", file(30, with(&Course::extra, R"(, "speed": 3)"), 0),
               "courses.json: courses[0]: unknown field \"speed\""}));

TEST(ParkingCourseFile, AMissingFileNamesItself) {
  try {
    parking::loadParkingCourses("/nonexistent/parking/courses.json");
    FAIL();
  } catch (const world::ContentError& e) {
    // Compared whole, unlike the table's messages: the path is given as it was passed in, with
    // nothing after the fault.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/parking/courses.json: (file): cannot be read");
  }
}

}  // namespace
