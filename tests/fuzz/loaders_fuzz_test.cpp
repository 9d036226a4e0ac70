// Every content loader and the input-script parser fed seeded damage of the shipped files: each
// case either loads or is refused with the loader's own error naming the file; no crash, no
// other exception. CITYBUS_FUZZ_CASES raises the count (make fuzz); a failure prints the seed,
// which fuzztest::mutate turns back into the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/environment/city_layout.h"
#include "game/environment/content_error.h"
#include "game/menu/menu_links.h"
#include "game/modes/parking_course.h"
#include "game/modes/challenge.h"
#include "game/passengers/career_routes.h"
#include "game/state/settings.h"
#include "game/vehicle/bus_catalogue.h"
#include "mutator.h"
#include "platform/core/log.h"
#include "platform/ui/input_script.h"

namespace {

std::string shipped(const char* relative) {
  std::ifstream in(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets" / relative,
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Quiet while it runs: thousands of refused scripts would bury a real failure in warnings.
struct QuietLog {
  QuietLog() { platform::log::setPrintLevel(platform::LogLevel::Error); }
  ~QuietLog() { platform::log::setPrintLevel(platform::LogLevel::Info); }
};

// Runs load on every damaged case; Refusal is the one exception type that may come out, and its
// message must name the file.
template <class Refusal>
void fuzzLoader(const std::string& original, const std::string& fileName,
                const std::function<void(const std::string&)>& load) {
  ASSERT_FALSE(original.empty()) << fileName << " was not found";
  QuietLog quiet;
  ASSERT_NO_THROW(load(original)) << "the shipped " << fileName << " must load";
  int loaded = 0, refused = 0;
  const int cases = fuzztest::caseCount();
  for (int seed = 1; seed <= cases; ++seed) {
    std::string damaged = fuzztest::mutate(original, static_cast<std::uint64_t>(seed));
    try {
      load(damaged);
      ++loaded;
    } catch (const Refusal& e) {
      ++refused;
      if (std::string(e.what()).find(fileName) == std::string::npos) {
        ADD_FAILURE() << "seed " << seed << ": the message does not name " << fileName << ": "
                      << e.what();
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "seed " << seed << ": an exception of the wrong kind: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "seed " << seed << ": a non-standard exception";
    }
    if (::testing::Test::HasFailure()) return;  // the first seed is the one to look at
  }
  // Damage that never refuses anything would test nothing.
  EXPECT_GT(refused, cases / 10) << loaded << " loaded";
}

TEST(LoaderFuzz, CityLayout) {
  fuzzLoader<world::ContentError>(
      shipped("world/city.json"), "fuzz/city.json",
      [](const std::string& t) { world::parseCityLayout(t, "fuzz/city.json"); });
}

TEST(LoaderFuzz, CareerRoutes) {
  fuzzLoader<world::ContentError>(
      shipped("routes.json"), "fuzz/routes.json",
      [](const std::string& t) { parseCareerRoutes(t, "fuzz/routes.json"); });
}

TEST(LoaderFuzz, ParkingCourses) {
  fuzzLoader<world::ContentError>(
      shipped("parking/courses.json"), "fuzz/courses.json",
      [](const std::string& t) { parking::parseParkingCourses(t, "fuzz/courses.json"); });
}

TEST(LoaderFuzz, BusCatalogue) {
  fuzzLoader<world::ContentError>(
      shipped("buses.json"), "fuzz/buses.json",
      [](const std::string& t) { parseBusCatalogue(t, "fuzz/buses.json"); });
}

TEST(LoaderFuzz, Challenges) {
  fuzzLoader<world::ContentError>(
      shipped("challenges.json"), "fuzz/challenges.json",
      [](const std::string& t) { parseChallenges(t, "fuzz/challenges.json"); });
}

TEST(LoaderFuzz, MenuLinks) {
  fuzzLoader<LinksError>(shipped("links.json"), "fuzz/links.json",
                         [](const std::string& t) { MenuLinks::parse(t, "fuzz/links.json"); });
}

TEST(LoaderFuzz, Settings) {
  fuzzLoader<SettingsError>(shipped("Settings.json"), "fuzz/Settings.json",
                            [](const std::string& t) { Settings::parse(t, "fuzz/Settings.json"); });
}

// The parser never throws: every fault is a line error, and what it quotes from the file is
// printable.
TEST(LoaderFuzz, InputScript) {
  const std::string original =
      "# a drive\n"
      "0 click Play\n"
      "0.5 hold Accelerator\n"
      "1 key down Up  # the arrow\n"
      "1.25 key up Up\n"
      "2 tilt -0.3\n"
      "2.5 touch down 640 400\n"
      "2.6 touch move 700.5 410\n"
      "2.7 touch up\n"
      "3 type Anna Lee\n"
      "3.5 release Accelerator\n";
  QuietLog quiet;
  const int cases = fuzztest::caseCount();
  int withErrors = 0;
  for (int seed = 1; seed <= cases; ++seed) {
    std::string damaged = fuzztest::mutate(original, static_cast<std::uint64_t>(seed));
    platform::InputScript s;
    try {
      s = platform::parseInputScript(damaged, "fuzz.txt");
    } catch (...) {
      FAIL() << "seed " << seed << ": the parser threw";
    }
    withErrors += s.errors.empty() ? 0 : 1;
    for (const auto& e : s.errors) {
      for (char c : e.message) {
        auto b = static_cast<unsigned char>(c);
        ASSERT_TRUE(b >= 0x20 && b != 0x7F) << "seed " << seed << ": raw byte " << int(b) << " in "
                                            << platform::escapeBytes(e.message);
      }
    }
    for (std::size_t i = 1; i < s.commands.size(); ++i) {
      ASSERT_LE(s.commands[i - 1].time, s.commands[i].time) << "seed " << seed;
    }
  }
  EXPECT_GT(withErrors, cases / 10);
}

}  // namespace
