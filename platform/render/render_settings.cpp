/*
 * Finds or creates a scene's settings, turns distance into fog visibility and swaps baked-light
 * sets. Lookups go through a one-entry cache per thread. Installing a set copies it over the live
 * fields, and the stored set stays available for later installs.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace platform {

RenderSettings* RenderSettings::find(const Scene& scene) {
  // The renderer asks every frame; the answer only changes when objects or components come or
  // go (hidden or disabled settings still count), and each of those moves the stamp.
  struct Cached {
    const Scene* scene = nullptr;
    std::uint64_t stamp = 0;
    RenderSettings* settings = nullptr;
  };
  thread_local Cached cached;
  // With a single entry, alternating between two scenes searches again each time; a null result is
  // cached too.
  if (cached.scene != &scene || cached.stamp != Scene::structureStamp()) {
    cached.scene = &scene;
    cached.stamp = Scene::structureStamp();
    cached.settings = scene.findObjectOfType<RenderSettings>(true);
  }
  return cached.settings;
}

RenderSettings& RenderSettings::of(Scene& scene) {
  if (RenderSettings* s = find(scene)) return *s;
  return *scene.createObject("RenderSettings")->addComponent<RenderSettings>();
}

float RenderSettings::fogVisibility(float distance) const {
  if (!fog) return 1;
  distance = std::max(0.0f, distance);
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEnd - fogStart;
      // A start and end nearly equal would divide by almost zero, so fog becomes a hard step at
      // fogStart.
      if (std::fabs(span) < 1e-6f) return distance < fogStart ? 1.0f : 0.0f;
      // With the defaults 30 and 300, distance 165 gives 135 / 270 = 0.5.
      return std::clamp((fogEnd - distance) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential:
      return std::clamp(std::exp(-std::max(0.0f, fogDensity) * distance), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
      const float d = std::max(0.0f, fogDensity) * distance;
      return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
    }
  }
  return 1;
}

void RenderSettings::addLightmapSet(const std::string& name, LightmapSet set) {
  sets_[name] = std::move(set);
}

bool RenderSettings::installLightmapSet(const std::string& name) {
  auto it = sets_.find(name);
  if (it == sets_.end()) return false;
  installLightmapSet(it->second);
  // Must follow the copy, because the by-value overload clears installed_.
  installed_ = name;
  return true;
}

void RenderSettings::installLightmapSet(const LightmapSet& set) {
  lightmaps = set.lightmaps;
  sky = set.sky;
  ambientSky = set.ambientSky;
  installed_.clear();
}

}  // namespace platform
