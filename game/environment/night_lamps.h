#pragma once
// A vehicle's lights after dark: when the scene is drawn in the night set, its lamp glows and
// the light its lamps throw (a pale beam on the road ahead, a red glow behind) are shown; by
// day and in snow they are hidden. Checked each time the vehicle is enabled, so a pooled
// traffic car coming back into play follows the scene's set.
//
// The pools are transparent meshes drawn flat on the road: a cheap stand-in for real lights,
// which the renderer does not have (one sun only).

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/mesh.h"

class NightLamps : public platform::Component {
 public:
  // Shown at night only.
  std::vector<platform::ObjectHandle> nightOnly;

  void start() override;
  void onEnable() override;
  // Whether the lamps are on now.
  bool lit() const { return lit_; }

 private:
  void apply();
  bool lit_ = false;
};

// True when the scene's LightMapSwitcher installed the night set (or, before its first frame,
// is about to).
bool sceneIsNight(const platform::Scene& scene);

// Flat pools of light, 2 cm over the road, in a vehicle's own space (z forward, y up, origin on
// the ground under its centre): a beam fanning out ahead of the front at `front_m`, `reach_m`
// long, and a short glow behind the back at `back_m`. Vertex alpha fades them out.
std::shared_ptr<platform::Mesh> headBeamMesh(float halfWidth_m, float front_m, float reach_m);
std::shared_ptr<platform::Mesh> tailGlowMesh(float halfWidth_m, float back_m);
