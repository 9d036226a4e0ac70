#pragma once
// The object that carries the advert, analytics and notification services for the whole run,
// kept across scene loads: the device check first (it may switch adverts off for the others),
// the two local advert networks and their adapters, the advert orchestrator with the store's
// rating prompt, the old advert holder, the back key, the analytics kit and the engine's
// analytics, the reminder notification and the log switch. It is made once, before the first
// scene.

#include <filesystem>
#include <optional>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

struct ServicesOptions {
  // analytics.jsonl and notifications.jsonl go here (empty: nothing is written).
  std::filesystem::path dataDirectory;
  // Both networks' fill rate for this run (0..1), instead of the settings'.
  std::optional<double> adFill;
};

platform::GameObject* buildServicesObject(platform::Engine& engine, const ServicesOptions& options);
platform::GameObject* buildServicesObject(platform::Engine& engine,
                                          const std::filesystem::path& dataDirectory);

}  // namespace scenes
