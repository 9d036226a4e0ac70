// The backend-free phases of a frame: collect, level of detail, cull and batch, sort, place.
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cstring>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/frustum.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"

namespace platform {

namespace {

// Opaque renderers that agree on all three share one batch. The shader variant needs no place
// here: within one view it follows from the material and whether there is a light map.
struct BatchKey {
  const Mesh* mesh;
  const Material* material;
  int lightmap;
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ (static_cast<std::size_t>(k.lightmap) * 0x85ebca6bull);
  }
};

// The copy lengths come from the destination arrays, so those must not be larger than a Mat4 and a
// Vec4.
InstanceData instanceOf(const Mat4& model, const Vec4& lightmapST) {
  InstanceData d;
  std::memcpy(d.model, &model[0][0], sizeof d.model);
  std::memcpy(d.lightmapST, &lightmapST[0], sizeof d.lightmapST);
  return d;
}

// The renderer's light-map slot when the scene has that slot with a colour map, else -1.
int lightmapOf(const MeshRenderer& r, const RenderSettings& settings) {
  const auto count = static_cast<int>(settings.lightmaps.size());
  return (r.lightmapIndex >= 0 && r.lightmapIndex < count &&
          settings.lightmaps[static_cast<std::size_t>(r.lightmapIndex)].color)
             ? r.lightmapIndex
             : -1;
}

// The material must not be null. Instances and the nearest distance are left for the caller to
// fill.
DrawBatch batchFor(const MeshRenderer& r, int lightmap, const DrawView& view) {
  DrawBatch b;
  b.mesh = r.mesh;
  b.material = r.material;
  b.lightmap = lightmap;
  b.variant = variantOf(*r.material, lightmap >= 0, view.instancing, view.vertexLit, view.shadowed);
  return b;
}

}  // namespace

void Collected::clear() {
  renderers.clear();
  lodGroups.clear();
  sun = nullptr;
  // Below any real power, so a light of zero radiance can still become the sun.
  sunPower = -1;
}

void DrawList::clear() {
  batches.clear();
  transparent.clear();
  opaqueCount = 0;
  instanceCount = 0;
  lighting = FrameLighting{};
}

// Appends without clearing, so several scenes can be gathered into one result, with the sun chosen
// across all of them. Call Collected::clear() before a new frame.
void collectDrawables(Scene& scene, Collected& out) {
  // Listed components are live, but an object marked for destruction stays live until the end
  // of the frame, and it is no longer drawn.
  for (Component* c : scene.listed(draw_kinds::kMeshRenderer)) {
    if (!c->gameObject().destroyPending()) out.renderers.push_back(static_cast<MeshRenderer*>(c));
  }
  for (Component* c : scene.listed(draw_kinds::kLodGroup)) {
    if (!c->gameObject().destroyPending()) out.lodGroups.push_back(static_cast<LodGroup*>(c));
  }
  for (Component* c : scene.listed(draw_kinds::kDirectionalLight)) {
    if (c->gameObject().destroyPending()) continue;
    auto* light = static_cast<DirectionalLight*>(c);
    const Vec3 p = light->radiance();
    const float power = p.r + p.g + p.b;
    // On equal power the light met first stays.
    if (power > out.sunPower) {
      out.sun = light;
      out.sunPower = power;
    }
  }
}

// Hides by stamping the frame id on a renderer, so a stamp lapses by itself once the id changes.
// Must run before cullAndBatch and collectShadowCasters, which both test the stamp. The view needs
// a camera here.
void applyLevelsOfDetail(const Collected& collected, const DrawView& view) {
  for (LodGroup* group : collected.lodGroups) {
    const int level = group->selectLevel(group->relativeHeight(*view.camera, view.lodBias));
    group->setCurrentLevel(level);
    // Every level is hidden first and the chosen one revealed after, so a renderer shared by
    // several levels stays visible when the chosen level includes it.
    for (const LodLevel& l : group->levels()) {
      for (const Ref<MeshRenderer>& r : l.renderers) {
        if (r) r->lodHiddenFrame = view.frameId;
      }
    }
    // A negative level shows nothing: the whole group keeps its stamp.
    if (level < 0) continue;
    for (const Ref<MeshRenderer>& r : group->levels()[static_cast<std::size_t>(level)].renderers) {
      if (r) r->lodHiddenFrame = -1;
    }
  }
}

// Tests run from cheap to costly, and a renderer adds to at most one culling count, that of the
// first test it fails. Opaque survivors are grouped into batches, transparent ones are kept single
// for sortBatches. The list should arrive cleared, because the lookup starts empty and would not
// find batches already in it.
void cullAndBatch(const Collected& collected, const DrawView& view, const RenderSettings& settings,
                  DrawList& list, FrameStats& stats) {
  const Frustum frustum(view.viewProj);
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> byKey;
  const unsigned mask = view.camera->cullingMask;
  for (MeshRenderer* r : collected.renderers) {
    if (!r->mesh || !r->material || r->mesh->indexCount() == 0) continue;
    // The mask with 31 keeps the shift within the 32 bits; layer 33 would test bit 1.
    if (!(mask & (1u << (static_cast<unsigned>(r->gameObject().layer()) & 31u)))) continue;
    if (r->lodHiddenFrame == view.frameId) {
      ++stats.lodCulled;
      continue;
    }
    const Mat4 model = r->transform().localToWorldMatrix();
    const Bounds world = r->mesh->bounds().transformed(model);
    if (!frustum.intersects(world)) {
      ++stats.frustumCulled;
      continue;
    }
    // The box's nearest point beyond the draw distance: the whole renderer is.
    const Vec3 nearest = glm::clamp(view.eye, world.min(), world.max());
    if (glm::distance(nearest, view.eye) > view.drawDistance) {
      ++stats.distanceCulled;
      continue;
    }
    ++stats.renderersVisible;
    const int lightmap = lightmapOf(*r, settings);
    const InstanceData data = instanceOf(model, r->lightmapScaleOffset);
    const float distance = glm::distance(world.center, view.eye);
    // Transparent items must be drawn far to near, so they cannot be grouped before their order is
    // known.
    if (r->material->transparent()) {
      const int variant =
          variantOf(*r->material, lightmap >= 0, view.instancing, view.vertexLit, view.shadowed);
      list.transparent.push_back({r, data, lightmap, variant, distance});
      continue;
    }
    const BatchKey key{r->mesh.get(), r->material.get(), lightmap};
    // The map holds an index, not a pointer, because growing the vector may move the batches.
    auto [it, inserted] = byKey.try_emplace(key, list.batches.size());
    if (inserted) list.batches.push_back(batchFor(*r, lightmap, view));
    DrawBatch& batch = list.batches[it->second];
    batch.instances.push_back(data);
    // A lower estimate of the distance to the box, used only for ordering: a centre 10 away with
    // extents (1, 2, 2), length 3, gives 7. It stops at 0 when the eye is close or inside.
    batch.nearest = std::min(batch.nearest, std::max(0.0f, distance - glm::length(world.extents)));
  }
}

// Tests against the light's frustum, not the camera's, since an object out of view can still throw
// a shadow into it. Draw distance is not applied either. Level of detail and the layer mask do
// count, so shadows match the levels drawn; without a camera, all layers cast. Results are
// appended to out.
void collectShadowCasters(const Collected& collected, const DrawView& view,
                          const Mat4& lightViewProj, std::vector<ShadowCaster>& out) {
  const Frustum sunView(lightViewProj);
  const unsigned mask = view.camera ? view.camera->cullingMask : ~0u;
  for (MeshRenderer* r : collected.renderers) {
    if (!r->castShadows || !r->mesh || !r->material || r->mesh->indices().empty()) continue;
    if (r->shadowBaked && !view.shadowBakedCasters) continue;
    if (r->material->transparent()) continue;
    if (!(mask & (1u << (static_cast<unsigned>(r->gameObject().layer()) & 31u)))) continue;
    if (r->lodHiddenFrame == view.frameId) continue;
    const Mat4 model = r->transform().localToWorldMatrix();
    if (!sunView.intersects(r->mesh->bounds().transformed(model))) continue;
    out.push_back({r->mesh, model});
  }
}

// Leaves the opaque batches first and the transparent ones after them, with opaqueCount as the
// boundary. Run it once per filled list: a second call would sort the transparent batches in among
// the opaque ones.
void sortBatches(DrawList& list) {
  // Near to far: what is drawn first hides what lies behind it from the depth test, so a
  // software rasteriser shades fewer hidden pixels. The order of programs matters far less
  // there than the pixels, and ties keep a stable order.
  std::sort(list.batches.begin(), list.batches.end(), [](const DrawBatch& a, const DrawBatch& b) {
    if (a.nearest != b.nearest) return a.nearest < b.nearest;
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
  list.opaqueCount = list.batches.size();
  std::stable_sort(
      list.transparent.begin(), list.transparent.end(),
      [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
  for (const TransparentItem& t : list.transparent) {
    const MeshRenderer& r = *t.renderer;
    // Before the first transparent batch exists, back() would be an opaque batch, or invalid on an
    // empty list. Merging only with the batch just before keeps the far to near order: items A, A,
    // B, A become three batches, not two.
    if (list.batches.size() > list.opaqueCount) {
      DrawBatch& last = list.batches.back();
      if (last.mesh == r.mesh && last.material == r.material && last.lightmap == t.lightmap) {
        last.instances.push_back(t.data);
        continue;
      }
    }
    DrawBatch b;
    b.mesh = r.mesh;
    b.material = r.material;
    b.lightmap = t.lightmap;
    b.variant = t.variant;
    b.instances.push_back(t.data);
    list.batches.push_back(std::move(b));
  }
  list.transparent.clear();
}

// Gives each batch its offset in one shared run of instances: sizes 3, 1, 2 start at 0, 3, 4 and
// total 6. Must follow sortBatches, which settles the order and the merges.
void placeInstances(DrawList& list) {
  std::size_t total = 0;
  for (DrawBatch& b : list.batches) {
    b.first = total;
    total += b.instances.size();
  }
  list.instanceCount = total;
}

FrameLighting frameLighting(const Collected& collected, const RenderSettings& settings) {
  FrameLighting l;
  // Without a sun the light keeps the defaults of FrameLighting.
  if (collected.sun) {
    l.lightDir = collected.sun->direction();
    l.lightColor = collected.sun->radiance();
  }
  // A negative intensity counts as 0, so ambient light never subtracts.
  l.ambientSky = settings.ambientSky * std::max(0.0f, settings.ambientIntensity);
  l.ambientGround = settings.ambientGround * std::max(0.0f, settings.ambientIntensity);
  if (settings.fog) {
    l.fogMode = settings.fogMode == FogMode::Linear        ? 1.0f
                : settings.fogMode == FogMode::Exponential ? 2.0f
                                                           : 3.0f;
  }
  return l;
}

// Combines the flags that select a shader program. Unlit materials drop the light map and shadow
// flags, so an unlit textured material on a light-mapped, instanced renderer gets only unlit,
// textured and instanced, plus vertex-lit when the view asks for it.
int variantOf(const Material& m, bool lightmapped, bool instanced, bool vertexLit, bool shadowed) {
  int v = vertexLit ? shaders::kVertexLit : 0;
  if (m.unlit) v |= shaders::kUnlit;
  if (shadowed && !m.unlit && m.receivesShadows) v |= shaders::kShadowed;
  if (m.texture) v |= shaders::kTextured;
  if (lightmapped && !m.unlit) v |= shaders::kLightmapped;
  if (instanced) v |= shaders::kInstanced;
  return v;
}

}  // namespace platform
