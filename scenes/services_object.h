#pragma once
// The object that carries the advert and analytics services for the whole run. It is made
// once, before the first scene, and kept across scene loads.

#include <filesystem>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

// analytics.jsonl goes into dataDirectory.
platform::GameObject* buildServicesObject(platform::Engine& engine,
                                          const std::filesystem::path& dataDirectory);

}  // namespace scenes
