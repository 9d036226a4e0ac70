// Analytics and the reminder: the kit starts only with a network, every event is one JSON line
// with its exact name, the run's session and the time, the engine's gameplay events carry the
// level prefix, and every start schedules one more reminder for 24 hours later.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/services/ads_test_menu.h"
#include "game/services/analytics.h"
#include "game/services/notifications.h"
#include "game/state/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/analytics_service.h"
#include "platform/services/notification_service.h"
#include "platform/services/reachability.h"

namespace {

// Clears the directory on entry as well as on exit, so files left by an interrupted run cannot add
// lines to this one. The name is fixed, so each test passes its own. Declare it before the run
// that writes into it, so that the run is destroyed first.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const char* name) : path(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// A missing file gives an empty list, just as an empty file does, which the offline test relies
// on. A line that is not valid JSON makes parse() throw and so fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// One run of the game's analytics: the services object's two components over one recorder.
struct AnalyticsRun {
  platform::Engine engine;
  std::shared_ptr<platform::AnalyticsRecorder> recorder;
  AnalyticsKitInit* kit = nullptr;
  AnalyticsManager* manager = nullptr;
  // The offline flag is set before the components exist, so the kit meets it on its first frame.
  // The one frame run here counts towards the engine's frame count.
  explicit AnalyticsRun(const std::filesystem::path& dir, bool offline = false) {
    platform::network::setOffline(offline);
    engine.scenes().add("A", [](platform::SceneBuild&) {});
    engine.scenes().load(0);
    // Kit events and engine events go through this same recorder, so they land in one file, in the
    // order sent and under one session.
    recorder = std::make_shared<platform::AnalyticsRecorder>(dir);
    auto* o = engine.persistentScene().createObject("Services");
    kit = o->addComponent<AnalyticsKitInit>();
    kit->recorder = recorder;
    kit->kit = std::make_shared<platform::AnalyticsKit>(recorder);
    manager = o->addComponent<AnalyticsManager>();
    manager->engineAnalytics = std::make_shared<platform::EngineAnalytics>(recorder);
    engine.persistentScene().flushPending();
    engine.frame(0.02);
  }
  // The offline flag is process-wide; without the reset, a run started offline would leave later
  // tests without a network.
  ~AnalyticsRun() {
    engine.shutdown();
    platform::network::setOffline(false);
  }
};

TEST(Analytics, EveryEventIsOneLineWithItsExactNameSessionAndTime) {
  TempDir dir("citybus-analytics-lines");
  const int savedLevel = VelstraPkg::MyGlobalValues::selectedLvl;
  // Kept outside the block because the recorder is gone by the time the lines are compared.
  std::string session;
  {
    AnalyticsRun run(dir.path);
    ASSERT_TRUE(run.kit->kitInitialised);
    sendAnalyticsEvent("highway_level_start" + std::to_string(3));
    sendAnalyticsEvent("level_Failed12");
    // The level has not been set by this test yet, so the expected "1-x" takes its prefix from the
    // value selectedLvl already holds.
    run.manager->GameplayEvent("x");
    // The prefix is read at each call: after this change the next gameplay event becomes "4-hide".
    // sendEngineEvent() adds no prefix, so "PBridge" stays as it is.
    VelstraPkg::MyGlobalValues::selectedLvl = 4;
    run.manager->GameplayEvent("hide");
    sendEngineEvent("PBridge");
    session = run.recorder->session();
  }
  VelstraPkg::MyGlobalValues::selectedLvl = savedLevel;
  auto lines = readLines(dir.path / platform::AnalyticsRecorder::kFileName);
  // Fatal on a mismatch, because the loop below uses the line index to read the expected list as
  // well.
  ASSERT_EQ(lines.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"highway_level_start3", "kit"},
      {"level_Failed12", "kit"},
      {"1-x", "engine"},
      {"4-hide", "engine"},
      {"PBridge", "engine"}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["name"], expected[i].first);
    EXPECT_EQ(lines[i]["service"], expected[i].second);
    EXPECT_EQ(lines[i]["session"], session);
    // An ISO 8601 UTC time: 2027-01-03T01:50:25.123Z
    std::string t = lines[i]["time"];
    // Ten characters of date, the T, eight of time, a dot with three digits and the Z make 24. A
    // shorter string must stop here, before its characters are indexed.
    ASSERT_EQ(t.size(), 24u) << t;
    EXPECT_EQ(t[10], 'T');
    EXPECT_EQ(t.back(), 'Z');
  }
}

TEST(Analytics, TwoRunsHaveTwoSessions) {
  TempDir dir("citybus-analytics-sessions");
  // Both runs use the same directory, so the second must append to the file and not replace it for
  // two lines to be found.
  for (int i = 0; i < 2; ++i) {
    AnalyticsRun run(dir.path);
    sendAnalyticsEvent("level_start1");
  }
  auto lines = readLines(dir.path / platform::AnalyticsRecorder::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0]["session"], lines[1]["session"]);
}

TEST(Analytics, WithoutNetworkTheKitIsNotStartedAndPlayGoesOn) {
  TempDir dir("citybus-analytics-offline");
  {
    AnalyticsRun run(dir.path, /*offline=*/true);
    EXPECT_FALSE(run.kit->kitInitialised);
    EXPECT_FALSE(run.kit->kit->started());
    sendAnalyticsEvent("highway_level_start1");  // lost without notice
    // The count goes up for the call itself, even though the kit was not started and nothing
    // reaches the file.
    EXPECT_EQ(run.kit->eventCount(), 1);
    for (int i = 0; i < 60; ++i) run.engine.frame(1.0 / 60);
    // One frame from the constructor and 60 from the loop.
    EXPECT_EQ(run.engine.time().frameCount(), 61);
  }
  auto lines = readLines(dir.path / platform::AnalyticsRecorder::kFileName);
  EXPECT_TRUE(lines.empty());
}

TEST(Analytics, TheTestPanelsBannerAndRectangleButtonsSendTheirEvents) {
  TempDir dir("citybus-analytics-panel");
  const int savedLevel = VelstraPkg::MyGlobalValues::selectedLvl;
  // Fixes the prefix of the three engine events at "1-". The event of ShowBanner() is expected
  // without a prefix.
  VelstraPkg::MyGlobalValues::selectedLvl = 1;
  {
    AnalyticsRun run(dir.path);
    auto* panel = run.engine.activeScene().createObject("Panel")->addComponent<Menu>();
    run.engine.frame(0.02);
    panel->ShowBanner();
    panel->HideBanner();
    panel->ShowRect();
    panel->HideRect();
  }
  VelstraPkg::MyGlobalValues::selectedLvl = savedLevel;
  auto lines = readLines(dir.path / platform::AnalyticsRecorder::kFileName);
  std::vector<std::string> names;
  for (auto& l : lines) names.push_back(l["name"]);
  // Comparing the whole list also proves the order and that the buttons sent nothing more.
  EXPECT_EQ(names, (std::vector<std::string>{Menu::kShowBannerEvent,
                                             std::string("1-") + Menu::kHideBannerEvent,
                                             std::string("1-") + Menu::kShowRectEvent,
                                             std::string("1-") + Menu::kHideRectEvent}));
}

// Keeps the first 19 characters, so "2027-01-03T01:50:25.123" loses its fraction and anything
// after it. The result is in whole seconds of local time.
std::chrono::system_clock::time_point parseLocal(const std::string& s) {
  std::tm tm{};
  std::istringstream in(s.substr(0, 19));
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  // A negative value makes mktime() work out for itself whether summer time applies on that date.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

TEST(Notifications, TwoStartsScheduleTwoRemindersEach24HoursLater) {
  TempDir dir("citybus-notifications");
  // Each pass stands for one start: a new engine and a new center over the same directory.
  for (int start = 0; start < 2; ++start) {
    platform::Engine engine;
    engine.scenes().add("A", [](platform::SceneBuild&) {});
    engine.scenes().load(0);
    auto* n = engine.persistentScene().createObject("Services")->addComponent<Notifications>();
    n->center = std::make_shared<platform::NotificationCenter>(dir.path);
    engine.persistentScene().flushPending();
    engine.frame(0.02);
    // The center lists just the reminder of its own start; the one from the earlier start is found
    // only in the file, where both are counted below.
    ASSERT_EQ(n->center->scheduled().size(), 1u);
    engine.shutdown();
  }
  auto lines = readLines(dir.path / platform::NotificationCenter::kFileName);
  std::vector<nlohmann::json> reminders;
  for (auto& l : lines) {
    if (l["kind"] == "notification") {
      reminders.push_back(l);
    } else {
      // Whatever is not a reminder must be the registration of the one channel.
      EXPECT_EQ(l["id"], "channel_id");
      EXPECT_EQ(l["name"], "Default Channel");
      EXPECT_EQ(l["description"], "Generic notifications");
      EXPECT_EQ(l["importance"], 3);
    }
  }
  ASSERT_EQ(reminders.size(), 2u) << "nothing cancels the earlier reminder";
  for (auto& r : reminders) {
    EXPECT_EQ(r["channel"], "channel_id");
    EXPECT_EQ(r["title"], "Brennoway");
    EXPECT_EQ(r["text"], "The passengers are waiting at the stop");
    EXPECT_EQ(r["small_icon"], "app_icon_small");
    EXPECT_EQ(r["large_icon"], "app_icon_large");
    auto due = parseLocal(r["fire_time"]) - parseLocal(r["scheduled_at"]);
    // The cast drops the remainder, so a reminder even one second early would read as 23.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(due).count(), 24);
  }
}

TEST(Notifications, ANotificationOnAnUnknownChannelIsNotScheduled) {
  // This center has had no channel registered, so the id given below matches nothing.
  platform::NotificationCenter center;
  platform::Notification n;
  n.title = "x";
  EXPECT_FALSE(center.sendNotification(n, "nowhere"));
  EXPECT_TRUE(center.scheduled().empty());
}

}  // namespace
