#pragma once
// Replay files (--record / --replay): the run's seed and start (mode, route, autopilot), the
// save's values when it started, every input that reached the game with its frame number, the
// number of frames run and, for a window, each frame's time step. A replay starts a run from
// exactly that and plays the input back, so it reaches the same report bit for bit.
//
// A replay never touches the player's save: it plays on a memory-only copy of the recorded
// values. A file that is not a replay is refused with its name and the fault.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/prefs/preferences.h"

namespace app {

// A replay file bigger than this is refused unread (a recording of hours of play is far less).
inline constexpr std::size_t kMaxReplayBytes = 64u << 20;

struct Replay {
  unsigned long long seed = 1;
  std::string mode;
  std::optional<int> route;
  bool autopilot = false;
  long long frames = 0;
  std::vector<double> frameSeconds;  // empty: every frame was 1/60 s
  std::vector<platform::PrefEntry> prefs;
  std::vector<platform::Input::Recorded> events;
};

// Empty on success, else why not.
std::string writeReplay(const std::string& path, const Replay& replay);

// Where "Save replay" writes: `folder`/replay-YYYYMMDD-HHMMSS.replay from the UTC time, with
// "-2", "-3", ... before the extension while that name is taken. The name holds digits and
// dashes only, whatever the folder is called.
std::filesystem::path newReplayPath(const std::filesystem::path& folder, std::time_t now);
// nullopt (error set) when the file cannot be read or is not a replay.
std::optional<Replay> readReplay(const std::string& path, std::string& error);

}  // namespace app
