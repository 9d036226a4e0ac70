#include "platform/services/notification_service.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/line_writer.h"

namespace platform {

std::string localTimestamp(std::chrono::system_clock::time_point when) {
  std::time_t secs = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &tm);
  // %z gives +0100; ISO 8601 writes +01:00.
  const std::string s = buf;
  if (s.size() < 5) return s;
  const std::size_t cut = s.size() - 2;
  return s.substr(0, cut) + ":" + s.substr(cut);
}

NotificationCenter::NotificationCenter(const std::filesystem::path& directory) {
  if (!directory.empty()) writer_ = std::make_unique<LineWriter>(directory / kFileName);
}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::registerChannel(const NotificationChannel& channel) {
  for (auto& c : channels_) {
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  }
  channels_.push_back(channel);
  if (writer_) {
    nlohmann::json line = {{"kind", "channel"},
                           {"id", channel.id},
                           {"name", channel.name},
                           {"description", channel.description},
                           {"importance", channel.importance}};
    writer_->append(line.dump());
  }
}

bool NotificationCenter::sendNotification(const Notification& n, const std::string& channelId) {
  bool known = false;
  for (const auto& c : channels_) known = known || c.id == channelId;
  if (!known) {
    log::warning("notification \"" + n.title + "\" not scheduled: no channel \"" + channelId +
                 "\"");
    return false;
  }
  scheduled_.push_back(n);
  if (writer_) {
    nlohmann::json line = {{"kind", "notification"},
                           {"channel", channelId},
                           {"title", n.title},
                           {"text", n.text},
                           {"small_icon", n.smallIcon},
                           {"large_icon", n.largeIcon},
                           {"scheduled_at", localTimestamp(std::chrono::system_clock::now())},
                           {"fire_time", localTimestamp(n.fireTime)}};
    writer_->append(line.dump());
  }
  return true;
}

void NotificationCenter::flush() {
  if (writer_) writer_->flush();
}

}  // namespace platform
