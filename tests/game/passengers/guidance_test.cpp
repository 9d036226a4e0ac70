// The direction arrow, the layer rule and the figures' poses.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/passengers/figure.h"
#include "game/passengers/route_guidance.h"
#include "game/state/zone_tags.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/path_follower.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace {
// Drives the passenger-side guidance pieces through a real engine and reads back what they
// changed: chevron alpha, the ignored layer pair and the limb rotations of a figure. The engine
// tests build their own scene, step it by whole 1/60 s frames with run() and shut the engine down
// at the end, so results depend on simulated time and not on the clock. The last test needs no
// engine and checks the tag constants against literal spellings.
constexpr double kFrame = 1.0 / 60.0;

// Pitch of a limb in -180..180 degrees (Euler read-outs come back in 0..360).
float pitch(const platform::Transform* t) {
  // Adding 540 and taking 180 off again moves the wrap point from 0 to 180 degrees: 350 becomes
  // 890, then 170, then -10, while 10 stays 10. Exactly 180 comes out as -180.
  float a = std::fmod(t->localEulerAngles().x + 540.0f, 360.0f) - 180.0f;
  return a;
}

void run(platform::Engine& e, double seconds) {
  // The added 0.5 rounds to the nearest frame, so a quotient that lands just under a whole number
  // does not lose one: 0.4 s is 24 frames.
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) e.frame(kFrame);
}
}  // namespace

TEST(DirectionHelper, ChevronsLightUpOneAfterAnotherFromTheFirstChild) {
  platform::Engine engine;
  platform::Scene& s = engine.activeScene();
  platform::GameObject* arrow = s.createObject("Arrow");
  // Shared with the renderers, so the test reads the very alpha values the helper writes.
  std::vector<std::shared_ptr<platform::Material>> mats;
  for (int i = 0; i < 3; ++i) {
    auto* c = s.createObject("Chevron" + std::to_string(i), &arrow->transform());
    auto mat = platform::Material::makeUnlit({1, 1, 0, 1});
    mat->setAlpha(0.2f);
    c->addComponent<platform::MeshRenderer>(platform::meshes::quad(1, 1), mat);
    mats.push_back(mat);
  }
  auto* helper = arrow->addComponent<DirectionHelper>();

  // The checkpoints are 0.4, 0.9, 1.7 and 2.5 s. The last three lie 0.8 s apart, and each finds
  // the pointer one chevron further on.
  run(engine, 0.4);
  EXPECT_EQ(helper->currentChevron(), 0);
  EXPECT_GT(mats[0]->color.a, 0.4f);
  EXPECT_LT(mats[0]->color.a, 0.9f);
  EXPECT_FLOAT_EQ(mats[1]->color.a, 0.2f);

  run(engine, 0.5);  // 0.9 s: the first is lit, the second is on its way
  EXPECT_FLOAT_EQ(mats[0]->color.a, 1.0f);
  EXPECT_EQ(helper->currentChevron(), 1);
  EXPECT_GT(mats[1]->color.a, 0.2f);
  EXPECT_FLOAT_EQ(mats[2]->color.a, 0.2f);

  run(engine, 0.8);  // 1.7 s
  EXPECT_FLOAT_EQ(mats[1]->color.a, 1.0f);
  EXPECT_EQ(helper->currentChevron(), 2);

  run(engine, 0.8);  // 2.5 s: round again to the first
  EXPECT_FLOAT_EQ(mats[2]->color.a, 1.0f);
  EXPECT_EQ(helper->currentChevron(), 0);
  engine.shutdown();
}

TEST(DirectionHelper, BuiltArrowHasThreeChevronsOfTheirOwnThatFadeInTurn) {
  platform::Engine engine;
  platform::GameObject* arrow = buildDirectionArrow(engine.activeScene(), "Arrow");
  ASSERT_EQ(arrow->transform().childCount(), 3);
  std::vector<platform::Material*> mats;
  for (int i = 0; i < 3; ++i) {
    auto* r = arrow->transform().child(i)->gameObject().getComponent<platform::MeshRenderer>();
    // Stops the test here, because the next line and the alpha checks dereference the material.
    ASSERT_TRUE(r && r->material && r->mesh);
    mats.push_back(r->material.get());
  }
  EXPECT_NE(mats[0], mats[1]) << "a shared material would light every chevron at once";
  run(engine, 0.9);
  EXPECT_FLOAT_EQ(mats[0]->color.a, 1.0f);
  EXPECT_LT(mats[2]->color.a, 0.5f);
  engine.shutdown();
}

TEST(IgnoreCollision, TurnsOffLayersEightAndTwelve) {
  platform::Engine engine;
  auto* physics = engine.addModule(std::make_unique<platform::PhysicsWorld>());
  EXPECT_FALSE(physics->getIgnoreLayerCollision(8, 12));
  engine.activeScene().createObject("Rule")->addComponent<IgnoreCollision>();
  // One frame has to run before the rule can be read back from the physics module.
  engine.frame(kFrame);
  EXPECT_TRUE(physics->getIgnoreLayerCollision(8, 12));
  EXPECT_TRUE(physics->getIgnoreLayerCollision(12, 8));
  // Only the pair 8 and 12 is ignored; layer 8 still collides with itself.
  EXPECT_FALSE(physics->getIgnoreLayerCollision(8, 8));
  physics->ignoreLayerCollision(8, 12, false);  // the setting is global: leave it as found
  engine.shutdown();
}

TEST(Figure, PosesAreLimbRotations) {
  platform::Engine engine;
  platform::GameObject* figure = buildFigure(engine.activeScene(), "Walker", figureStyle(2));
  auto* anim = figure->getComponent<FigureAnimator>();
  ASSERT_NE(anim, nullptr);
  platform::Transform* leftLeg = figure->transform().findDeep("LeftLeg");
  platform::Transform* rightLeg = figure->transform().findDeep("RightLeg");
  platform::Transform* hips = figure->transform().findDeep("Hips");
  ASSERT_TRUE(leftLeg && rightLeg && hips);
  // Taken before any pose is played, as the reference for both the seated and the restored height.
  const float standingHips = hips->localPosition().y;
  engine.frame(kFrame);
  EXPECT_EQ(anim->state(), FigureAnimator::kIdle);

  anim->Play(FigureAnimator::kWalk);
  run(engine, 0.2);
  // Signed angles are needed here: raw read-outs of 350 and 10 would not compare as opposites.
  const float left = pitch(leftLeg), right = pitch(rightLeg);
  EXPECT_GT(std::abs(left), 5.0f) << "legs swing while walking";
  EXPECT_NEAR(left, -right, 0.01f) << "and against each other";

  anim->Play(FigureAnimator::kSitting);
  engine.frame(kFrame);
  // The sign is left open; only a thigh at a right angle matters.
  EXPECT_NEAR(std::abs(pitch(leftLeg)), 90, 0.5f);
  EXPECT_LT(hips->localPosition().y, standingHips - 0.3f) << "seated lower";

  anim->Play("Dance");
  EXPECT_EQ(anim->state(), FigureAnimator::kSitting) << "an unknown state keeps the pose";
  anim->Play(FigureAnimator::kIdle);
  engine.frame(kFrame);
  EXPECT_NEAR(hips->localPosition().y, standingHips, 1e-4f);
  engine.shutdown();
}

TEST(ZoneTags, EveryTagIsDistinctAndSpelledAsLevelScenesUseIt) {
  // string_view compares by content, so two tags with the same spelling collapse into one entry
  // and the size check below fails.
  std::set<std::string_view> seen(std::begin(zone_tags::AllTags), std::end(zone_tags::AllTags));
  EXPECT_EQ(seen.size(), std::size(zone_tags::AllTags));
  EXPECT_EQ(zone_tags::BusStation, "BusStation");
  EXPECT_EQ(zone_tags::PathPause, "b1");
  EXPECT_EQ(zone_tags::AICar, "AICar");
}
