#pragma once
// Local notifications: channels and scheduled notifications. The desktop stand-in shows
// nothing; it records every registered channel and every scheduled notification as one JSON
// line of <data directory>/notifications.jsonl, with the moment it was scheduled and when it
// is due, both in the device's local time with its UTC offset:
//   {"kind":"notification","channel":"channel_id","title":"…","text":"…",
//    "small_icon":"…","large_icon":"…","scheduled_at":"2027-01-03T02:50:25+01:00",
//    "fire_time":"2027-01-04T02:50:25+01:00"}
// Lines are written off the frame.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class LineWriter;

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the platform's default importance
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;
};

class NotificationCenter {
 public:
  static constexpr const char* kFileName = "notifications.jsonl";
  // Without a directory nothing is written; the schedule is still kept in memory.
  explicit NotificationCenter(const std::filesystem::path& directory = {});
  ~NotificationCenter();

  void registerChannel(const NotificationChannel& channel);
  // False (and nothing scheduled) when the channel was not registered.
  bool sendNotification(const Notification& notification, const std::string& channelId);
  void flush();

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<Notification>& scheduled() const { return scheduled_; }

 private:
  std::unique_ptr<LineWriter> writer_;
  std::vector<NotificationChannel> channels_;
  std::vector<Notification> scheduled_;
};

// A moment as local time with the UTC offset, to the second ("2027-01-04T02:50:25+01:00").
std::string localTimestamp(std::chrono::system_clock::time_point when);

}  // namespace platform
