#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <type_traits>
#include <variant>

#include "app/advert_report.h"
#include "app/desktop_opener.h"
#include "app/game_report.h"
#include "app/output_files.h"
#include "app/pref_commands.h"
#include "game/services/store_pages.h"
#include "game/state/display_settings.h"
#include "game/state/first_run_defaults.h"
#include "game/state/pref_keys.h"
#include "game/state/pref_schema.h"
#include "game/state/settings.h"
#include "game/vehicle/bus_catalogue.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/data_directory.h"
#include "platform/prefs/preferences.h"
#include "platform/render/renderer.h"
#include "platform/services/reachability.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "scenes/services_object.h"
#include "scenes/world/baked_light.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  setReplaySaver(nullptr);
  engine_.reset();
  display_.reset();
  if (prefs_) platform::Preferences::setInstance(nullptr);
}

bool GameApp::openSaveFile() {
  std::optional<std::filesystem::path> override;
  if (!options_.dataDir.empty()) override = options_.dataDir;
  auto dir = platform::prepareDataDirectory(override);
  if (!dir.ok()) {
    platform::log::error("cannot use the data directory " + dir.path.string() + ": " + dir.error);
    return false;
  }
  // Looking at the save (--prefs alone) never changes it, not even to repair it.
  auto access = options_.printPrefs && options_.setPrefs.empty() ? platform::PrefAccess::ReadOnly
                                                                 : platform::PrefAccess::ReadWrite;
  prefs_ = std::make_unique<platform::Preferences>(dir.path, access, gamePrefSchema());
  // No stored value outside its key's range reaches the game; --prefs still lists what is stored.
  installPrefRanges(*prefs_);
  dataDir_ = dir.path;
  platform::Preferences::setInstance(prefs_.get());
  return true;
}

int GameApp::applySetPrefs() {
  if (options_.setPrefs.empty()) return 0;
  // Every assignment is tried on a scratch store first, so a refused one leaves the save file
  // untouched rather than half-changed.
  platform::Preferences scratch;
  for (auto& [key, value] : options_.setPrefs) {
    if (auto error = applyPrefAssignment(scratch, key + "=" + value)) {
      std::fprintf(stderr, "citybus: --set-pref: %s; nothing was stored\n", error->c_str());
      return 2;
    }
  }
  std::string keys;
  for (auto& [key, value] : options_.setPrefs) keys += (keys.empty() ? "" : ", ") + key;
  if (!prefs_->persistent()) {
    std::fprintf(stderr, "citybus: --set-pref %s: %s; nothing was stored\n", keys.c_str(),
                 prefs_->saveBlockedReason().c_str());
    return 1;
  }
  for (auto& [key, value] : options_.setPrefs) {
    // On a save that never started, the first start's step that writes this key (such as
    // "Traffic" among the sound and steering values) would overwrite it: it is written now.
    writeFirstRunStepsOf(*prefs_, key);
    applyPrefAssignment(*prefs_, key + "=" + value);
  }
  // Committed now, not at the end of the run: a maintainer must hear at once when it failed.
  if (!prefs_->save()) {
    std::fprintf(stderr, "citybus: --set-pref %s: could not be written to %s: %s\n", keys.c_str(),
                 prefs_->filePath().string().c_str(), prefs_->lastSaveError().c_str());
    return 1;
  }
  return 0;
}

void GameApp::printPrefs() const {
  // The listing shows every bus of the garage; without a readable catalogue, the first bus.
  int busCount = 1;
  try {
    busCount =
        static_cast<int>(loadBusCatalogue(Settings::assetDirectory() / "buses.json").buses.size());
  } catch (const std::exception& e) {
    platform::log::warning(std::string("--prefs: per-bus keys of bus 0 only: ") + e.what());
  }
  std::fputs(listPreferences(*prefs_, busCount).c_str(), stdout);
}

bool GameApp::checkOutputFiles() const {
  bool ok = true;
  auto check = [&](const char* option, const std::string& path) {
    if (path.empty()) return;
    if (auto why = whyNotWritable(path)) {
      std::fprintf(stderr, "citybus: %s: cannot write %s: %s\n", option, path.c_str(),
                   why->c_str());
      ok = false;
    }
  };
  check("--report", options_.reportPath);
  check("--screenshot", options_.screenshotPath);
  check("--dump-ui", options_.dumpUiPath);
  check("--record", options_.recordPath);
  return ok;
}

int GameApp::loadReplay() {
  recording_.prefs = prefs_->entries();
  if (options_.replayPath.empty()) return 0;
  std::string error;
  replay_ = readReplay(options_.replayPath, error);
  if (!replay_) {
    std::fprintf(stderr, "citybus: --replay %s: %s\n", options_.replayPath.c_str(), error.c_str());
    return 2;
  }
  options_.seed = replay_->seed;
  options_.mode = replay_->mode;
  options_.route = replay_->route;
  options_.autopilot = replay_->autopilot;
  if (!options_.frames || *options_.frames > replay_->frames) options_.frames = replay_->frames;
  // The recorded run's save, in memory: playing it back must not change the player's file.
  auto store = std::make_unique<platform::Preferences>();
  for (const platform::PrefEntry& e : replay_->prefs) {
    setPrefValue(*store, e.key, e.value);
  }
  installPrefRanges(*store);
  platform::Preferences::setInstance(store.get());
  prefs_ = std::move(store);
  if (!options_.recordPath.empty()) recording_.prefs = replay_->prefs;
  return 0;
}

std::string GameApp::writeReplayTo(const std::string& path, long long frames) {
  Replay replay;
  replay.seed = options_.seed;
  replay.mode = options_.mode;
  replay.route = options_.route;
  replay.autopilot = options_.autopilot;
  replay.frames = frames;
  replay.prefs = recording_.prefs;
  // Fixed steps (headless, offscreen) need no list: the replay steps 1/60 s as well.
  const auto steps = std::min<std::size_t>(recording_.frameSeconds.size(),
                                           static_cast<std::size_t>(std::max(0LL, frames)));
  const bool fixed =
      std::all_of(recording_.frameSeconds.begin(), recording_.frameSeconds.begin() + steps,
                  [](double dt) { return dt == 1.0 / 60.0; });
  if (!fixed)
    replay.frameSeconds.assign(recording_.frameSeconds.begin(),
                               recording_.frameSeconds.begin() + steps);
  if (auto* input = engine_->module<platform::Input>()) {
    for (const platform::Input::Recorded& e : input->recorded()) {
      if (e.frame < frames) replay.events.push_back(e);
    }
  }
  return writeReplay(path, replay);
}

ReplaySaveResult GameApp::saveReplayNow() {
  // Watching a replay makes nothing new worth keeping: the file being watched is the replay.
  if (replay_) return {{}, "this is a replay already"};
  const std::filesystem::path folder = dataDir_ / "replays";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {{}, "cannot make " + folder.string() + ": " + ec.message()};
  const std::filesystem::path path = newReplayPath(folder, std::time(nullptr));
  // The frame running now counts: its input (the press itself) is already recorded, so the
  // replay ends on this frame, with the panel up.
  const std::string error = writeReplayTo(path.string(), framesRun_ + 1);
  if (!error.empty()) return {{}, error};
  platform::log::info("replay saved: " + path.string());
  return {path.string(), {}};
}

bool GameApp::writeRecording() {
  std::string error = writeReplayTo(options_.recordPath, framesRun_);
  if (error.empty()) return true;
  std::fprintf(stderr, "citybus: --record %s: %s\n", options_.recordPath.c_str(), error.c_str());
  return false;
}

int GameApp::loadScript() {
  if (options_.inputScriptPath.empty()) return 0;
  // Read before anything else: a refused script is a bad command line, told at once and
  // before a run that would play without it.
  script_ = platform::loadInputScript(options_.inputScriptPath);
  if (script_->refused.empty()) return 0;
  std::fprintf(stderr, "citybus: --input-script %s: %s\n", options_.inputScriptPath.c_str(),
               script_->refused.c_str());
  return 2;
}

bool GameApp::buildEngine() {
  platform::EngineConfig config;
  config.seed = options_.seed;
  engine_ = std::make_unique<platform::Engine>(config);
  display_ = std::make_unique<Display>(options_);
  if (!display_->attach(*engine_, std::move(script_))) return false;
  if (auto* input = engine_->module<platform::Input>()) {
    if (!replay_ || !options_.recordPath.empty()) input->setRecording(true);
    if (replay_) {
      input->setReplay(replay_->events);
      display_->setLiveInput(false);
    }
  }

  scenes::RunSetup setup;
  setup.mode = options_.mode;
  setup.route = options_.route;
  setup.parking = options_.parking;
  setup.challenge = options_.challenge;
  setup.autopilot = options_.autopilot;
  setup.widgetDemo = options_.widgetDemo;
  // Light is baked only where it is drawn: a headless run skips the bake. Kept in the save's
  // folder, so the next start of the same city reuses it.
  if (display_->renderer()) {
    scenes::world::LightBakeConfig bake;
    bake.enabled = true;
    bake.cacheFolder = dataDir_;
    scenes::world::setLightBake(bake);
  }
  // The cut-scene is for players: headless, autopilot and scripted runs start driving at once.
  setup.openingShot = options_.display != DisplayMode::Headless && !options_.autopilot &&
                      options_.inputScriptPath.empty() && options_.replayPath.empty();
  scenes::registerBuildList(*engine_, setup);
  platform::network::setOffline(options_.offline);
  scenes::buildServicesObject(*engine_, scenes::ServicesOptions{dataDir_, options_.adFill});
  addAdvertReport(report_);
  store_pages::setOpener([](const std::string& address) { openWithDesktop(address); });

  report_.add([this](nlohmann::json& j) {
    j["scene"] = engine_->activeScene().name();
    j["frames"] = framesRun_;
    j["game_time"] = engine_->time().time();
    j["coins"] = getPref(pref::kCoins);
    // Non-empty when the file does not hold what the report says: the last save failed.
    j["save_error"] = platform::Preferences::instance().lastSaveError();
    // The Graphics settings the run applied last (the save's, or a step on the screen).
    const DisplaySettings& g = currentDisplaySettings();
    j["graphics"] = {{"fullscreen", g.fullscreen},
                     {"resolution", resolutionName(g.resolution)},
                     {"vsync", g.vsync},
                     {"quality_level", g.qualityLevel},
                     {"ui_scale_percent", g.uiScalePercent},
                     {"colour_blind", g.colourBlind}};
    frameTimes_.addTo(j);
  });
  addLevelReport(report_, *engine_);
  setReplaySaver([this] { return saveReplayNow(); });
  return true;
}

namespace {
constexpr const char* kMenuScene = "UI";
}  // namespace

void GameApp::loop() {
  using Clock = std::chrono::steady_clock;
  double nextProgress = 1.0;
  Clock::time_point lastProgress = Clock::now();
  long long lastProgressFrame = 0;
  while (!engine_->quitRequested()) {
    if (options_.frames && framesRun_ >= *options_.frames) break;
    if (options_.seconds && secondsRun_ >= *options_.seconds - 1e-9) break;
    if (!display_->pump()) break;
    display_->paceFrames(engine_->activeScene().name() == kMenuScene);
    double dt = display_->frameSeconds();
    const Clock::time_point frameStart = Clock::now();
    if (replay_ && framesRun_ < static_cast<long long>(replay_->frameSeconds.size())) {
      dt = replay_->frameSeconds[static_cast<std::size_t>(framesRun_)];
    }
    if (!replay_ || !options_.recordPath.empty()) recording_.frameSeconds.push_back(dt);
    engine_->frame(dt);
    // The frame's wall time includes the swap, where a software renderer does most of its work.
    const double frameMs =
        std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    frameTimes_.add(frameMs, display_->renderer() ? &display_->renderer()->stats() : nullptr);
    ++framesRun_;
    secondsRun_ += dt;
    if (options_.untilResult && levelShowsResult()) break;
    if (options_.progress && secondsRun_ >= nextProgress) {
      // Frames drawn per second of the wall clock: offscreen and headless runs step a fixed
      // 1/60 s, so this is how fast the machine keeps up, not the game's frame time.
      Clock::time_point now = Clock::now();
      double wall = std::chrono::duration<double>(now - lastProgress).count();
      const auto frames = static_cast<double>(framesRun_ - lastProgressFrame);
      double fps = wall > 0 ? frames / wall : 0;
      printProgress(fps, frames > 0 ? wall * 1000.0 / frames : 0);
      lastProgress = now;
      lastProgressFrame = framesRun_;
      nextProgress += 1.0;
    }
  }
}

void GameApp::printProgress(double fps, double frameMs) const {
  // One line a second from the report's own fields, so the demo says what a report would.
  nlohmann::json j = report_.build();
  std::string line = "t=" + std::to_string(static_cast<int>(secondsRun_)) + "s";
  line += " fps=" + std::to_string(static_cast<int>(std::lround(fps)));
  char ms[32];
  std::snprintf(ms, sizeof ms, " frame_ms=%.1f", frameMs);
  line += ms;
  if (const platform::Renderer* r = display_->renderer()) {
    line += " draw_calls=" + std::to_string(r->stats().drawCalls);
    line += " triangles=" + std::to_string(r->stats().triangles);
  }
  std::snprintf(ms, sizeof ms, " memory_mb=%.0f", memoryNowMb());
  line += ms;
  for (const char* key : {"scene", "result", "speed_kmh", "gear", "time_left", "stops_served",
                          "coins", "bus_position"}) {
    if (!j.contains(key)) continue;
    const auto& v = j[key];
    line += std::string(" ") + key + "=";
    if (v.is_number_float()) {
      line += std::to_string(static_cast<int>(v.get<double>()));
    } else if (v.is_array()) {  // a position: whole metres are enough to follow a run
      std::string xs;
      for (const auto& e : v) {
        xs += (xs.empty() ? "" : ",") +
              std::to_string(static_cast<int>(std::lround(e.get<double>())));
      }
      line += xs;
    } else if (v.is_string()) {
      line += v.get<std::string>();
    } else {
      line += v.dump();
    }
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool GameApp::saveOnQuit() {
  if (prefs_->save()) return true;
  std::fprintf(stderr, "citybus: Progress could not be saved: %s\n",
               prefs_->lastSaveError().c_str());
  return false;
}

bool GameApp::finish() {
  bool ok = true;
  if (!options_.screenshotPath.empty()) ok = display_->screenshot(options_.screenshotPath) && ok;
  if (!options_.dumpUiPath.empty() && display_->ui())
    ok = display_->ui()->dumpUi(options_.dumpUiPath) && ok;
  // Saved before the report is written, so the report's save_error tells whether the file
  // holds the coins it lists.
  prefs_->save();
  if (!options_.recordPath.empty()) ok = writeRecording() && ok;
  if (!options_.reportPath.empty()) ok = report_.write(options_.reportPath) && ok;
  engine_->shutdown();
  // The quit callbacks may have written more; a run whose last save failed fails.
  return saveOnQuit() && ok;
}

int GameApp::run() {
  if (!openSaveFile()) return 1;
  if (int failed = applySetPrefs()) return failed;
  if (options_.printPrefs) {
    printPrefs();
    return 0;
  }
  if (!checkOutputFiles()) return 1;
  if (int refused = loadScript()) return refused;
  if (int refused = loadReplay()) return refused;
  if (!buildEngine()) return 1;
  // Scenes are built at the end of a frame, so a bad content file surfaces from inside the
  // loop; its message names the file, the entry and the fault. The save file is still
  // committed on the way out.
  try {
    // The project record is checked with the rest of the content, so a broken Settings.json
    // stops the run with its file and entry named instead of lying unread.
    Settings::Instance();
    if (!scenes::startFirstScene(*engine_)) return 1;
    loop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "citybus: %s\n", e.what());
    engine_->shutdown();
    saveOnQuit();
    return 1;
  }
  // A file asked for and not written fails the run: a script must not read a stale report.
  return finish() ? 0 : 1;
}

}  // namespace app
