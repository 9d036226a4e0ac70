/*
 * Loads route progress from the preferences into the shared RouteHandler, draws the route grid
 * from it and starts career routes. Before a gameplay scene loads, the chosen route goes into the
 * handler and the current-level preference, and the level mode is set to Career. Everything here
 * does nothing without a handler.
 */
#include "game/menu/route_manager.h"

#include <algorithm>
#include <string>

#include "game/services/analytics.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace VelstraPkg {

void RouteManager::start() {
  auto& prefs = platform::Preferences::instance();
  if (!routeHandler) return;
  if (hasPref(prefs, pref::kRouteData)) {
    routeHandler->CurrentRoute = getPref(prefs, pref::kRouteData);
  } else {
    // The first run has no stored route, so route 1 is chosen and saved at once.
    setPref(prefs, pref::kRouteData, 1);
    routeHandler->CurrentRoute = 1;
    prefs.save();
  }
  routeHandler->RoutesUnlocked = getPref(prefs, pref::kRouteUnlocked);

  // Limited to the locks present, so a larger unlocked count cannot run past the list.
  int open = std::min<int>(routeHandler->RoutesUnlocked, static_cast<int>(Locks.size()));
  for (int i = 0; i < open; ++i) {
    if (auto* lock = Locks[i].get()) lock->setActive(false);
  }
  int tinted = std::min<int>(kRouteButtons, static_cast<int>(buttons.size()));
  for (int i = 0; i < tinted; ++i) {
    auto* b = buttons[i].get();
    auto* image = b ? b->gameObject().getComponent<platform::Image>() : nullptr;
    if (!image) continue;
    // Routes count from 1 and buttons from 0: route 3 tints button 2, the others turn white.
    image->color = (i + 1 == routeHandler->CurrentRoute) ? overlayColor : platform::Color(1, 1, 1);
  }

  // Career mode opens once the unlocked parking levels exceed the threshold; newbool stops a
  // second pass. The caption cleared is the text on the entry's first child.
  if (getPref(prefs, pref::kLevelUnlocked) > kCareerParkingLevels && !newbool) {
    if (auto* entry = careerMode.get()) {
      entry->interactable = true;
      const auto& children = entry->transform().children();
      if (!children.empty()) {
        if (auto* caption = children.front()->gameObject().getComponent<platform::Text>()) {
          caption->text.clear();
        }
      }
    }
    newbool = true;
  }
}

void RouteManager::OnRouteSelect(int routeNumber) {
  if (!routeHandler) return;
  auto& prefs = platform::Preferences::instance();
  // Routes count from 1, so an unlocked count of 3 admits routes 1 to 3.
  if (routeHandler->RoutesUnlocked >= routeNumber) {
    routeHandler->CurrentRoute = routeNumber;
    setPref(prefs, pref::kPdCurrentLevel, routeNumber);
    MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Career);
    sendAnalyticsEvent("highway_level_start" + std::to_string(routeNumber));
    engine().scenes().load("off");
  }
  // The 6 keeps LevelManager::OnLevelSelect from writing its 4. This save also stores the current
  // level set above.
  if (routeHandler->RoutesUnlocked > 0) {
    setPref(prefs, pref::kParkingTut, 6);
    prefs.save();
  }
}

void RouteManager::QuickStart() {
  if (!routeHandler) return;
  auto& prefs = platform::Preferences::instance();
  // Takes the stored route, replacing any selection held in the handler.
  routeHandler->CurrentRoute = getPref(prefs, pref::kRouteData);
  setPref(prefs, pref::kPdCurrentLevel, routeHandler->CurrentRoute);
  prefs.save();
  MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Career);
  engine().scenes().load("GamePlay Bake Night");
}

void RouteManager::unlockRoute() {
  if (routeHandler && routeHandler->RoutesUnlocked >= routeHandler->CurrentRoute) {
    routeHandler->RoutesUnlocked += 1;
  }
}

void RouteManager::Playanim() {
  if (!routeHandler) return;
  if (auto* bar = progressslider.get()) {
    // Jumps straight to the value, whereas SliderMethods eases towards its own. The cast makes the
    // division fractional.
    bar->setValue(static_cast<float>(routeHandler->RoutesUnlocked) / kRoutesOnBar);
  }
}

}  // namespace VelstraPkg
