// The backend-free phases of a frame, run on small scenes with no GL context: what is
// collected, culled, batched and in which order the backend is told to draw it.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_list.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_map.h"

using namespace platform;

namespace {

// Fixture that owns a whole engine, so no window or GL context is needed. A test fills the scene,
// sets drawDistance_ or shadowed_ if it needs them, then calls build(). Afterwards collected_ and
// stats_ still hold what that last build gathered and counted, beside the returned list.
class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* o = scene().createObject("camera");
    camera_ = o->addComponent<Camera>();
    // No window gives the camera a size here, so it is set by hand; 320 by 200 is an aspect ratio
    // of 1.6.
    camera_->setPixelSize(320, 200);
  }
  Scene& scene() { return engine_.activeScene(); }
  // A renderer `metres` ahead of the camera.
  MeshRenderer* ahead(float metres, const std::shared_ptr<Mesh>& mesh,
                      const std::shared_ptr<Material>& material, const char* name = "thing") {
    GameObject* o = scene().createObject(name);
    // The camera's own position is not added, so this holds while the camera stays at the origin.
    // A negative distance puts the object behind it.
    o->transform().setPosition(camera_->transform().forward() * metres);
    return o->addComponent<MeshRenderer>(mesh, material);
  }
  // Made afresh from the fixture's members at each call, so a change to drawDistance_ or shadowed_
  // counts only for views taken after it.
  DrawView view() {
    DrawView v;
    v.camera = camera_;
    v.viewProj = camera_->viewProjection();
    v.eye = camera_->transform().position();
    v.frameId = frame_;
    v.vertexLit = true;
    v.drawDistance = drawDistance_;
    v.shadowed = shadowed_;
    return v;
  }
  // Runs the phases as the renderer does, after a frame made everything live.
  DrawList build() {
    engine_.frame(1.0 / 60);
    // Each build gets its own frame id, the first being 1. A later view() without another build
    // carries the same id, so it belongs to the same frame.
    ++frame_;
    // Cleared once, before both calls, because the active and the persistent scene are gathered
    // into the same collection.
    collected_.clear();
    collectDrawables(engine_.activeScene(), collected_);
    collectDrawables(engine_.persistentScene(), collected_);
    const DrawView v = view();
    // Levels must be chosen before culling, which leaves out the renderers of the levels not shown
    // and counts them in stats_.lodCulled.
    applyLevelsOfDetail(collected_, v);
    DrawList list;
    stats_ = FrameStats{};
    cullAndBatch(collected_, v, settings_, list, stats_);
    sortBatches(list);
    // Offsets into the instance buffer follow the order of the batches, so they can be given out
    // only after the sort.
    placeInstances(list);
    list.lighting = frameLighting(collected_, settings_);
    return list;
  }

  Engine engine_;
  Camera* camera_ = nullptr;
  RenderSettings settings_;
  Collected collected_;
  FrameStats stats_;
  std::int64_t frame_ = 0;
  // Infinity means that no renderer is dropped for its distance unless a test sets a limit.
  float drawDistance_ = std::numeric_limits<float>::infinity();
  bool shadowed_ = false;
};

// Callers pass colours with an alpha of 1; it is the setAlpha call that puts the material among
// the transparent draws.
std::shared_ptr<Material> transparentMaterial(const Vec4& color) {
  auto m = Material::make(color);
  m->setAlpha(0.5f);
  return m;
}

}  // namespace

// Nine renderers are added out of depth order, so insertion order cannot pass for sorting. One is
// behind the camera; the other eight make three opaque and three transparent batches.
TEST_F(DrawListTest, OpaqueRunsNearToFarInSharedBatchesAndTransparentFarToNear) {
  auto box = meshes::box();
  auto other = meshes::box(Vec3(2));
  auto grey = Material::make(Vec4(0.5f, 0.5f, 0.5f, 1));
  auto red = Material::make(Vec4(1, 0, 0, 1));
  auto glass = transparentMaterial(Vec4(0.2f, 0.4f, 1, 1));
  auto smoke = transparentMaterial(Vec4(0.3f, 0.3f, 0.3f, 1));
  ahead(30, box, grey, "grey far");
  ahead(12, box, grey, "grey near");
  ahead(5, box, red, "red");
  ahead(20, other, grey, "big grey");
  ahead(-10, box, red, "behind");
  ahead(40, box, glass, "glass far");
  // Far to near the transparent draws run 41 m glass, 40 m glass, 22 m smoke, 8 m glass. Blending
  // depends on that order, so only neighbours in it may share a batch.
  ahead(41, box, glass, "glass farther");
  ahead(22, box, smoke, "smoke");
  ahead(8, box, glass, "glass near");

  const DrawList list = build();
  ASSERT_EQ(list.batches.size(), 6u);
  ASSERT_EQ(list.opaqueCount, 3u);
  // Opaque: red (5 m), the grey pair (nearest 12 m) as one batch of two, the big box (20 m).
  EXPECT_EQ(list.batches[0].material, red);
  EXPECT_EQ(list.batches[1].material, grey);
  EXPECT_EQ(list.batches[1].mesh, box);
  EXPECT_EQ(list.batches[1].instances.size(), 2u);
  EXPECT_EQ(list.batches[2].mesh, other);
  for (std::size_t i = 1; i < list.opaqueCount; ++i) {
    EXPECT_LE(list.batches[i - 1].nearest, list.batches[i].nearest) << i;
  }
  // Transparent far to near: the two glass boxes side by side are one batch; the near glass
  // box is not merged with them across the smoke between.
  EXPECT_EQ(list.batches[3].material, glass);
  EXPECT_EQ(list.batches[3].instances.size(), 2u);
  EXPECT_EQ(list.batches[4].material, smoke);
  EXPECT_EQ(list.batches[5].material, glass);
  EXPECT_EQ(list.batches[5].instances.size(), 1u);
  // All four transparent draws have ended up in batches by now, so the separate list must be left
  // empty.
  EXPECT_TRUE(list.transparent.empty());

  EXPECT_EQ(stats_.renderersVisible, 8);
  EXPECT_EQ(stats_.frustumCulled, 1);
  // One instance buffer: each batch starts where the one before ended.
  std::size_t next = 0;
  // The batches hold 1, 2, 1, 2, 1 and 1 instances, so they start at 0, 1, 3, 4, 6 and 7, and the
  // total is 8.
  for (const DrawBatch& b : list.batches) {
    EXPECT_EQ(b.first, next);
    next += b.instances.size();
  }
  EXPECT_EQ(list.instanceCount, 8u);
}

TEST_F(DrawListTest, OnlyLiveDrawableRenderersOfMaskedInLayersAreDrawn) {
  auto box = meshes::box();
  auto grey = Material::make(Vec4(0.5f, 0.5f, 0.5f, 1));
  struct Case {
    const char* what;
    std::function<void(MeshRenderer&)> change;
  };
  const std::vector<Case> cases = {
      {"hidden object", [](MeshRenderer& r) { r.gameObject().setActive(false); }},
      {"disabled renderer", [](MeshRenderer& r) { r.setEnabled(false); }},
      {"destroyed this frame", [](MeshRenderer& r) { r.scene().destroy(&r.gameObject(), 0); }},
      {"no mesh", [](MeshRenderer& r) { r.mesh.reset(); }},
      {"no material", [](MeshRenderer& r) { r.material.reset(); }},
      {"empty mesh", [](MeshRenderer& r) { r.mesh = std::make_shared<Mesh>(); }},
      {"layer the camera leaves out",
       [this](MeshRenderer& r) {
         r.gameObject().setLayer(5);
         // Clears bit 5 alone, so the kept renderer, which is not moved to that layer, is still
         // drawn.
         camera_->cullingMask = ~(1u << 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the mask of the layer case, so the cases can stand in any order.
    camera_->cullingMask = 0xffffffffu;
    MeshRenderer* kept = ahead(10, box, grey, "kept");
    // Same mesh and material as the kept one: if it were drawn by mistake it would join that batch
    // and show as a second instance.
    MeshRenderer* r = ahead(15, box, grey, "changed");
    // Both renderers go live first, so that the change under test is the only reason for one to be
    // missing.
    engine_.frame(1.0 / 60);
    c.change(*r);
    // The collecting happens before the frame's end, while a destroyed object is still there.
    collected_.clear();
    collectDrawables(scene(), collected_);
    DrawList list;
    stats_ = FrameStats{};
    // The phases are called directly because build() runs a frame first, and that would finish the
    // destruction before anything is collected.
    cullAndBatch(collected_, view(), settings_, list, stats_);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].instances.size(), 1u);
    EXPECT_EQ(stats_.renderersVisible, 1);
    scene().destroy(&kept->gameObject());
    scene().destroy(&r->gameObject());
    // Carries out the destructions, so the next case starts without these two; kept and r must not
    // be used after this.
    engine_.frame(1.0 / 60);
  }
}

TEST_F(DrawListTest, LevelOfDetailShowsOneLevelAndCullsBelowTheLast) {
  auto box = meshes::box(Vec3(2));
  auto grey = Material::make(Vec4(0.5f, 0.5f, 0.5f, 1));
  GameObject* tree = scene().createObject("tree");
  auto* fine = tree->addComponent<MeshRenderer>(box, grey);
  GameObject* coarseObject = scene().createObject("coarse", &tree->transform());
  // A separate mesh of the same size: the pointer tells which level was drawn, while the size on
  // screen stays comparable. As a child of the tree it moves along with it.
  auto* coarse = coarseObject->addComponent<MeshRenderer>(meshes::box(Vec3(2)), grey);
  auto* group = tree->addComponent<LodGroup>();
  // Each level holds down to its threshold: at 3 m the group is above 0.3, at 15 m between 0.05
  // and 0.3, and at 400 m below 0.05, where no level is left.
  group->setLevels({{0.3f, {Ref<MeshRenderer>(fine)}}, {0.05f, {Ref<MeshRenderer>(coarse)}}});
  struct Case {
    float metres;
    int level;
    const std::shared_ptr<Mesh>* drawn;  // null: nothing drawn
  };
  const Case cases[] = {{3, 0, &fine->mesh}, {15, 1, &coarse->mesh}, {400, -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    tree->transform().setPosition(camera_->transform().forward() * c.metres);
    const DrawList list = build();
    EXPECT_EQ(group->currentLevel(), c.level);
    if (!c.drawn) {
      EXPECT_TRUE(list.batches.empty());
      // Both renderers count as culled by level of detail; when a level is shown, only the other
      // one does.
      EXPECT_EQ(stats_.lodCulled, 2);
      continue;
    }
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].mesh, *c.drawn);
    EXPECT_EQ(stats_.lodCulled, 1);
  }
}

TEST_F(DrawListTest, TheBrightestLiveLightLightsTheFrame) {
  // The dim light is created first, so taking the first light found would fail the test.
  auto* dim = scene().createObject("dim")->addComponent<DirectionalLight>(Vec3(1), 0.3f);
  auto* bright = scene().createObject("bright")->addComponent<DirectionalLight>(Vec3(1), 0.9f);
  // Turned away from the default direction that the dim light keeps, so the direction check below
  // also tells the two lights apart.
  bright->transform().setEulerAngles(Vec3(90, 0, 0));
  DrawList list = build();
  EXPECT_EQ(collected_.sun, bright);
  EXPECT_NEAR(list.lighting.lightColor.r, 0.9f, 1e-6f);
  EXPECT_NEAR(glm::dot(list.lighting.lightDir, bright->direction()), 1.0f, 1e-5f);

  // The lights are taken out in two different ways, one by hiding its object and the other by
  // disabling the component. With none left the sun is null and the light colour black.
  bright->gameObject().setActive(false);
  list = build();
  EXPECT_EQ(collected_.sun, dim);
  dim->setEnabled(false);
  list = build();
  EXPECT_EQ(collected_.sun, nullptr);
  EXPECT_EQ(list.lighting.lightColor, Vec3(0));
}

TEST_F(DrawListTest, NothingWhollyBeyondTheDrawDistanceIsDrawn) {
  // Moves the far plane well past the farthest box at 1200 m, so that only the draw distance can
  // remove it.
  camera_->farClip = 5000;
  auto box = meshes::box(Vec3(2));
  auto mat = Material::make(Vec4(1));
  ahead(100, box, mat, "near");
  ahead(899, box, mat, "straddling");  // its near face at 898 m
  ahead(1200, box, mat, "far");
  drawDistance_ = 900;
  DrawList list = build();
  EXPECT_EQ(stats_.renderersVisible, 2);
  EXPECT_EQ(stats_.distanceCulled, 1);
  // The same scene without a limit draws all three, which shows that the far box was missing for
  // its distance alone.
  drawDistance_ = std::numeric_limits<float>::infinity();
  list = build();
  EXPECT_EQ(stats_.renderersVisible, 3);
  EXPECT_EQ(stats_.distanceCulled, 0);
}

TEST_F(DrawListTest, ShadowedFramesShadeLitBatchesOnlyAndListTheCasters) {
  auto box = meshes::box(Vec3(2));
  ahead(10, box, Material::make(Vec4(1)), "lit");
  ahead(12, box, Material::makeUnlit(Vec4(1)), "lamp");
  MeshRenderer* ground = ahead(14, box, Material::make(Vec4(0.5f)), "ground");
  ground->castShadows = false;
  ahead(16, box, transparentMaterial(Vec4(1)), "glass");
  // A wide floor no caster stands over: lit, but it never looks the map up.
  auto floorMaterial = Material::make(Vec4(0.3f), "floor");
  // Receiving and casting are separate switches: this one, on the material, keeps the shadow
  // lookup out of the shader variant, while castShadows on the renderer keeps the floor out of the
  // map.
  floorMaterial->receivesShadows = false;
  ahead(18, box, floorMaterial, "floor")->castShadows = false;
  // Behind the camera, out of its view but in the sun's: it still casts into the view.
  GameObject* behind = scene().createObject("behind");
  behind->transform().setPosition(camera_->transform().forward() * -20.0f);
  behind->addComponent<MeshRenderer>(box, Material::make(Vec4(1)));
  // Must be set before build(), whose view copies it.
  shadowed_ = true;
  DrawList list = build();
  for (const DrawBatch& b : list.batches) {
    const bool unlit = b.material->unlit;
    const bool lookedUp = !unlit && b.material->receivesShadows;
    // A lit material that receives shadows has the shadowed bit, the lamp has only the unlit bit,
    // and the floor has neither of the two.
    EXPECT_EQ((b.variant & shaders::kShadowed) != 0, lookedUp) << b.material->name;
    EXPECT_EQ((b.variant & shaders::kUnlit) != 0, unlit) << b.material->name;
  }
  // The square is centred 10 m ahead, so the object 20 m behind the camera is 30 m from its centre
  // and still inside.
  const Vec3 centre = camera_->transform().forward() * 10.0f;
  const Mat4 sun = shadowViewProjection({0.3f, -1, 0.2f}, centre, 60, 400, 1024);
  std::vector<ShadowCaster> casters;
  collectShadowCasters(collected_, view(), sun, casters);
  // lit, lamp and the one behind; not the ground (left not casting) nor the glass.
  EXPECT_EQ(casters.size(), 3u);
  // A sun's square elsewhere holds none.
  casters.clear();
  collectShadowCasters(
      collected_, view(),
      shadowViewProjection({0.3f, -1, 0.2f}, centre + Vec3(500, 0, 0), 60, 400, 1024), casters);
  EXPECT_TRUE(casters.empty());
}

TEST_F(DrawListTest, BakedShadowsStayOutOfTheMapWhenTheViewSavesItsCost) {
  auto box = meshes::box(Vec3(2));
  ahead(10, box, Material::make(Vec4(1)), "bus");
  ahead(14, box, Material::make(Vec4(1)), "building")->shadowBaked = true;
  shadowed_ = true;
  // The returned list is not needed; the call makes the objects live and fills collected_ for the
  // caster passes below.
  build();
  const Mat4 sun =
      shadowViewProjection({0.3f, -1, 0.2f}, camera_->transform().forward() * 10.0f, 60, 400, 512);
  for (bool baked : {true, false}) {
    DrawView v = view();
    // Set on a local copy of the view, so both passes run over the same collected scene: with
    // baked casters the bus and the building count, without them only the bus.
    v.shadowBakedCasters = baked;
    std::vector<ShadowCaster> casters;
    collectShadowCasters(collected_, v, sun, casters);
    EXPECT_EQ(casters.size(), baked ? 2u : 1u) << baked;
  }
}
