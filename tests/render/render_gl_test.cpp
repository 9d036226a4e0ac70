// Offscreen rendering checked by its pixels: the small test scene, batching and its counters,
// culling, level of detail, light-map swaps, transparency and read-back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

#include "gl_fixture.h"
#include "platform/render/lod_group.h"
#include "platform/render/shaders.h"

namespace rendertest {
namespace {

const Vec3 kFog(0.75f, 0.82f, 0.88f);
const Vec3 kRed(0.85f, 0.18f, 0.15f);
constexpr int kSkyTriangles = shaders::kSkyColumns * shaders::kSkyRows * 2;

class RenderScene : public GlTest {};

// A floor, three boxes and fog. The near box reads as red; the far floor and the horizon are
// the fog colour.
TEST_F(RenderScene, FloorThreeBoxesAndFog) {
  Camera* cam = addCamera(Vec3(-5, 4, -10), Vec3(12, 18, 0));
  addSun(Vec3(45, 40, 0));
  RenderSettings& rs = RenderSettings::of(scene());
  rs.fog = true;
  rs.fogColor = kFog;
  rs.fogStart = 8;
  rs.fogEnd = 45;
  add(meshes::plane(200, 200, 4, Vec4(0.45f, 0.62f, 0.38f, 1)), Material::make(Vec4(1)), Vec3(0));
  auto box = meshes::box(Vec3(2));
  add(box, Material::make(Vec4(kRed, 1)), Vec3(0, 1, 0), "near box");
  add(box, Material::make(Vec4(0.2f, 0.7f, 0.3f, 1)), Vec3(-4, 1, 12), "middle box");
  add(box, Material::make(Vec4(0.2f, 0.35f, 0.85f, 1)), Vec3(5, 1, 25), "far box");
  frame();

  const PixelImage img = renderer_->readPixels();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 200);
  // Front face of the near box.
  const Vec3 nearFace = cam->worldToScreenPoint(Vec3(0, 1, -1));
  const Vec4 red = img.at(int(nearFace.x), int(nearFace.y));
  EXPECT_GT(red.r, 0.45f);
  EXPECT_GT(red.r, red.g + 0.25f);
  EXPECT_GT(red.r, red.b + 0.25f);
  // The horizon, away from the boxes, and floor well past the fog's end.
  const Vec3 horizon = cam->worldToScreenPoint(Vec3(-400, 2, 5000));
  EXPECT_TRUE(near(img.at(int(horizon.x), int(horizon.y)), kFog));
  const Vec3 farFloor = cam->worldToScreenPoint(Vec3(-20, 0, 80));
  EXPECT_TRUE(near(img.at(int(farFloor.x), int(farFloor.y)), kFog));
  // High up the sky is the zenith's blue, not fog.
  const Vec4 zenith = img.at(160, 1);
  EXPECT_GT(zenith.b, zenith.r + 0.15f);
  // The middle box is visibly greener than the floor around it.
  const Vec3 mid = cam->worldToScreenPoint(Vec3(-4, 1, 11));
  const Vec4 green = img.at(int(mid.x), int(mid.y));
  EXPECT_GT(green.g, green.r + 0.1f);

  // Counted: sky, floor, three boxes in two batches (same mesh, different materials: three).
  EXPECT_EQ(renderer_->stats().renderersVisible, 4);
  EXPECT_EQ(renderer_->stats().sceneDrawCalls, 1 + 1 + 3);
  EXPECT_EQ(renderer_->stats().triangles, kSkyTriangles + 32 + 3 * 12);

  const auto tmp = std::filesystem::temp_directory_path() / "citybus-render-test.png";
  EXPECT_TRUE(renderer_->saveScreenshot(tmp.string()));
  if (const char* keep = std::getenv("CITYBUS_RENDER_TEST_PNG")) {
    // A larger, antialiased copy for people to look at.
    window_->resize(960, 600);
    RendererConfig pretty;
    pretty.msaaSamples = 4;
    Renderer big(*window_, pretty);
    big.render(*engine_);
    big.endFrame(*engine_);
    EXPECT_TRUE(big.saveScreenshot(keep));
  }
}

TEST_F(RenderScene, RepeatedMeshAndMaterialIsOneInstancedDraw) {
  addCamera(Vec3(0, 30, -40), Vec3(35, 0, 0));
  auto box = meshes::box(Vec3(1));
  auto mat = Material::make(Vec4(0.8f, 0.8f, 0.2f, 1));
  for (int i = 0; i < 60; ++i) add(box, mat, Vec3((i % 10) * 3 - 15, 0, (i / 10) * 3));
  for (bool instancing : {true, false}) {
    renderer_->setInstancing(instancing);
    frame();
    const FrameStats& s = renderer_->stats();
    EXPECT_EQ(s.renderersVisible, 60);
    EXPECT_EQ(s.sceneDrawCalls, instancing ? 1 + 1 : 1 + 60) << instancing;
    EXPECT_EQ(s.instancedBatches, instancing ? 1 : 0);
    EXPECT_EQ(s.triangles, kSkyTriangles + 60 * 12);
  }
  // Same picture either way.
  renderer_->setInstancing(true);
  frame();
  const PixelImage a = renderer_->readPixels();
  renderer_->setInstancing(false);
  frame();
  const PixelImage b = renderer_->readPixels();
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  int differing = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) differing += std::abs(a.rgba[i] - b.rgba[i]) > 2;
  EXPECT_EQ(differing, 0);
}

TEST_F(RenderScene, UnlitSurfaceShowsItsExactColourAndBehindTheCameraIsCulled) {
  Camera* cam = addCamera(Vec3(0), Vec3(0));
  cam->clear = CameraClear::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  const Vec3 c(0.2f, 0.6f, 0.9f);
  // Unlit, so the pixel shows the material's colour with no sun in the scene. At distance 5 the
  // view is about 2.9 high each way from the centre, so the quad's 2 covers the middle but leaves
  // the corners to the background.
  add(meshes::quad(4, 4), Material::makeUnlit(Vec4(c, 1)), Vec3(0, 0, 5));
  add(meshes::box(Vec3(1)), Material::make(Vec4(1)), Vec3(0, 0, -5), "behind");
  add(meshes::box(Vec3(1)), Material::make(Vec4(1)), Vec3(0, 0, 5000), "past far");
  frame();
  EXPECT_TRUE(near(pixel(160, 100), c));
  EXPECT_TRUE(near(pixel(2, 2), Vec3(0)));
  // The box behind and the one past the far plane are both counted, and neither reaches a draw
  // call.
  EXPECT_EQ(renderer_->stats().frustumCulled, 2);
  EXPECT_EQ(renderer_->stats().sceneDrawCalls, 1);  // solid clear: no sky pass
}

// Back faces are culled: a floor seen from below is not there.
TEST_F(RenderScene, WindingIsFrontFacingFromAboveOnly) {
  // A pitch of 90 looks straight down at the plane from 5 above; the second half uses -90 to look
  // straight up at it from 5 below.
  Camera* cam = addCamera(Vec3(0, 5, 0), Vec3(90, 0, 0));
  cam->clear = CameraClear::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  add(meshes::plane(10, 10), Material::makeUnlit(Vec4(1, 1, 0, 1)), Vec3(0));
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(1, 1, 0)));
  cam->transform().setPosition(Vec3(0, -5, 0));
  cam->transform().setEulerAngles(Vec3(-90, 0, 0));
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(0)));
}

TEST_F(RenderScene, HiddenDisabledDestroyedAndMaskedRenderersAreNotDrawn) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clear = CameraClear::SolidColor;
  auto box = meshes::box(Vec3(1));
  auto mat = Material::make(Vec4(1));
  MeshRenderer* shown = add(box, mat, Vec3(-2, 0, 0));
  // Hidden through its object here and through the component itself on the next line; either one
  // is enough.
  add(box, mat, Vec3(0, 0, 0))->gameObject().setActive(false);
  add(box, mat, Vec3(1, 0, 0))->setEnabled(false);
  MeshRenderer* doomed = add(box, mat, Vec3(2, 0, 0));
  MeshRenderer* masked = add(box, mat, Vec3(3, 0, 0));
  masked->gameObject().setLayer(5);
  // All layers except 5, the masked box's layer.
  cam->cullingMask = ~(1u << 5);
  add(nullptr, mat, Vec3(0, 1, 0));  // no mesh: skipped, no crash
  add(box, nullptr, Vec3(0, -1, 0));
  frame();
  // Only shown and doomed count; the boxes without a mesh or a material are skipped.
  EXPECT_EQ(renderer_->stats().renderersVisible, 2);
  scene().destroy(&doomed->gameObject());
  // Two frames pass before the count is read, so the check holds even if destroy takes effect only
  // at the end of a frame.
  frame();
  frame();
  EXPECT_EQ(renderer_->stats().renderersVisible, 1);
  (void)shown;
}

TEST_F(RenderScene, AMeshReleasedAfterUploadIsStillDrawn) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clear = CameraClear::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  auto released = meshes::box(Vec3(1));
  released->setReleaseAfterUpload(true);
  auto kept = meshes::box(Vec3(1));
  add(released, Material::makeUnlit(Vec4(1, 0, 0, 1)), Vec3(-1.5f, 0, 0), "released");
  add(kept, Material::makeUnlit(Vec4(0, 1, 0, 1)), Vec3(1.5f, 0, 0), "kept");
  for (int f = 0; f < 3; ++f) {
    frame();
    EXPECT_EQ(renderer_->stats().renderersVisible, 2) << f;
    const Vec3 left = cam->worldToScreenPoint(Vec3(-1.5f, 0, -0.5f));
    const Vec3 right = cam->worldToScreenPoint(Vec3(1.5f, 0, -0.5f));
    EXPECT_TRUE(near(pixel(int(left.x), int(left.y)), Vec3(1, 0, 0))) << f;
    EXPECT_TRUE(near(pixel(int(right.x), int(right.y)), Vec3(0, 1, 0))) << f;
  }
  EXPECT_TRUE(released->geometryReleased());
  EXPECT_TRUE(released->vertices().empty());
  EXPECT_EQ(renderer_->stats().triangles, 24) << "both boxes, no sky with a solid clear";
  EXPECT_FALSE(kept->geometryReleased());
  EXPECT_EQ(kept->vertices().size(), 24u);
}

TEST_F(RenderScene, LevelOfDetailCullsAFarBuilding) {
  Camera* cam = addCamera(Vec3(0, 5, -10));
  cam->clear = CameraClear::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  GameObject* building = scene().createObject("building");
  building->transform().setPosition(Vec3(0, 5, 20));
  auto* r = building->addComponent<MeshRenderer>(meshes::box(Vec3(4, 10, 4)),
                                                 Material::makeUnlit(Vec4(1, 0, 1, 1)));
  auto* lod = building->addComponent<LodGroup>();
  lod->setLevels({{1.0f, {r}}, {0.1f, {r}}});
  frame();
  // From 30 away the building fills 10 / (2 * 30 * 0.577), about 0.29 of the height: below 1.0 but
  // above 0.1.
  EXPECT_EQ(lod->currentLevel(), 1);
  EXPECT_TRUE(near(pixel(160, 100), Vec3(1, 0, 1)));
  building->transform().setPosition(Vec3(0, 5, 200));  // far under a tenth of the screen
  frame();
  // At 210 away the share is about 0.04, under the last threshold, so no level is left.
  EXPECT_EQ(lod->currentLevel(), -1);
  EXPECT_EQ(renderer_->stats().lodCulled, 1);
  EXPECT_TRUE(near(pixel(160, 100), Vec3(0)));
  // A second renderer only in the detailed level disappears at medium size.
  building->transform().setPosition(Vec3(0, 5, 20));
  GameObject* sign = scene().createObject("sign", &building->transform());
  auto* detail = sign->addComponent<MeshRenderer>(meshes::box(Vec3(1)), Material::make(Vec4(1)));
  // detail is listed in level 0 only. At a share of 0.29 level 1 is chosen, so r is drawn and
  // detail is counted as culled.
  lod->setLevels({{1.0f, {r, detail}}, {0.1f, {r}}});
  frame();
  EXPECT_EQ(renderer_->stats().renderersVisible, 1);
  EXPECT_EQ(renderer_->stats().lodCulled, 1);
}

TEST_F(RenderScene, QualityLevelSetsHowFarDetailIsKept) {
  Camera* cam = addCamera(Vec3(0, 5, -10));
  GameObject* building = scene().createObject("building");
  building->transform().setPosition(Vec3(0, 5, 60));
  auto* r = building->addComponent<MeshRenderer>(meshes::box(Vec3(4, 10, 4)),
                                                 Material::makeUnlit(Vec4(1, 0, 1, 1)));
  auto* lod = building->addComponent<LodGroup>();
  lod->setLevels({{0, {r}}});  // sizes the group
  frame();
  // Shown at its full screen height, gone at 0.7 of it.
  const float height = lod->relativeHeight(*cam);
  lod->setLevels({{height * 0.85f, {r}}});
  struct Case {
    int level;
    float configBias;
    bool shown;
  };
  const bool software = renderer_->softwareRenderer();
  const Case cases[] = {
      {0, 1, false},
      {1, 1, !software},
      {2, 1, true},
      {1, 1.3f, true},  // the config's bias on top of the level's
  };
  for (const Case& c : cases) {
    renderer_->setQualityLevel(c.level);
    renderer_->setLodBias(c.configBias);
    frame();
    EXPECT_EQ(lod->currentLevel(), c.shown ? 0 : -1)
        << "level " << c.level << " bias " << c.configBias;
    EXPECT_EQ(renderer_->stats().renderersVisible, c.shown ? 1 : 0) << "level " << c.level;
  }
}

TEST_F(RenderScene, SwappingLightmapSetsChangesTheBakedLight) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clear = CameraClear::SolidColor;
  addSun();
  MeshRenderer* wall = add(meshes::quad(8, 8), Material::make(Vec4(0.8f, 0.8f, 0.8f, 1)), Vec3(0));
  wall->lightmapIndex = 0;
  RenderSettings& rs = RenderSettings::of(scene());
  LightmapSet day, night, snow;
  // A map's RGB is the light at half scale, its alpha the share of the sun: this one a light
  // of 0.5 and no sun.
  day.lightmaps = {{Texture::solid(Vec4(0.25f, 0.25f, 0.25f, 0))}};
  night.lightmaps = {{Texture::solid(Vec4(0.05f, 0.05f, 0.125f, 0))}};
  snow.lightmaps = {{Texture::solid(Vec4(0.4f, 0.4f, 0.42f, 1))}};
  rs.addLightmapSet("day", day);
  rs.addLightmapSet("night", night);
  rs.addLightmapSet("snow", snow);

  frame();
  const Vec4 unbaked = pixel(160, 100);
  ASSERT_TRUE(rs.installLightmapSet("day"));
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(0.4f))) << "the map is all the light: 0.8 x 0.5";
  ASSERT_TRUE(rs.installLightmapSet("night"));
  frame();
  const Vec4 dark = pixel(160, 100);
  EXPECT_LT(dark.r, unbaked.r * 0.35f);
  EXPECT_GT(dark.b, dark.r);  // tinted blue
  ASSERT_TRUE(rs.installLightmapSet("snow"));
  frame();
  EXPECT_GT(pixel(160, 100).r, unbaked.r + 0.1f);
  // A slot the installed set lacks draws unbaked.
  wall->lightmapIndex = 3;
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(unbaked)));
}

TEST_F(RenderScene, TransparentSurfaceBlendsAndItsAlphaCanChange) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clear = CameraClear::SolidColor;
  // The red quad is at z = 2 and the blue one at 0, so from z = -5 the blue one is in front.
  add(meshes::quad(6, 6), Material::makeUnlit(Vec4(1, 0, 0, 1)), Vec3(0, 0, 2));
  auto glass = Material::makeUnlit(Vec4(0, 0, 1, 1));
  add(meshes::quad(6, 6), glass, Vec3(0, 0, 0));
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(0, 0, 1)));  // opaque blue hides the red
  // Lowering the alpha also makes the material transparent, with no separate switch to set.
  glass->setAlpha(0.5f);
  EXPECT_TRUE(glass->transparent());
  frame();
  // Half blue over half red; the tolerance is one level wider than the default.
  EXPECT_TRUE(near(pixel(160, 100), Vec3(0.5f, 0, 0.5f), 4 / 255.0f));
  glass->setAlpha(0);
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(1, 0, 0)));
}

TEST_F(RenderScene, EditedMeshAndTextureAreUploadedAgain) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clear = CameraClear::SolidColor;
  auto mesh = meshes::quad(6, 6, Vec4(0, 1, 0, 1));
  auto tex = Texture::solid(Vec4(1));
  auto mat = Material::makeUnlit(Vec4(1));
  // The pixel is vertex colour times texture: white times green is green in the first frame.
  mat->texture = tex;
  add(mesh, mat, Vec3(0));
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(0, 1, 0)));
  for (Vertex& v : mesh->mutableVertices()) v.color = Vec4(1, 1, 1, 1);
  // The first frame has already uploaded both, so each must be marked to be sent again. With only
  // the texture renewed the pixel would be (0, 0.5, 0), and with only the mesh renewed it would be
  // white, so the final check covers both.
  mesh->markChanged();
  tex->setPixel(0, 0, Vec4(1, 0.5f, 0, 1));
  tex->markChanged();
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(1, 0.5f, 0)));
}

TEST_F(RenderScene, NoCameraClearsToBlackAndDrawsNothing) {
  add(meshes::box(Vec3(1)), Material::make(Vec4(1)), Vec3(0, 0, 5));
  frame();
  // Without a camera even the sky pass is left out.
  EXPECT_EQ(renderer_->stats().sceneDrawCalls, 0);
  EXPECT_TRUE(near(pixel(10, 10), Vec3(0)));
}

TEST_F(RenderScene, PersistentSceneObjectsAreDrawnToo) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clear = CameraClear::SolidColor;
  // The camera is in the active scene and the quad in the persistent one, so a single camera has
  // to draw both.
  GameObject* kept = engine_->persistentScene().createObject("kept");
  kept->addComponent<MeshRenderer>(meshes::quad(6, 6), Material::makeUnlit(Vec4(1, 1, 1, 1)));
  frame();
  EXPECT_TRUE(near(pixel(160, 100), Vec3(1)));
}

TEST_F(RenderScene, ScreenshotIsAPngOfTheFrameTheRightWayUp) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clear = CameraClear::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  // White in the top half of the view only.
  add(meshes::quad(20, 5), Material::makeUnlit(Vec4(1)), Vec3(0, 2.6f, 0));
  const auto path = (std::filesystem::temp_directory_path() / "citybus-shot.png").string();
  // A file left from an earlier run would otherwise let the load below succeed.
  std::filesystem::remove(path);
  // This only files the request; the picture is written during the next frame, so the result is
  // read after it.
  renderer_->requestScreenshot(path);
  frame();
  ASSERT_TRUE(renderer_->lastScreenshotOk());
  int w = 0, h = 0, n = 0;
  // The last argument forces four channels, which the * 4 in the index below depends on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  // The quad spans y from 0.1 to 5.1 and the view ends near 2.9, so white fills the upper half
  // only. An upside-down file would swap this value with the next.
  EXPECT_EQ(data[(10 * w + 160) * 4], 255);      // top row band is white
  EXPECT_EQ(data[((h - 10) * w + 160) * 4], 0);  // bottom is the black background
  stbi_image_free(data);
  // A path that cannot be written is reported through the return value.
  EXPECT_FALSE(renderer_->saveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(RenderScene, ResizedWindowGivesFramesOfTheNewSize) {
  addCamera(Vec3(0));
  // Draws once at 320 x 200 first, so that the resize has to replace buffers already in use.
  frame();
  window_->resize(200, 120);
  frame();
  const PixelImage img = renderer_->readPixels();
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.height, 120);
  // The camera takes on the new size as well, which projections and picking depend on.
  EXPECT_EQ(Camera::main(*engine_)->pixelWidth(), 200);
}

// The same scene at every quality level: the cheap levels light and fog at the vertices, the
// top one per pixel with multisampling; on flat faces the colours must agree.
TEST_F(RenderScene, EveryQualityLevelShowsTheSameColours) {
  Camera* cam = addCamera(Vec3(-5, 4, -10), Vec3(12, 18, 0));
  addSun(Vec3(45, 40, 0));
  RenderSettings& rs = RenderSettings::of(scene());
  rs.fog = true;
  rs.fogColor = kFog;
  rs.fogStart = 8;
  rs.fogEnd = 45;
  add(meshes::plane(200, 200, 4, Vec4(0.45f, 0.62f, 0.38f, 1)), Material::make(Vec4(1)), Vec3(0));
  add(meshes::box(Vec3(2)), Material::make(Vec4(kRed, 1)), Vec3(0, 1, 0), "near box");
  frame();  // the camera learns the window's size
  const Vec3 probes[] = {cam->worldToScreenPoint(Vec3(0, 1, -1)),        // the box's front face
                         cam->worldToScreenPoint(Vec3(-3, 0, 4)),        // floor in light fog
                         cam->worldToScreenPoint(Vec3(-20, 0, 80)),      // floor past the fog
                         cam->worldToScreenPoint(Vec3(-400, 2, 5000))};  // the horizon
  Vec4 seen[3][4];
  for (int level = 0; level <= 2; ++level) {
    renderer_->setQualityLevel(level);
    EXPECT_EQ(renderer_->perPixelLighting(), level == 2);
    frame();
    const PixelImage img = renderer_->readPixels();
    for (int p = 0; p < 4; ++p) seen[level][p] = img.at(int(probes[p].x), int(probes[p].y));
  }
  for (int p = 0; p < 4; ++p) {
    for (int level = 0; level < 2; ++level) {
      const Vec4 d = glm::abs(seen[level][p] - seen[2][p]);
      EXPECT_LT(std::max({d.r, d.g, d.b}), 0.03f) << "probe " << p << " at level " << level;
    }
  }
  EXPECT_GT(seen[1][0].r, seen[1][0].g + 0.25f) << "the box still reads as red";
  EXPECT_TRUE(near(seen[1][2], kFog));
}

TEST_F(RenderScene, SceneUnderACoveringInterfaceIsSkipped) {
  addCamera(Vec3(0, 2, -6));
  add(meshes::box(Vec3(2)), Material::make(Vec4(kRed, 1)), Vec3(0, 1, 0));
  bool covered = true;
  renderer_->setSceneHiddenQuery([&] { return covered; });
  frame();
  EXPECT_TRUE(renderer_->sceneSkipped());
  EXPECT_EQ(renderer_->stats().sceneDrawCalls, 0);
  EXPECT_EQ(renderer_->stats().renderersVisible, 0);
  covered = false;
  frame();
  EXPECT_FALSE(renderer_->sceneSkipped());
  EXPECT_EQ(renderer_->stats().sceneDrawCalls, 2) << "sky and box";
  const Vec4 centre = pixel(160, 100);
  EXPECT_GT(centre.r, centre.g + 0.25f);
}

TEST_F(RenderScene, WarmUpLinksEveryVariantOnce) {
  // The variants of this lighting that draw instanced (8), and the sky.
  const ShaderWarmupReport first = renderer_->warmUpShaders();
  // The 8 scene variants of this lighting that draw instanced (their lit half shadowed at the
  // default level), the sky and the shadow pass's two programs.
  ASSERT_GT(renderer_->shadowMapSize(), 0);
  EXPECT_EQ(first.variants, 11);
  EXPECT_EQ(first.linked, 11);
  EXPECT_EQ(first.compiled, 22);
  EXPECT_EQ(first.failed, 0);
  const ShaderWarmupReport again = renderer_->warmUpShaders();
  EXPECT_EQ(again.linked, 0);
  EXPECT_EQ(again.failed, 0);
  // Drawing one by one needs the other eight; the sky and the shadow pass are linked already.
  renderer_->setInstancing(false);
  const ShaderWarmupReport single = renderer_->warmUpShaders();
  EXPECT_EQ(single.variants, 11);
  EXPECT_EQ(single.linked, 8);
  EXPECT_EQ(single.failed, 0);
}

}  // namespace
}  // namespace rendertest
