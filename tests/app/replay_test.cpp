// Replays through the program: a recorded drive played back reaches the same report to the
// last bit, without touching the player's save; a file that is not a replay is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "program_fixture.h"
#include "run_citybus.h"

using apptest::Program;
using apptest::runCitybusCaptured;

namespace {
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST_F(Program, RecordedRouteOneDriveReplaysToTheIdenticalReportThreeTimes) {
  // Engine start, throttle, a turn, the brake and the horn: a drive whose end depends on every
  // input landing in its frame.
  std::string script = writeFile("drive.txt",
                                 "0.5 key down Return\n"
                                 "3.5 key up Return\n"
                                 "4 key down Up\n"
                                 "9 key down Left\n"
                                 "10 key up Left\n"
                                 "14 key up Up\n"
                                 "14.2 key down Space\n"
                                 "16 key up Space\n"
                                 "16.5 key down H\n"
                                 "16.7 key up H\n");
  auto rec = runCitybusCaptured({"--headless", "--route", "1", "--seconds", "20", "--data-dir",
                                 data(), "--set-pref", "FirstTime=1", "--input-script", script,
                                 "--record", file("drive.replay"), "--report", file("r0.json")});
  ASSERT_EQ(rec.code, 0) << rec.err;
  // Everything but the wall clock's measures (frame times, rate, memory) must come out the same.
  auto simulated = [](nlohmann::json j) {
    for (const char* wall : {"fps", "frame_ms_p50", "frame_ms_p95", "memory_mb", "memory_peak_mb",
                             "draw_calls", "triangles"}) {
      j.erase(wall);
    }
    return j.dump(2);
  };
  const std::string recorded = simulated(readJson(file("r0.json")));
  auto report = readJson(file("r0.json"));
  ASSERT_EQ(report["route"], 1);
  ASSERT_GT(report["max_speed_kmh"].get<double>(), 10) << "the recorded drive went somewhere";

  const std::string saveBefore = readAll(data() + "/prefs.sqlite");
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const std::string name = "r" + std::to_string(i) + ".json";
    const std::string out = file(name.c_str());
    // Another seed and mode on the command line: the recording's own start wins.
    auto r = runCitybusCaptured({"--headless", "--data-dir", data(), "--seed", "99", "--replay",
                                 file("drive.replay"), "--report", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(simulated(readJson(out)), recorded)
        << "coins, crashes, stops, grades and the bus position";
  }
  EXPECT_EQ(readAll(data() + "/prefs.sqlite"), saveBefore) << "a replay leaves the save alone";

  // Without the input the same start ends elsewhere: the replay really played it.
  auto still = runCitybusCaptured({"--headless", "--route", "1", "--seconds", "20", "--data-dir",
                                   data(), "--report", file("still.json")});
  ASSERT_EQ(still.code, 0) << still.err;
  EXPECT_NE(readJson(file("still.json"))["bus_position"], report["bus_position"]);
}

TEST_F(Program, ABadReplayFileIsRefusedWithItsFault) {
  struct Case {
    const char* name;
    const char* text;
    const char* says;
  } cases[] = {
      {"empty", "", "the file"},
      {"not-json", "route 1 please", "the file"},
      {"other", "{\"seed\": 1}", "not a replay"},
      {"kind",
       "{\"citybus_replay\":1,\"seed\":1,\"mode\":\"\",\"route\":1,\"autopilot\":false,"
       "\"frames\":10,\"frame_seconds\":[],\"prefs\":[],\"events\":[[1,\"explode\",\"\",0,0,0,0]]}",
       "event 0: unknown kind"},
      {"route",
       "{\"citybus_replay\":1,\"seed\":1,\"mode\":\"\",\"route\":99,\"autopilot\":false,"
       "\"frames\":10,\"frame_seconds\":[],\"prefs\":[],\"events\":[]}",
       "route out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = runCitybusCaptured(
        {"--headless", "--data-dir", data(), "--replay", writeFile(c.name, c.text)});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--replay"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  auto both = runCitybusCaptured({"--headless", "--replay", "x", "--input-script", "y"});
  EXPECT_EQ(both.code, 2);
  EXPECT_NE(both.err.find("no --input-script"), std::string::npos) << both.err;
}

TEST_F(Program, SaveReplayOnTheCompletionPanelWritesARunThatReplaysToItsReport) {
  // The autopilot finishes route 1 in about 110 s; SAVE REPLAY is pressed once the panel is up
  // (earlier presses find it hidden and do nothing; later ones find it greyed).
  std::string clicks;
  for (int s = 80; s <= 150; s += 2) clicks += std::to_string(s) + " click CompleteSaveReplay\n";
  const std::string script = writeFile("save.txt", clicks);
  const std::vector<std::string> run = {"--headless",     "--route",    "1",
                                        "--autopilot",    "--set-pref", "FirstTime=1",
                                        "--input-script", script};
  // Each run on a fresh save of its own, so both start from the same values.
  int runs = 0;
  auto withArgs = [&](std::vector<std::string> more) {
    std::vector<std::string> args = run;
    args.push_back("--data-dir");
    args.push_back(runs++ == 0 ? data() : file("second-data"));
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  auto first = runCitybusCaptured(withArgs({"--seconds", "155"}));
  ASSERT_EQ(first.code, 0) << first.err;
  const std::filesystem::path folder = std::filesystem::path(data()) / "replays";
  std::vector<std::filesystem::path> saved;
  for (const auto& e : std::filesystem::directory_iterator(folder)) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u) << "one press saved; the greyed button took no second one";
  const std::string name = saved[0].filename().string();
  EXPECT_EQ(name.rfind("replay-", 0), 0u) << name;
  EXPECT_EQ(name.find_first_not_of("replay-0123456789."), std::string::npos) << name;
  const long long frames = readJson(saved[0])["frames"].get<long long>();
  ASSERT_GT(frames, 60 * 80);

  // The same run stopped on the frame of the press is what the replay must reach.
  auto upToPress = runCitybusCaptured(
      withArgs({"--frames", std::to_string(frames), "--report", file("press.json")}));
  ASSERT_EQ(upToPress.code, 0) << upToPress.err;
  auto simulated = [](nlohmann::json j) {
    for (const char* wall : {"fps", "frame_ms_p50", "frame_ms_p95", "memory_mb", "memory_peak_mb",
                             "draw_calls", "triangles"}) {
      j.erase(wall);
    }
    return j.dump(2);
  };
  const nlohmann::json atPress = readJson(file("press.json"));
  EXPECT_EQ(atPress["result"], "complete");

  auto replayed = runCitybusCaptured({"--headless", "--data-dir", data(), "--replay",
                                      saved[0].string(), "--report", file("replayed.json")});
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(simulated(readJson(file("replayed.json"))), simulated(atPress));
}
