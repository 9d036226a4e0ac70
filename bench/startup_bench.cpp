// Cold start: the citybus program launched as a fresh process on an empty save folder (a first
// start, so the first-run defaults are written), timed from spawn to exit after the frame on
// which the menu first takes a press. That frame is found once, before timing, from the widget
// dump: the first --frames count after which "PlayButton" is shown and interactable. Headless
// runs have no renderer; offscreen runs open a GL context on SDL's offscreen driver and include
// the shader warm-up, whose own time is reported beside the total.
//
// Run with --benchmark_repetitions (default 15 here) and read the median rows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Exit code of citybus with these arguments, its output in outputFile; -1 when it could not run.
int runCitybus(const std::vector<std::string>& args, const fs::path& outputFile) {
  std::vector<std::string> all{CITYBUS_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, CITYBUS_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("citybus_bench_startup_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// An empty save folder: the run is a first start.
fs::path freshDataDir() {
  static int n = 0;
  fs::path d = scratch() / ("data" + std::to_string(n++));
  fs::remove_all(d);
  return d;
}

bool pressable(const nlohmann::json& node, const std::string& name) {
  if (node.is_object()) {
    if (node.value("name", "") == name && node.value("shown", false) &&
        node.value("interactable", false)) {
      return true;
    }
    for (const auto& [key, child] : node.items()) {
      if (pressable(child, name)) return true;
    }
  } else if (node.is_array()) {
    for (const auto& child : node) {
      if (pressable(child, name)) return true;
    }
  }
  return false;
}

// The fewest frames after which the menu's play button takes a press; nullopt past maxFrames.
std::optional<int> firstInteractiveFrame(const std::string& display, int maxFrames = 120) {
  for (int frames = 1; frames <= maxFrames; ++frames) {
    fs::path dump = scratch() / "ui.json";
    fs::remove(dump);
    int rc = runCitybus({display, "--frames", std::to_string(frames), "--data-dir",
                         freshDataDir().string(), "--dump-ui", dump.string()},
                        scratch() / "probe.log");
    if (rc != 0) return std::nullopt;
    std::ifstream in(dump);
    if (!in) continue;
    nlohmann::json ui = nlohmann::json::parse(in, nullptr, false);
    if (!ui.is_discarded() && pressable(ui, "PlayButton")) return frames;
  }
  return std::nullopt;
}

// Milliseconds of the renderer's warm-up lines in a run's output, summed (the window's first
// warm-up and the loading screen's, which finds every program already built).
double warmUpMilliseconds(const fs::path& log) {
  std::ifstream in(log);
  std::string line;
  double total = 0;
  static const std::regex kLine(R"(shader warm-up: \d+ programs, \d+ linked now, .* (\d+) ms)");
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, kLine)) total += std::stod(m[1]);
  }
  return total;
}

void coldStart(benchmark::State& state, const std::string& display) {
  static std::optional<int> headlessFrames, offscreenFrames;
  std::optional<int>& frames = display == "--headless" ? headlessFrames : offscreenFrames;
  if (!frames) frames = firstInteractiveFrame(display);
  if (!frames) {
    state.SkipWithError(("citybus " + display + " never showed a pressable menu").c_str());
    return;
  }
  const fs::path log = scratch() / "run.log";
  double warmUp = 0;
  for (auto _ : state) {
    fs::path data = freshDataDir();
    auto t0 = std::chrono::steady_clock::now();
    int rc = runCitybus({display, "--frames", std::to_string(*frames), "--data-dir", data.string()},
                        log);
    auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) {
      state.SkipWithError(("citybus " + display + " exited with " + std::to_string(rc)).c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    warmUp += warmUpMilliseconds(log);
  }
  state.counters["menu_frame"] = *frames;
  state.counters["warmup_ms"] =
      benchmark::Counter(warmUp / static_cast<double>(state.iterations()));
}

void BM_ColdStartHeadless(benchmark::State& state) {
  coldStart(state, "--headless");
}
void BM_ColdStartOffscreen(benchmark::State& state) {
  coldStart(state, "--offscreen");
}

BENCHMARK(BM_ColdStartHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStartOffscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(scratch());
  return 0;
}
