// Finding a scene's settings is asked every frame and remembered between changes: the answer
// must still follow settings made, hidden, destroyed, and scenes replaced.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/render/render_settings.h"

using namespace platform;

TEST(RenderSettingsFind, FollowsSettingsThatComeGoAndHide) {
  Engine engine;
  Scene& scene = engine.activeScene();
  EXPECT_EQ(RenderSettings::find(scene), nullptr);
  RenderSettings& first = RenderSettings::of(scene);
  EXPECT_EQ(RenderSettings::find(scene), &first);
  EXPECT_EQ(&RenderSettings::of(scene), &first) << "of() makes no second one";

  // Hidden or disabled settings still hold for the scene.
  first.gameObject().setActive(false);
  first.setEnabled(false);
  EXPECT_EQ(RenderSettings::find(scene), &first);

  // Another scene has its own (none).
  EXPECT_EQ(RenderSettings::find(engine.persistentScene()), nullptr);
  EXPECT_EQ(RenderSettings::find(scene), &first);

  scene.destroy(&first.gameObject());
  engine.frame(1.0 / 60);
  EXPECT_EQ(RenderSettings::find(scene), nullptr);

  // Added to an object made earlier.
  GameObject* holder = scene.createObject("holder");
  engine.frame(1.0 / 60);
  EXPECT_EQ(RenderSettings::find(scene), nullptr);
  auto* second = holder->addComponent<RenderSettings>();
  EXPECT_EQ(RenderSettings::find(scene), second);

  // A new active scene, which may well sit where the old one was.
  engine.replaceActiveScene(std::make_unique<Scene>(engine, "next", 1));
  EXPECT_EQ(RenderSettings::find(engine.activeScene()), nullptr);
}
