#pragma once
// The half of drawing a frame that needs no graphics API: which renderers are drawn, in which
// batches, in which order and with which shader variant. The renderer runs the phases in turn
// (collect, level of detail, cull and batch, sort, place instances) and hands the list to the
// OpenGL backend (renderer_gl), which only executes it. Nothing here includes a GL header, so
// the phases can be tested and measured without a context.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class Camera;
class DirectionalLight;
class LodGroup;
class MeshRenderer;
class Scene;
struct FrameStats;
class RenderSettings;

// What the renderer lists in each scene (Scene::listComponent): each of these components is
// listed by its own class while it is live, so a frame walks only them.
namespace draw_kinds {
constexpr int kMeshRenderer = 0;
constexpr int kLodGroup = 1;
constexpr int kDirectionalLight = 2;
}  // namespace draw_kinds

// One instance as the shaders read it: model matrix columns, then light-map scale-offset.
struct InstanceData {
  float model[16];
  float lightmapST[4];
};

// One draw: a mesh with a material and light-map, once per instance.
struct DrawBatch {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  int lightmap = -1;  // slot in RenderSettings::lightmaps, -1 for none
  int variant = 0;    // shaders::k* bits
  std::vector<InstanceData> instances;
  std::size_t first = 0;  // offset in the frame's instance buffer, in instances
  float nearest =
      std::numeric_limits<float>::max();  // metres from the eye to the nearest bounds (opaque only)
};

// The live renderers, groups and brightest light of the drawn scenes, in creation order.
struct Collected {
  std::vector<MeshRenderer*> renderers;
  std::vector<LodGroup*> lodGroups;
  DirectionalLight* sun = nullptr;
  float sunPower = -1;
  void clear();
};

// The view a list is made for and what the quality level chose.
struct DrawView {
  const Camera* camera = nullptr;
  Mat4 viewProj{1};
  Vec3 eye{0};
  std::int64_t frameId = 0;
  float lodBias = 1;
  bool instancing = true;
  bool vertexLit = true;
};

// Light, ambient and fog of the frame as every scene program reads them.
struct FrameLighting {
  Vec3 lightDir{0, -1, 0};
  Vec3 lightColor{0};
  Vec3 ambientSky{0};
  Vec3 ambientGround{0};
  float fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
};

// A transparent renderer that passed culling, waiting for the far-to-near sort.
struct TransparentItem {
  const MeshRenderer* renderer;
  InstanceData data;
  int lightmap;
  int variant;
  float distance;  // eye to the centre of its bounds
};

struct DrawList {
  // Opaque batches near to far, then transparent ones far to near.
  std::vector<DrawBatch> batches;
  std::vector<TransparentItem> transparent;  // filled by cullAndBatch, emptied by sortBatches
  std::size_t opaqueCount = 0;
  std::size_t instanceCount = 0;  // instances over all batches
  FrameLighting lighting;
  void clear();
};

// Phase 1: adds the scene's live mesh renderers and level-of-detail groups to `out`, and keeps
// the brightest live directional light seen so far. Objects being destroyed are left out.
void collectDrawables(Scene& scene, Collected& out);

// Phase 2: every renderer of a group is hidden for this frame, then the chosen level's are
// shown again (a renderer in several levels stays shown). Sets each group's current level.
void applyLevelsOfDetail(const Collected& collected, const DrawView& view);

// Phase 3: culls the collected renderers (no mesh, camera layer mask, level of detail, frustum)
// and groups the opaque rest into batches by mesh, material and light-map in first-seen order;
// transparent ones wait in `transparent`. Counts the culled and visible in stats.
void cullAndBatch(const Collected& collected, const DrawView& view, const RenderSettings& settings,
                  DrawList& list, FrameStats& stats);

// Phase 4: opaque batches near to far; then the transparent renderers far to near, each run of
// equal mesh, material and light-map one batch.
void sortBatches(DrawList& list);

// Phase 5: each batch's place in the frame's one instance buffer.
void placeInstances(DrawList& list);

// The light, ambient and fog the programs get this frame.
FrameLighting frameLighting(const Collected& collected, const RenderSettings& settings);

// The shader variant a material is drawn with.
int variantOf(const Material& material, bool lightmapped, bool instanced, bool vertexLit);

}  // namespace platform
