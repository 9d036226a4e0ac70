#pragma once
// The citybus command line.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Ranges of the number options: generous for any real run, but finite, so a typo such as
// "1e309" or "inf" is refused instead of running for ever.
inline constexpr long long kMaxFrames = 100'000'000;  // about 19 days at 60 frames a second
inline constexpr double kMaxSeconds = 1'000'000;      // about 11.5 days

enum class DisplayMode { Window, Offscreen, Headless };

struct Options {
  DisplayMode display = DisplayMode::Window;
  std::optional<long long> frames;  // stop after this many frames
  std::optional<double> seconds;    // stop after this much unscaled frame time
  unsigned long long seed = 1;
  bool seedGiven = false;
  std::string dataDir;  // empty: the user's data directory
  std::string reportPath;
  std::string screenshotPath;
  std::string inputScriptPath;
  std::string dumpUiPath;
  bool printPrefs = false;
  std::vector<std::pair<std::string, std::string>> setPrefs;  // in the order given
  std::string mode;          // "free", "challenge", "endless" or empty
  std::optional<int> route;  // career route to open directly
  // Parking mode (its own block, so other modes' options merge beside it).
  std::optional<int> parking;    // parking level to open directly, 1 to 30
  std::optional<int> challenge;  // challenge to open directly
  bool autopilot = false;
  bool untilResult = false;
  bool progress = false;  // print progress lines while running
  bool fullscreen = false;
  bool noVsync = false;
  bool widgetDemo = false;
  bool help = false;
  // Adverts and the network.
  bool offline = false;          // the network is unreachable for the run
  std::optional<double> adFill;  // both advert networks' fill rate, 0..1
  // Replays: record this run's input, or play a recorded run back.
  std::string recordPath;
  std::string replayPath;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string helpText();

}  // namespace app
