#pragma once
// Analytics, the game's side. Two services receive events by name, with no parameters (the
// level or zone is part of the name):
//   - the analytics kit, started by AnalyticsKitInit on its first frame when the network is
//     reachable: the level start, completion and failure events (sendAnalyticsEvent);
//   - the engine's own analytics, through AnalyticsManager: the route marker events and the
//     advert test panel's events.
// Both write JSON lines to analytics.jsonl in the data folder (platform/services/
// analytics_service.h), off the frame. Events are fire-and-forget: an event sent while the kit
// is not started is lost without notice.
//
// One AnalyticsKitInit and one AnalyticsManager for the run, on the services object, kept
// across scene loads; later ones switch themselves off.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/component.h"

namespace platform {
class AnalyticsKit;
class EngineAnalytics;
class AnalyticsRecorder;
}  // namespace platform

class AnalyticsKitInit : public platform::Component {
 public:
  static inline AnalyticsKitInit* _Instance = nullptr;
  // The same instance under the name the rest of the game has long used.
  static inline AnalyticsKitInit*& Instance = _Instance;

  // The kit reported its dependencies available and was started.
  bool kitInitialised = false;
  std::shared_ptr<platform::AnalyticsKit> kit;
  // Where the kit's lines go; flushed at quit.
  std::shared_ptr<platform::AnalyticsRecorder> recorder;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationQuit() override;

  // Sends to the kit (lost when it did not start). Counted either way, for tests and reports.
  void logEvent(const std::string& name);
  int eventCount() const { return events_; }
  const std::string& lastEvent() const { return lastEvent_; }
  // Hears every event sent, kit or no kit (tests that follow a sequence of events).
  std::function<void(const std::string&)> eventObserver;
  // Writes what is buffered (save points and quit).
  void flush();

  // A kit of its own writing into directory (for a component made without the services
  // object).
  void setDataDirectory(const std::filesystem::path& directory);
  using Value = std::variant<int, double, std::string>;
  using Params = std::map<std::string, Value>;
  // Parameters are not sent: the written events carry none.
  void LogEvent(const std::string& name, const Params& = {}) { logEvent(name); }

 private:
  int events_ = 0;
  std::string lastEvent_;
  bool duplicate_ = false;
};

// The older name of the kit's component.
using Analytics = AnalyticsKitInit;
using AnalyticsParams = AnalyticsKitInit::Params;

class AnalyticsManager : public platform::Component {
 public:
  static inline AnalyticsManager* Instance = nullptr;

  std::shared_ptr<platform::EngineAnalytics> engineAnalytics;

  void awake() override;
  void onDestroy() override;

  // The engine-analytics event named str.
  void SimpleEvent(const std::string& str);
  // The event MyGlobalValues::selectedLvl "-" str ("1-x").
  void GameplayEvent(const std::string& str);
  int eventCount() const { return events_; }
  const std::string& lastEvent() const { return lastEvent_; }

 private:
  int events_ = 0;
  std::string lastEvent_;
  bool duplicate_ = false;
};

// Sends a kit event through AnalyticsKitInit::_Instance when there is one.
void sendAnalyticsEvent(const std::string& name, const AnalyticsParams& params = {});
// Sends an engine-analytics event through AnalyticsManager::Instance when there is one.
void sendEngineEvent(const std::string& name);
