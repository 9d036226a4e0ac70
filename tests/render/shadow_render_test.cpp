// The sun's shadow drawn for real: a floating box shades the floor under it at the default
// quality and not at the lowest; on a baked floor it shades only what the bake left in the sun,
// so a baked shadow is never darkened twice.
#include "gl_fixture.h"

namespace rendertest {
namespace {

class ShadowScene : public GlTest {
 protected:
  // Looking straight down on the floor from 30 m; the sun at 45 degrees throws a floating
  // box's shadow clear of the box as seen from above.
  Camera* setUpView() {
    Camera* cam = addCamera(Vec3(0, 30, 0), Vec3(90, 0, 0));
    sun_ = addSun(Vec3(45, 20, 0));
    return cam;
  }
  // Where the shadow of a point falls on the floor.
  Vec3 shadowOf(Vec3 p) const {
    const Vec3 d = sun_->direction();
    return p + d * (-p.y / d.y);
  }
  Vec4 at(Camera* cam, Vec3 world) {
    const Vec3 s = cam->worldToScreenPoint(world);
    return pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  static float brightness(const Vec4& c) { return c.r + c.g + c.b; }
  DirectionalLight* sun_ = nullptr;
};

TEST_F(ShadowScene, AFloatingBoxShadesTheFloorAtTheDefaultLevelAndNotAtTheLowest) {
  Camera* cam = setUpView();
  MeshRenderer* floor =
      add(meshes::plane(60, 60, 1, Vec4(0.8f, 0.8f, 0.8f, 1)), Material::make(Vec4(1)), Vec3(0));
  floor->castShadows = false;
  add(meshes::box(Vec3(2, 1, 2)), Material::make(Vec4(0.9f, 0.2f, 0.2f, 1)), Vec3(-4, 4, 0));
  const Vec3 spot = shadowOf(Vec3(-4, 4, 0));
  const Vec3 open(8, 0, 8);
  ASSERT_GT(renderer_->shadowMapSize(), 0) << "shadows are on at the default level";
  frame();
  EXPECT_EQ(renderer_->stats().shadowCasters, 1) << "the floor casts none";
  EXPECT_GE(renderer_->stats().shadowDrawCalls, 1);
  const float shaded = brightness(at(cam, spot)), lit = brightness(at(cam, open));
  EXPECT_LT(shaded, lit * 0.8f) << "the box's shadow on the floor";

  renderer_->setQualityLevel(kLowestQualityLevel);
  EXPECT_EQ(renderer_->shadowMapSize(), 0);
  frame();
  EXPECT_EQ(renderer_->stats().shadowCasters, 0);
  EXPECT_NEAR(brightness(at(cam, spot)), lit, 0.03f) << "no shadows at the lowest level";
}

TEST_F(ShadowScene, OnABakedFloorOnlyWhatTheBakeLeftInTheSunIsShaded) {
  Camera* cam = setUpView();
  // The floor's light map: its west half baked in shadow (no share of the sun), its east half
  // in the sun; both with a little sky light (0.3 and 0.4, at half scale).
  auto map = std::make_shared<Texture>(2, 1);
  map->filter = TextureFilter::Nearest;
  map->setPixel(0, 0, Vec4(0.15f, 0.15f, 0.15f, 0));
  map->setPixel(1, 0, Vec4(0.2f, 0.2f, 0.2f, 1));
  RenderSettings::of(scene()).lightmaps = {{map}};
  MeshRenderer* floor =
      add(meshes::plane(40, 40, 1, Vec4(0.8f, 0.8f, 0.8f, 1)), Material::make(Vec4(1)), Vec3(0));
  floor->castShadows = false;
  floor->lightmapIndex = 0;
  auto box = meshes::box(Vec3(2, 1, 2));
  auto red = Material::make(Vec4(0.9f, 0.2f, 0.2f, 1));
  GameObject* west = &add(box, red, Vec3(-9, 4, 0), "west box")->gameObject();
  GameObject* east = &add(box, red, Vec3(9, 4, 0), "east box")->gameObject();
  const Vec3 westSpot = shadowOf(Vec3(-9, 4, 0)), eastSpot = shadowOf(Vec3(9, 4, 0));
  ASSERT_LT(westSpot.x, -1);
  ASSERT_GT(eastSpot.x, 1);
  frame();
  const Vec4 westShaded = at(cam, westSpot), eastShaded = at(cam, eastSpot);
  west->setActive(false);
  east->setActive(false);
  frame();
  const Vec4 westBare = at(cam, westSpot), eastBare = at(cam, eastSpot);
  EXPECT_TRUE(near(westShaded, Vec3(westBare), 4 / 255.0f)) << "the baked shadow, not deeper";
  EXPECT_LT(brightness(eastShaded), brightness(eastBare) * 0.8f) << "a new shadow on baked sun";
  EXPECT_LT(brightness(westBare), brightness(eastBare)) << "the bake's own shadow shows";
}

TEST_F(ShadowScene, TransparentAndNonCastingRenderersCastNothing) {
  setUpView();
  add(meshes::plane(60, 60, 1), Material::make(Vec4(1)), Vec3(0))->castShadows = false;
  auto glass = Material::make(Vec4(0.5f, 0.7f, 0.9f, 1));
  glass->setAlpha(0.5f);
  add(meshes::box(Vec3(2)), glass, Vec3(0, 4, 0), "glass");
  add(meshes::box(Vec3(2)), Material::make(Vec4(1)), Vec3(5, 4, 0), "solid")->castShadows = false;
  frame();
  EXPECT_EQ(renderer_->stats().shadowCasters, 0);
}

}  // namespace
}  // namespace rendertest
