#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/pref_commands.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/data_directory.h"
#include "platform/prefs/preferences.h"
#include "scenes/build_list.h"

namespace app {

namespace {
constexpr double kFixedFrame = 1.0 / 60.0;
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  engine_.reset();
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
  prefs_ = std::make_unique<platform::Preferences>(dir.path);
  platform::Preferences::setInstance(prefs_.get());
  return true;
}

bool GameApp::applySetPrefs() {
  // Every assignment is tried on a scratch store first, so a refused one leaves the save file
  // untouched rather than half-changed.
  platform::Preferences scratch;
  for (auto& [key, value] : options_.setPrefs) {
    if (auto error = applyPrefAssignment(scratch, key + "=" + value)) {
      std::fprintf(stderr, "citybus: --set-pref: %s\n", error->c_str());
      return false;
    }
  }
  for (auto& [key, value] : options_.setPrefs) {
    if (auto error = applyPrefAssignment(*prefs_, key + "=" + value)) {
      std::fprintf(stderr, "citybus: --set-pref: %s\n", error->c_str());
      return false;
    }
  }
  return true;
}

void GameApp::printPrefs() const {
  std::fputs(listPreferences(*prefs_).c_str(), stdout);
}

void GameApp::buildEngine() {
  platform::EngineConfig config;
  config.seed = options_.seed;
  engine_ = std::make_unique<platform::Engine>(config);

  scenes::RunSetup setup;
  setup.mode = options_.mode;
  setup.route = options_.route;
  setup.autopilot = options_.autopilot;
  scenes::registerBuildList(*engine_, setup);

  report_.add([this](nlohmann::json& j) {
    j["scene"] = engine_->activeScene().name();
    j["frames"] = framesRun_;
    j["game_time"] = engine_->time().time();
    j["coins"] = platform::Preferences::instance().getInt("Coins");
  });
}

void GameApp::loop() {
  using Clock = std::chrono::steady_clock;
  bool fixedFrames = options_.display != DisplayMode::Window;
  auto last = Clock::now();
  double nextProgress = 1.0;
  while (!engine_->quitRequested()) {
    if (options_.frames && framesRun_ >= *options_.frames) break;
    if (options_.seconds && secondsRun_ >= *options_.seconds - 1e-9) break;
    double dt = kFixedFrame;
    if (!fixedFrames) {
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine_->frame(dt);
    ++framesRun_;
    secondsRun_ += dt;
    if (options_.progress && secondsRun_ >= nextProgress) {
      std::printf("t=%.0fs scene=%s\n", secondsRun_, engine_->activeScene().name().c_str());
      std::fflush(stdout);
      nextProgress += 1.0;
    }
  }
}

void GameApp::finish() {
  if (!options_.reportPath.empty()) report_.write(options_.reportPath);
  engine_->shutdown();
  prefs_->save();
}

int GameApp::run() {
  if (!openSaveFile()) return 1;
  if (!applySetPrefs()) return 2;
  if (options_.printPrefs) {
    printPrefs();
    return 0;
  }
  buildEngine();
  if (!scenes::startFirstScene(*engine_)) return 1;
  loop();
  finish();
  return 0;
}

}  // namespace app
