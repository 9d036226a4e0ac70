#pragma once
// The two analytics services of the game, as local stand-ins that append one JSON line per
// event to <data directory>/analytics.jsonl:
//   {"name":"highway_level_start3","time":"2027-01-03T01:50:25.123Z","session":"5f0c…","service":"kit"}
// time is the wall clock (UTC) when the event was sent; session is one random id per run, so
// the lines of several runs can be told apart; service is "kit" (the analytics kit) or
// "engine" (the engine's own analytics). Events carry no parameters. Lines are written off the
// frame (LineWriter) and flushed at save points and on quit.
//
// AnalyticsKit must be started: checkAndFixDependencies() answers through its callback (on the
// caller's thread, at once: the stand-in has nothing to download), and defaultApp() marks the
// kit started. Events sent to a kit that was not started are lost, as with the real one.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class LineWriter;

class AnalyticsRecorder {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Without a directory, events are counted and dropped.
  explicit AnalyticsRecorder(const std::filesystem::path& directory = {});
  ~AnalyticsRecorder();

  void record(const std::string& service, const std::string& name);
  void flush();
  const std::string& session() const { return session_; }
  int recorded() const { return recorded_; }
  // Empty without a directory.
  std::filesystem::path file() const;

 private:
  std::unique_ptr<LineWriter> writer_;
  std::string session_;
  int recorded_ = 0;
};

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
const char* toString(DependencyStatus status);

class AnalyticsKit {
 public:
  explicit AnalyticsKit(std::shared_ptr<AnalyticsRecorder> recorder);
  // The stand-in answers Available when the network is reachable, else UnavailableOther.
  void checkAndFixDependencies(const std::function<void(DependencyStatus)>& done);
  void defaultApp() { started_ = true; }
  bool started() const { return started_; }
  // Dropped when the kit was not started.
  void logEvent(const std::string& name);

 private:
  std::shared_ptr<AnalyticsRecorder> recorder_;
  bool started_ = false;
};

class EngineAnalytics {
 public:
  explicit EngineAnalytics(std::shared_ptr<AnalyticsRecorder> recorder);
  void customEvent(const std::string& name);

 private:
  std::shared_ptr<AnalyticsRecorder> recorder_;
};

// The wall clock as an ISO 8601 UTC time with milliseconds.
std::string utcTimestamp();

}  // namespace platform
