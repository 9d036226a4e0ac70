/*
 * Counts game events and writes them as lines of JSON. Callers use sendAnalyticsEvent, which
 * reaches the Analytics component held in Instance; that records the event, stamps it with game
 * time and passes it to the backend, if one is set.
 */
#include "game/services/analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

Analytics* Analytics::Instance = nullptr;

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path directory)
    : file_(std::move(directory) / kFileName) {}

void JsonLinesAnalytics::logEvent(const std::string& name, const AnalyticsParams& params,
                                  double gameSeconds) {
  // Starts as an object because a default json value is null, and an event without parameters is
  // to be written with {}.
  nlohmann::json p = nlohmann::json::object();
  // A plain pair, not a structured binding: Clang before 16 cannot capture those in a lambda,
  // and the libFuzzer build is a Clang one.
  for (const auto& entry : params) {
    std::visit([&](const auto& v) { p[entry.first] = v; }, entry.second);
  }
  nlohmann::json line = {{"event", name}, {"params", p}, {"time", gameSeconds}};
  // Opened anew for each event, so a failed open loses that event alone and the next call tries
  // again.
  std::ofstream out(file_, std::ios::app);
  if (!out) {
    if (!failureLogged_) {
      failureLogged_ = true;
      platform::log::warning("analytics: cannot append to " + file_.string());
    }
    return;
  }
  // dump escapes line breaks inside strings, which keeps one event on one line.
  out << line.dump() << '\n';
}

void Analytics::awake() {
  // A later copy leaves Instance alone, so the count and backend of the first one carry on across
  // scene loads.
  if (Instance && Instance != this) {
    duplicate_ = true;
    setEnabled(false);
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void Analytics::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Analytics::setDataDirectory(const std::filesystem::path& directory) {
  backend_ = std::make_unique<JsonLinesAnalytics>(directory);
}

void Analytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
  ++events_;
  lastEvent_ = name;
  if (backend_) backend_->logEvent(name, params, time().time());
}

void sendAnalyticsEvent(const std::string& name, const AnalyticsParams& params) {
  if (Analytics::Instance) Analytics::Instance->LogEvent(name, params);
}
