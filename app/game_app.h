#pragma once
// One run of the game: opens the save file, builds the engine with the modules the display
// mode needs, registers the scenes, runs frames until a stop condition, then writes what was
// asked for (screenshot, widget dump, report) and commits the save file.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/display.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/report.h"
#include "game/state/replay_saver.h"

namespace platform {
class Engine;
class Preferences;
}  // namespace platform

namespace app {

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();
  int run();

 private:
  bool openSaveFile();
  // 0 when every --set-pref was stored; else the exit code (2 refused, 1 not written).
  int applySetPrefs();
  void printPrefs() const;
  // False (each failure printed) when an output file of the run cannot be written.
  bool checkOutputFiles() const;
  // 0, or 2 (printed) when the --input-script file is refused.
  int loadScript();
  bool buildEngine();
  // --replay: the recorded start in place of the command line's, and a memory-only save
  // holding the recorded values. 0, or 2 (printed) when the file is refused.
  int loadReplay();
  // The replay of the run up to `frames` frames, written to `path`; empty, else why not.
  std::string writeReplayTo(const std::string& path, long long frames);
  bool writeRecording();
  // "Save replay": the run so far, into the data folder's replays/ (see replay_saver.h).
  ReplaySaveResult saveReplayNow();
  void loop();
  void printProgress(double fps, double frameMs) const;
  // Writes the output files and commits the save; false when a file could not be written or
  // the last save failed.
  bool finish();
  // Commits the save; false (and "Progress could not be saved" with the reason on stderr) when
  // it could not.
  bool saveOnQuit();

  Options options_;
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Preferences> prefs_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<platform::Engine> engine_;
  std::optional<platform::InputScript> script_;
  Report report_;
  FrameTimes frameTimes_;
  std::optional<Replay> replay_;  // what --replay plays
  // What --record and "Save replay" write; kept through every run but a replay without
  // --record.
  Replay recording_;
  long long framesRun_ = 0;
  double secondsRun_ = 0;
};

}  // namespace app
