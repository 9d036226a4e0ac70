/*
 * Applies a rig's fog, ground ambient, material colours, tyre grip and renderer visibility in one
 * pass each time the component is enabled. The values stay until something else writes them.
 */
#include "game/environment/light_rig_look.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

void LightRigLook::onEnable() {
  platform::RenderSettings& rs = platform::RenderSettings::of(scene());
  rs.ambientGround = ambientGround;
  rs.ambientIntensity = 1;
  rs.fog = fog;
  rs.fogMode = platform::FogMode::Linear;
  rs.fogColor = fogColor;
  rs.fogStart = fogStart_m;
  // Keeps the linear fog range at least 1 m deep: start 140 with end 100 gives 141.
  rs.fogEnd = std::max(fogEnd_m, fogStart_m + 1);
  for (const MaterialLook& m : materials) {
    if (!m.material) continue;
    m.material->color = m.color;
    m.material->emission = m.emission;
  }
  const float grip = std::clamp(surfaceGrip, 0.05f, 1.0f);
  for (auto& c : surfaces) {
    if (auto* collider = c.get()) collider->surfaceGrip = grip;
  }
  for (auto& r : shown) {
    if (auto* renderer = r.get()) renderer->setEnabled(true);
  }
  // Runs after the shown list, so a renderer in both lists ends up disabled.
  for (auto& r : hidden) {
    if (auto* renderer = r.get()) renderer->setEnabled(false);
  }
}
