#include "app/game_app.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "app/desktop_opener.h"
#include "app/game_report.h"
#include "app/pref_commands.h"
#include "game/services/store_pages.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/data_directory.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "scenes/services_object.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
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
  prefs_ = std::make_unique<platform::Preferences>(dir.path);
  dataDir_ = dir.path;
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

bool GameApp::buildEngine() {
  platform::EngineConfig config;
  config.seed = options_.seed;
  engine_ = std::make_unique<platform::Engine>(config);
  display_ = std::make_unique<Display>(options_);
  if (!display_->attach(*engine_)) return false;

  scenes::RunSetup setup;
  setup.mode = options_.mode;
  setup.route = options_.route;
  setup.autopilot = options_.autopilot;
  setup.widgetDemo = options_.widgetDemo;
  scenes::registerBuildList(*engine_, setup);
  scenes::buildServicesObject(*engine_, dataDir_);
  store_pages::setOpener([](const std::string& address) { openWithDesktop(address); });

  report_.add([this](nlohmann::json& j) {
    j["scene"] = engine_->activeScene().name();
    j["frames"] = framesRun_;
    j["game_time"] = engine_->time().time();
    j["coins"] = platform::Preferences::instance().getInt("Coins");
  });
  addLevelReport(report_, *engine_);
  return true;
}

void GameApp::loop() {
  double nextProgress = 1.0;
  while (!engine_->quitRequested()) {
    if (options_.frames && framesRun_ >= *options_.frames) break;
    if (options_.seconds && secondsRun_ >= *options_.seconds - 1e-9) break;
    if (!display_->pump()) break;
    double dt = display_->frameSeconds();
    engine_->frame(dt);
    ++framesRun_;
    secondsRun_ += dt;
    if (options_.untilResult && levelShowsResult()) break;
    if (options_.progress && secondsRun_ >= nextProgress) {
      printProgress();
      nextProgress += 1.0;
    }
  }
}

void GameApp::printProgress() const {
  // One line a second from the report's own fields, so the demo says what a report would.
  nlohmann::json j = report_.build();
  std::string line = "t=" + std::to_string(static_cast<int>(secondsRun_)) + "s";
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

void GameApp::finish() {
  if (!options_.screenshotPath.empty()) display_->screenshot(options_.screenshotPath);
  if (!options_.dumpUiPath.empty() && display_->ui()) display_->ui()->dumpUi(options_.dumpUiPath);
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
  if (!buildEngine()) return 1;
  // Scenes are built at the end of a frame, so a bad content file surfaces from inside the
  // loop; its message names the file, the entry and the fault. The save file is still
  // committed on the way out.
  try {
    if (!scenes::startFirstScene(*engine_)) return 1;
    loop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "citybus: %s\n", e.what());
    engine_->shutdown();
    prefs_->save();
    return 1;
  }
  finish();
  return 0;
}

}  // namespace app
