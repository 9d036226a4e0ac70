// What a rendered frame of the game costs, set up as the game sets itself up: the program's
// own display (an offscreen 1280 x 800 window, the renderer at the default quality level, the
// interface drawn), with the software rasteriser's work finished inside each timed frame.
// Besides the time, each frame benchmark counts the CPU time of every thread of the process per
// frame (cpu_ms: the game's thread and the rasteriser's): the work a frame takes, which a busy
// machine's scheduling delays do not change the way they change the wall clock.
//   BM_RenderEmptyFrame  the same window and renderer drawing a scene with only a camera: the
//                        fixed cost of clearing, the interface pass and read-out
//   BM_RenderCityFrame   route 1 with the autopilot driving, seen from the chase camera, with
//                        the driving display over it
//   BM_RenderMenuFrame   the main menu with its showroom
//   BM_DriveMemory       the program itself, offscreen, driving route 1 under the autopilot for
//                        a short and a longer stretch: its peak memory and how much the longer
//                        drive added (a fresh process each, so no other benchmark counts)
// scripts/bench compares the city frame with the empty one from the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/options.h"
#include "game/state/first_run_defaults.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "scenes/build_list.h"
#include "scenes/world/baked_light.h"

extern char** environ;

namespace {

constexpr double kFrame = 1.0 / 60.0;

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
// Route 1 after this many frames: the bus is under way on the first street, traffic about.
constexpr int kCityWarmUpFrames = 420;
constexpr int kMenuWarmUpFrames = 60;
constexpr int kMaxLoadFrames = 3000;

struct RenderedGame {
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  app::Options options;
  platform::Engine engine;
  std::unique_ptr<app::Display> display;

  explicit RenderedGame(const scenes::RunSetup* setup) {
    platform::log::setPrintLevel(platform::LogLevel::Error);
    writeFirstRunDefaults(store);
    options.display = app::DisplayMode::Offscreen;
    display = std::make_unique<app::Display>(options);
    if (!display->attach(engine)) {
      display.reset();
      return;
    }
    // As the program draws the city: with its light baked (kept between the benchmarks).
    scenes::world::LightBakeConfig bake;
    bake.enabled = true;
    bake.cacheFolder = std::filesystem::temp_directory_path() / "citybus-bench-render-bake";
    std::filesystem::create_directories(bake.cacheFolder);
    scenes::world::setLightBake(bake);
    if (setup) {
      scenes::registerBuildList(engine, *setup);
      scenes::startFirstScene(engine);
    } else {
      engine.activeScene().createObject("Camera")->addComponent<platform::Camera>();
    }
  }
  ~RenderedGame() { engine.shutdown(); }

  // Milliseconds spent submitting (the game's frame: logic, physics, draw calls, which a
  // software renderer shades the vertices of) and finishing (the rasteriser's threads).
  double submitMs = 0, finishMs = 0;

  void frame() {
    const auto t0 = std::chrono::steady_clock::now();
    engine.frame(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    glFinish();  // count the rasterising, not only the submission
    const auto t2 = std::chrono::steady_clock::now();
    submitMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    finishMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
};

// Frames run until the scene of that name is active (none: at once), then warmUp more.
void run(benchmark::State& state, const scenes::RunSetup* setup, const std::string& scene,
         int warmUp) {
  RenderedGame game(setup);
  if (!game.display || !game.display->renderer()) {
    state.SkipWithError("no GL context for an offscreen window");
    return;
  }
  for (int i = 0; i < kMaxLoadFrames && !scene.empty() && game.engine.activeScene().name() != scene;
       ++i) {
    game.frame();
  }
  if (!scene.empty() && game.engine.activeScene().name() != scene) {
    state.SkipWithError(("scene " + scene + " never opened").c_str());
    return;
  }
  for (int i = 0; i < warmUp; ++i) game.frame();
  game.submitMs = game.finishMs = 0;
  const double cpu0 = processCpuMs();
  for (auto _ : state) game.frame();
  const auto n = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = (processCpuMs() - cpu0) / n;
  state.counters["submit_ms"] = game.submitMs / n;
  state.counters["finish_ms"] = game.finishMs / n;
  const platform::Renderer& r = *game.display->renderer();
  state.counters["draw_calls"] = r.stats().drawCalls;
  state.counters["scene_draws"] = r.stats().sceneDrawCalls;
  state.counters["triangles"] = static_cast<double>(r.stats().triangles);
  state.counters["msaa"] = r.msaaSamples();
  state.SetLabel(game.engine.activeScene().name() + " quality " + std::to_string(r.qualityLevel()));
}

void BM_RenderEmptyFrame(benchmark::State& state) {
  run(state, nullptr, "", 10);
}

void BM_RenderCityFrame(benchmark::State& state) {
  scenes::RunSetup setup;
  setup.route = 1;
  setup.autopilot = true;
  run(state, &setup, "", kCityWarmUpFrames);
}

void BM_RenderMenuFrame(benchmark::State& state) {
  scenes::RunSetup setup;
  run(state, &setup, "UI", kMenuWarmUpFrames);
}

namespace fs = std::filesystem;

// The report of `citybus --offscreen --route 1 --autopilot --seconds S` on an empty save
// folder; null when the run failed.
nlohmann::json driveReport(double seconds) {
  const fs::path dir =
      fs::temp_directory_path() / ("citybus_bench_memory_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path report = dir / "report.json";
  std::vector<std::string> args{CITYBUS_BINARY,
                                "--offscreen",
                                "--route",
                                "1",
                                "--autopilot",
                                "--seconds",
                                std::to_string(seconds),
                                "--data-dir",
                                (dir / "data").string(),
                                "--report",
                                report.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (dir / "run.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, CITYBUS_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  nlohmann::json j;
  if (spawned == 0 && waitpid(pid, &status, 0) >= 0 && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    std::ifstream in(report);
    j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) j = nullptr;
  }
  fs::remove_all(dir);
  return j;
}

// By 40 s route 1 has shown what it will (the first stop, its riders, the traffic about it);
// what the next 40 s add is what keeps growing.
constexpr double kShortDriveSeconds = 40;
constexpr double kLongDriveSeconds = 80;

void BM_DriveMemory(benchmark::State& state) {
  nlohmann::json shortDrive, longDrive;
  for (auto _ : state) {
    shortDrive = driveReport(kShortDriveSeconds);
    longDrive = driveReport(kLongDriveSeconds);
  }
  if (shortDrive.is_null() || longDrive.is_null() || !longDrive.contains("memory_peak_mb")) {
    state.SkipWithError("citybus --offscreen did not finish its drive");
    return;
  }
  state.counters["memory_peak_mb"] = longDrive["memory_peak_mb"].get<double>();
  state.counters["memory_growth_mb"] =
      longDrive["memory_mb"].get<double>() - shortDrive["memory_mb"].get<double>();
  state.counters["frame_ms_p50"] = longDrive["frame_ms_p50"].get<double>();
}

}  // namespace

// One run is enough: memory does not vary with the machine's load the way time does.
BENCHMARK(BM_DriveMemory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RenderCityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_RenderMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_MAIN();
