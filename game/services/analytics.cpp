/*
 * Named events take one of two routes: a free function finds the current kit or manager instance,
 * which counts the event, remembers its name and passes it to its service. Both counts go up even
 * when the service pointer is empty. The first component to wake claims the static pointer and is
 * kept across scene loads; a later one only marks itself a duplicate and disables itself.
 */
#include "game/services/analytics.h"

#include "game/state/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/reachability.h"

// ---- the analytics kit ------------------------------------------------------------------------

void AnalyticsKitInit::awake() {
  if (_Instance && _Instance != this) {
    duplicate_ = true;
    setEnabled(false);
    return;
  }
  _Instance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void AnalyticsKitInit::start() {
  if (duplicate_) return;
  // Without network at start the kit is not started by the game; the game plays on.
  if (!platform::network::reachable() || !kit) return;
  kit->checkAndFixDependencies(
      [self = platform::Ref<AnalyticsKitInit>(this)](platform::DependencyStatus status) {
        // The answer may arrive after the component is gone, so the callback holds a Ref and
        // checks it first.
        AnalyticsKitInit* k = self.get();
        if (!k || !k->kit) return;
        if (status == platform::DependencyStatus::Available) {
          k->kit->defaultApp();
          k->kitInitialised = true;
        } else {
          k->kitInitialised = false;
          platform::log::error(std::string("analytics kit not started: dependencies ") +
                               platform::toString(status));
        }
      });
}

void AnalyticsKitInit::onDestroy() {
  flush();
  // Only the holder clears the pointer, so destroying a duplicate leaves the live instance
  // reachable.
  if (_Instance == this) _Instance = nullptr;
}

void AnalyticsKitInit::onApplicationQuit() {
  flush();
}

void AnalyticsKitInit::setDataDirectory(const std::filesystem::path& directory) {
  recorder = std::make_shared<platform::AnalyticsRecorder>(directory);
  kit = std::make_shared<platform::AnalyticsKit>(recorder);
  // A kit swapped in after a successful start must be started here, since start() dealt with the
  // old one.
  if (kitInitialised) kit->defaultApp();
}

void AnalyticsKitInit::logEvent(const std::string& name) {
  ++events_;
  lastEvent_ = name;
  // The count and last name are already updated when the observer runs; the kit gets the event
  // after it.
  if (eventObserver) eventObserver(name);
  if (kit) kit->logEvent(name);
}

void AnalyticsKitInit::flush() {
  if (recorder) recorder->flush();
}

// ---- the engine's analytics -------------------------------------------------------------------

void AnalyticsManager::awake() {
  if (Instance && Instance != this) {
    duplicate_ = true;
    setEnabled(false);
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

void AnalyticsManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AnalyticsManager::SimpleEvent(const std::string& str) {
  ++events_;
  lastEvent_ = str;
  if (engineAnalytics) engineAnalytics->customEvent(str);
}

void AnalyticsManager::GameplayEvent(const std::string& str) {
  // With selectedLvl 3 and str "x" this sends "3-x"; going through SimpleEvent also counts it.
  SimpleEvent(std::to_string(VelstraPkg::MyGlobalValues::selectedLvl) + "-" + str);
}

void sendAnalyticsEvent(const std::string& name, const AnalyticsParams&) {
  if (AnalyticsKitInit* k = AnalyticsKitInit::_Instance) k->logEvent(name);
}

void sendEngineEvent(const std::string& name) {
  if (AnalyticsManager* m = AnalyticsManager::Instance) m->SimpleEvent(name);
}
