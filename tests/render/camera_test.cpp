// Camera projection helpers, main-camera choice, level-of-detail selection and per-scene
// settings: all plain maths that must work headless.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

using namespace platform;

namespace {

// The pixel size is set by hand because these tests have no window. At 800 x 600 the centre is
// (400, 300) and the aspect ratio 4:3, numbers the tests below rely on.
Camera* makeCamera(Engine& e, Vec3 pos = Vec3(0), Vec3 euler = Vec3(0), float depth = 0) {
  GameObject* o = e.activeScene().createObject("cam");
  o->transform().setPosition(pos);
  o->transform().setEulerAngles(euler);
  Camera* c = o->addComponent<Camera>();
  c->depth = depth;
  c->setPixelSize(800, 600);
  return c;
}

}  // namespace

TEST(Camera, ScreenPointsUseTopLeftOriginAndDistanceInFront) {
  Engine e;
  Camera* cam = makeCamera(e);
  const Vec3 ahead = cam->worldToScreenPoint(Vec3(0, 0, 10));
  EXPECT_NEAR(ahead.x, 400, 1e-2);
  EXPECT_NEAR(ahead.y, 300, 1e-2);
  // z is the distance along the camera's forward axis, not a 0 to 1 depth value, so its sign tells
  // front from behind.
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  EXPECT_GT(cam->worldToScreenPoint(Vec3(1, 0, 10)).x, 400);  // right is right
  EXPECT_LT(cam->worldToScreenPoint(Vec3(0, 1, 10)).y, 300);  // up is up the screen
  EXPECT_LT(cam->worldToScreenPoint(Vec3(0, 0, -5)).z, 0);    // behind
  // The top edge of a 60-degree view at distance d is d * tan(30) above the axis.
  const float top = 10 * std::tan(30 * math::kDeg2Rad);
  // At distance 10 the top edge is 10 * 0.577 = 5.77 up. Viewport y counts down from the top, so
  // that point gives 0, not 1.
  EXPECT_NEAR(cam->worldToViewportPoint(Vec3(0, top, 10)).y, 0.0f, 1e-4);
}

TEST(Camera, RayThroughAProjectedPointHitsIt) {
  Engine e;
  // The camera is moved and turned about two axes, so a mistake in inverting the view cannot hide
  // behind an identity matrix.
  Camera* cam = makeCamera(e, Vec3(3, 4, -2), Vec3(20, 35, 0));
  const Vec3 targets[] = {{0, 0, 10}, {5, -1, 20}, {-8, 3, 7}};
  for (const Vec3& p : targets) {
    const Vec3 s = cam->worldToScreenPoint(p);
    // The ray only runs forwards, so the round trip makes sense only for points in front of the
    // camera.
    ASSERT_GT(s.z, 0);
    const Ray ray = cam->screenPointToRay(Vec2(s.x, s.y));
    // With a unit direction, this dot product is the distance along the ray to the point nearest
    // p. The distance checked next is therefore how far the ray misses p.
    const float t = glm::dot(p - ray.origin, ray.direction);
    EXPECT_LT(glm::distance(ray.point(t), p), 1e-2f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
  // The centre ray is the camera's forward.
  const Ray centre = cam->viewportPointToRay(Vec2(0.5f));
  EXPECT_LT(glm::distance(centre.direction, cam->transform().forward()), 1e-5f);
}

TEST(Camera, MainIsTheEnabledActiveCameraOfHighestDepth) {
  Engine e;
  EXPECT_EQ(Camera::main(e), nullptr);
  Camera* low = makeCamera(e, Vec3(0), Vec3(0), -1);
  Camera* high = makeCamera(e, Vec3(0), Vec3(0), 5);
  Camera* disabled = makeCamera(e, Vec3(0), Vec3(0), 9);
  // The disabled and hidden cameras have the two highest depths, 9 and 10, so a choice by depth
  // alone would pick one of them.
  disabled->setEnabled(false);
  Camera* hidden = makeCamera(e, Vec3(0), Vec3(0), 10);
  hidden->gameObject().setActive(false);
  GameObject* kept = e.persistentScene().createObject("ui cam");
  Camera* persistent = kept->addComponent<Camera>();
  // Depth 2 lies between low (-1) and high (5). The persistent camera must therefore take over
  // once high is off, which shows that both scenes are searched.
  persistent->depth = 2;
  e.frame(1.0 / 60);
  EXPECT_EQ(Camera::main(e), high);
  // No frame runs between these switches, so main has to follow the enabled flags at the time of
  // the call.
  high->setEnabled(false);
  EXPECT_EQ(Camera::main(e), persistent);
  persistent->setEnabled(false);
  EXPECT_EQ(Camera::main(e), low);
}

TEST(Camera, NonsenseSettingsStillGiveAFiniteProjection) {
  Engine e;
  Camera* cam = makeCamera(e);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The rows are a zero angle with a negative near plane, an angle over 180 with far before near,
  // all NaN, and near equal to far, which would divide by zero.
  const float settings[][3] = {{0, -1, 0}, {500, 5, 1}, {nan, nan, nan}, {60, 10, 10}};
  for (const auto& s : settings) {
    cam->fieldOfView = s[0];
    cam->nearClip = s[1];
    cam->farClip = s[2];
    const Mat4 p = cam->projectionMatrix();
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(p[c][r])) << s[0] << " " << s[1];
    }
    // The order must be strict: the projection divides by far minus near.
    EXPECT_LT(cam->clampedNear(), cam->clampedFar());
  }
}

TEST(Frustum, BoxesInsideOutsideAndStraddling) {
  Engine e;
  Camera* cam = makeCamera(e);
  // Set before the frustum is built, since the planes come from the matrix as it is at that
  // moment.
  cam->farClip = 100;
  const Frustum f(cam->viewProjection());
  struct Case {
    Vec3 center, extents;
    bool visible;
  };
  // At distance 10 the view reaches 5.77 up and 5.77 * 4/3 = 7.7 to the side. The box at x = 7
  // spans 5 to 9 and so crosses the edge, while the one at x = 50 is well clear of it.
  const Case cases[] = {
      {{0, 0, 10}, {1, 1, 1}, true},             // ahead
      {{0, 0, -10}, {1, 1, 1}, false},           // behind
      {{0, 0, 150}, {1, 1, 1}, false},           // past the far plane
      {{0, 0, 99.5f}, {1, 1, 1}, true},          // straddles the far plane
      {{50, 0, 10}, {1, 1, 1}, false},           // far to the right
      {{7, 0, 10}, {2, 1, 1}, true},             // partly in view on the right
      {{0, 0, 0.3f}, {0.1f, 0.1f, 0.1f}, true},  // straddles the near plane
      {{0, 0, 0}, {0.1f, 0.1f, 0.1f}, false},    // wholly nearer than the near plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.intersects(Bounds{c.center, c.extents}), c.visible)
        << c.center.x << "," << c.center.y << "," << c.center.z;
  }
}

// A building of its own mesh and three child meshes gets two levels of the same renderers
// (plus empty slots) and is culled under a tenth of the screen height.
TEST(LodGroup, BuildingWithThreeChildrenCullsBelowATenthOfTheScreen) {
  Engine e;
  Camera* cam = makeCamera(e);
  auto mesh = meshes::box(Vec3(4, 10, 4));
  GameObject* building = e.activeScene().createObject("building");
  building->transform().setPosition(Vec3(0, 0, 50));
  // Ten slots of which four get filled; the other six stay null and have to be tolerated by the
  // group.
  std::vector<Ref<MeshRenderer>> slots(10);
  slots[0] = building->addComponent<MeshRenderer>(mesh, Material::make(Vec4(1)));
  for (int i = 0; i < 3; ++i) {
    GameObject* child = e.activeScene().createObject("part", &building->transform());
    slots[static_cast<std::size_t>(i + 1)] =
        child->addComponent<MeshRenderer>(mesh, Material::make(Vec4(1)));
  }
  LodGroup* lod = building->addComponent<LodGroup>();
  lod->setLevels({{1.0f, slots}, {0.1f, slots}});
  EXPECT_EQ(lod->levelCount(), 2);
  int filled = 0;
  for (const auto& r : lod->levels()[1].renderers) filled += r ? 1 : 0;
  EXPECT_EQ(filled, 4);
  EXPECT_NEAR(lod->size, 10.0f, 1e-4f);  // tallest extent

  // Height of 10 m at distance d with a 60-degree view: 10 / (2 d tan 30).
  const float tan30 = std::tan(30 * math::kDeg2Rad);
  // Moves the building along the camera's axis and returns its share of the screen height. The
  // building stays where the last call put it, so later checks must place it again.
  auto at = [&](float d) {
    building->transform().setPosition(Vec3(0, 0, d));
    return lod->relativeHeight(*cam);
  };
  EXPECT_NEAR(at(50), 10 / (2 * 50 * tan30), 1e-4f);
  struct Case {
    float distance;
    int level;
  };
  const float cullDistance = 10 / (2 * 0.1f * tan30);  // about 86.6 m
  // The shares are about 1.73 at 5 m, 0.43 at 20 m, 0.101 just inside the cull distance, 0.099
  // just outside it and 0.017 at 500 m. The first level whose threshold is reached wins; below 0.1
  // the answer is -1.
  const Case cases[] = {{5, 0}, {20, 1}, {cullDistance - 1, 1}, {cullDistance + 1, -1}, {500, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(lod->selectLevel(at(c.distance)), c.level) << c.distance;
  }
  // A bias above 1 keeps detail further away.
  building->transform().setPosition(Vec3(0, 0, cullDistance + 1));
  // The share of about 0.099 is doubled to 0.198, which is above 0.1 again.
  EXPECT_EQ(lod->selectLevel(lod->relativeHeight(*cam, 2.0f)), 1);
}

TEST(LodGroup, NoRenderersGivesUnitSizeAndBadThresholdsAreClamped) {
  Engine e;
  LodGroup* lod = e.activeScene().createObject("empty")->addComponent<LodGroup>();
  lod->setLevels({{std::numeric_limits<float>::quiet_NaN(), {}}, {-3, {Ref<MeshRenderer>()}}});
  // A size of 0 would make the relative height 0 at every distance.
  EXPECT_EQ(lod->size, 1.0f);
  EXPECT_EQ(lod->levels()[0].screenRelativeHeight, 0.0f);
  EXPECT_EQ(lod->levels()[1].screenRelativeHeight, 0.0f);
  // Both thresholds have become 0, and a height equal to the threshold still counts as reaching
  // it, so level 0 is chosen and nothing is culled.
  EXPECT_EQ(lod->selectLevel(0.0f), 0);
}

TEST(RenderSettings, OnePerSceneAndNamedLightmapSetsSwap) {
  Engine e;
  Scene& scene = e.activeScene();
  // find only looks, while of creates the settings on first use and then keeps returning the same
  // object.
  EXPECT_EQ(RenderSettings::find(scene), nullptr);
  RenderSettings& s = RenderSettings::of(scene);
  EXPECT_EQ(&RenderSettings::of(scene), &s);
  EXPECT_EQ(RenderSettings::find(scene), &s);

  LightmapSet day, night;
  // Day has two maps and night one, so the list's size shows which set is in place.
  day.lightmaps = {{Texture::solid(Vec4(0.5f))}, {Texture::solid(Vec4(0.6f))}};
  day.ambientSky = Vec3(0.6f, 0.7f, 0.8f);
  night.lightmaps = {{Texture::solid(Vec4(0.1f))}};
  night.ambientSky = Vec3(0.05f, 0.05f, 0.1f);
  night.sky.top = Vec3(0, 0, 0.1f);
  s.addLightmapSet("day", day);
  s.addLightmapSet("night", night);

  EXPECT_TRUE(s.installLightmapSet("night"));
  EXPECT_EQ(s.lightmaps.size(), 1u);
  EXPECT_EQ(s.lightmaps[0].color, night.lightmaps[0].color);  // shared, not copied
  EXPECT_EQ(s.ambientSky, night.ambientSky);
  EXPECT_EQ(s.sky.top, night.sky.top);
  EXPECT_EQ(s.installedSet(), "night");

  EXPECT_FALSE(s.installLightmapSet("fog"));  // unknown: nothing changes
  EXPECT_EQ(s.installedSet(), "night");
  EXPECT_EQ(s.lightmaps.size(), 1u);

  EXPECT_TRUE(s.installLightmapSet("day"));
  // Installing replaces the list: one map becomes two, not three.
  EXPECT_EQ(s.lightmaps.size(), 2u);
  EXPECT_EQ(s.ambientSky, day.ambientSky);
}

TEST(RenderSettings, FogVisibilityByMode) {
  // No scene is needed here, as the visibility depends only on the fog fields and the distance.
  RenderSettings s;
  EXPECT_EQ(s.fogVisibility(1e6f), 1.0f);  // fog off
  s.fog = true;
  s.fogStart = 10;
  s.fogEnd = 110;
  s.fogDensity = 0.02f;
  struct Case {
    FogMode mode;
    float distance, visibility;
  };
  // Linear at 60 gives (110 - 60) / (110 - 10) = 0.5. For the exponential modes 50 * 0.02 = 1,
  // whose square is also 1, so they agree there; at 100 the product is 2 and its square 4.
  const Case cases[] = {
      {FogMode::Linear, 0, 1},
      {FogMode::Linear, 60, 0.5f},
      {FogMode::Linear, 500, 0},
      {FogMode::Exponential, 50, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 50, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 100, std::exp(-4.0f)},
  };
  for (const Case& c : cases) {
    s.fogMode = c.mode;
    EXPECT_NEAR(s.fogVisibility(c.distance), c.visibility, 1e-5f)
        << static_cast<int>(c.mode) << " at " << c.distance;
  }
  s.fogMode = FogMode::Linear;
  s.fogEnd = s.fogStart;  // a zero-length ramp is a wall, not a division by zero
  EXPECT_EQ(s.fogVisibility(5), 1.0f);
  EXPECT_EQ(s.fogVisibility(15), 0.0f);
}
