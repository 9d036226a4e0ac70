/*
 * Measures a run as the bus's furthest z minus its z at the start, and raises the stored best
 * along with it. Each frame update extends the furthest point, writes a new best to the
 * preferences and redraws the texts, but it calls save only while a result panel is up.
 * bestChanged_ carries the pending save, which onDestroy makes if no panel came first.
 */
#include "game/modes/endless_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/play/game_play.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"

EndlessDistance* EndlessDistance::Instance = nullptr;

namespace {

platform::Preferences& prefs() {
  return platform::Preferences::instance();
}

}  // namespace

std::string EndlessDistance::kilometresText(float metres) {
  // Counts in steps of 10 m, the hundredths of a kilometre: 12349 m gives 1234 and reads 12.34 km.
  // A negative distance counts as 0.
  const long long tens = static_cast<long long>(std::floor(std::max(0.0f, metres) / 10.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld km", tens / 100, tens % 100);
  return text;
}

void EndlessDistance::awake() {
  Instance = this;
}

int EndlessDistance::best_m() const {
  return getPref(prefs(), pref::kEndlessBestDistance);
}

void EndlessDistance::start() {
  if (!Player) {
    if (SimpleCarController* bus = SimpleCarController::Instance) {
      Player = bus->gameObject().handle();
    }
  }
  if (platform::GameObject* bus = Player.get()) {
    // Both begin at the bus's present z, so the run starts at 0 wherever the bus stands. Without a
    // bus here, started_ stays false and update does nothing.
    start_m_ = furthest_m_ = bus->transform().position().z;
    started_ = true;
  }
  if (auto* t = BestReadout.get()) t->text = "Best " + kilometresText(static_cast<float>(best_m()));
}

void EndlessDistance::update() {
  platform::GameObject* bus = Player.get();
  if (!bus || !started_) return;
  furthest_m_ = std::max(furthest_m_, bus->transform().position().z);
  // Comparing whole metres means the best is written at most once per metre gained, not on each
  // frame.
  const int whole = static_cast<int>(distance_m());
  if (whole > best_m()) {
    setPref(prefs(), pref::kEndlessBestDistance, whole);
    bestChanged_ = true;
  }
  const std::string run = kilometresText(distance_m());
  if (auto* t = Readout.get()) t->text = run;
  for (const auto& panel : PanelReadouts) {
    if (auto* t = panel.get()) t->text = "Distance " + run;
  }
  if (auto* t = BestReadout.get()) t->text = "Best " + kilometresText(static_cast<float>(best_m()));
  // A result panel is where a player may close the game: the best is committed there.
  if (bestChanged_ && GamePlay::instance && GamePlay::instance->pause().panelAsksPlayer()) {
    prefs().save();
    bestChanged_ = false;
  }
}

void EndlessDistance::onDestroy() {
  if (bestChanged_) prefs().save();
  if (Instance == this) Instance = nullptr;
}
