/*
 * Copies a light-map index and placement between this component's fields and the mesh renderer on
 * its own object, either way; without a renderer, neither call changes anything.
 */
#include "game/environment/update_lightmaps.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

void UpdateLightmaps::applyData() {
  auto* r = gameObject().getComponent<platform::MeshRenderer>();
  if (!r) return;
  r->lightmapIndex = index;
  r->lightmapScaleOffset = scaleOffset;
  r->lightmapScaleOffset = tilingOffset;
}

void UpdateLightmaps::getData() {
  auto* r = gameObject().getComponent<platform::MeshRenderer>();
  if (!r) return;
  index = r->lightmapIndex;
  scaleOffset = tilingOffset = r->lightmapScaleOffset;
}
