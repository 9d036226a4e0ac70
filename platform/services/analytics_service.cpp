/*
 * Turns event names into JSON lines stamped with the time, a session id and the sending service.
 * AnalyticsKit and EngineAnalytics each hold a shared recorder; given the same one, their events
 * go to one file under one session. The kit passes events on only after defaultApp(), the engine
 * service whenever it has a recorder. The recorder counts every event it receives, then appends
 * the line through its LineWriter if it has one.
 */
#include "platform/services/analytics_service.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/services/line_writer.h"
#include "platform/services/reachability.h"

namespace platform {

namespace {
std::string newSessionId() {
  // Not the game's seeded generator: a session must differ between two runs with one seed.
  std::random_device device;
  std::mt19937_64 gen(
      (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Two 16-digit hexadecimal numbers and the terminating zero take exactly 33 characters.
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                static_cast<unsigned long long>(gen()));
  return buf;
}
}  // namespace

std::string utcTimestamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  // Seconds and milliseconds come from one clock reading, so they belong together; a count ending
  // in 5123 leaves 123.
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

AnalyticsRecorder::AnalyticsRecorder(const std::filesystem::path& directory)
    : session_(newSessionId()) {
  if (!directory.empty()) writer_ = std::make_unique<LineWriter>(directory / kFileName);
}

// Defined here, where LineWriter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
AnalyticsRecorder::~AnalyticsRecorder() = default;

void AnalyticsRecorder::record(const std::string& service, const std::string& name) {
  ++recorded_;
  if (!writer_) return;
  nlohmann::json line = {
      {"name", name}, {"time", utcTimestamp()}, {"session", session_}, {"service", service}};
  writer_->append(line.dump());
}

void AnalyticsRecorder::flush() {
  if (writer_) writer_->flush();
}

std::filesystem::path AnalyticsRecorder::file() const {
  return writer_ ? writer_->file() : std::filesystem::path();
}

const char* toString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

AnalyticsKit::AnalyticsKit(std::shared_ptr<AnalyticsRecorder> recorder)
    : recorder_(std::move(recorder)) {}

void AnalyticsKit::checkAndFixDependencies(const std::function<void(DependencyStatus)>& done) {
  // The callback runs before this returns, and an empty one is skipped. UnavailableMissing is
  // never reported here.
  if (done) {
    done(network::reachable() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
  }
}

void AnalyticsKit::logEvent(const std::string& name) {
  if (started_ && recorder_) recorder_->record("kit", name);
}

EngineAnalytics::EngineAnalytics(std::shared_ptr<AnalyticsRecorder> recorder)
    : recorder_(std::move(recorder)) {}

void EngineAnalytics::customEvent(const std::string& name) {
  if (recorder_) recorder_->record("engine", name);
}

}  // namespace platform
