#pragma once
// Analytics: game events by name with a few parameters. The Analytics component (one for the
// run, on an object kept across scene loads, reached through Analytics::Instance) hands each
// event to its backend; the stand-in backend appends one JSON line per event to
// <data directory>/analytics.jsonl:
//   {"event": "highway_level_fail3", "params": {"level": 3}, "time": 12.5}
// where time is game seconds since the start of the run. Without a data directory events are
// counted and dropped.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/component.h"

using AnalyticsValue = std::variant<int, double, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  virtual void logEvent(const std::string& name, const AnalyticsParams& params,
                        double gameSeconds) = 0;
};

// Appends JSON lines to <directory>/analytics.jsonl. A file that cannot be opened is reported
// once in the log; the game carries on.
class JsonLinesAnalytics : public AnalyticsBackend {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  explicit JsonLinesAnalytics(std::filesystem::path directory);
  void logEvent(const std::string& name, const AnalyticsParams& params,
                double gameSeconds) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  bool failureLogged_ = false;
};

class Analytics : public platform::Component {
 public:
  static Analytics* Instance;

  void awake() override;
  void onDestroy() override;

  // Replaces the backend (nullptr: events are only counted).
  void setBackend(std::unique_ptr<AnalyticsBackend> backend) { backend_ = std::move(backend); }
  // Installs the JSON-lines stand-in writing into directory.
  void setDataDirectory(const std::filesystem::path& directory);

  void LogEvent(const std::string& name, const AnalyticsParams& params = {});
  int eventCount() const { return events_; }
  const std::string& lastEvent() const { return lastEvent_; }

 private:
  std::unique_ptr<AnalyticsBackend> backend_;
  int events_ = 0;
  std::string lastEvent_;
  bool duplicate_ = false;
};

// Sends through Analytics::Instance when there is one.
void sendAnalyticsEvent(const std::string& name, const AnalyticsParams& params = {});
