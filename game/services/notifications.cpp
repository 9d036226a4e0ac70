/*
 * Schedules the reminder at start and flushes the center at quit; without a center both do
 * nothing.
 */
#include "game/services/notifications.h"

#include "platform/services/notification_service.h"

void Notifications::start() {
  if (!center) return;
  // Registered first, because the notification is sent to this channel by its id.
  center->registerChannel({kChannelId, kChannelName, kChannelDescription, kChannelImportance});
  platform::Notification n;
  n.title = kTitle;
  n.text = kText;
  n.smallIcon = kSmallIcon;
  n.largeIcon = kLargeIcon;
  n.fireTime = std::chrono::system_clock::now() + kDelay;
  center->sendNotification(n, kChannelId);
}

void Notifications::onApplicationQuit() {
  if (center) center->flush();
}
