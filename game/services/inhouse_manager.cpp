/*
 * Cycles the icons through a delayed call that renews itself, keeping the shown index in b so that
 * openAd() opens the matching link.
 */
#include "game/services/inhouse_manager.h"

#include "game/services/store_pages.h"
#include "platform/core/game_object.h"

void InhouseManager::start() {
  a = check ? 1 : 2;
  b = a;
  showIcon(a);
  invoke("next", kInterval_s, [this] { next(); });
}

void InhouseManager::showIcon(int index) {
  for (std::size_t i = 0; i < adsIcons.size(); ++i) {
    if (platform::GameObject* o = adsIcons[i].get()) {
      o->setActive(static_cast<int>(i) == index);
    }
  }
}

void InhouseManager::next() {
  showIcon(a);
  b = a;
  // Wraps at kIcons: 2 gives 3, then 3 + 1 > 3 gives 0.
  a = a + 1 > kIcons - 1 ? 0 : a + 1;
  invoke("next", kInterval_s, [this] { next(); });
}

void InhouseManager::openAd() {
  if (b >= 0 && b < static_cast<int>(urls.size())) {
    store_pages::open(urls[static_cast<std::size_t>(b)]);
  }
}
