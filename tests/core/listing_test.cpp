// Components listed by kind while live (how the renderer finds what to draw): the listing must
// hold exactly the live components, in creation order, whatever showing, hiding, enabling,
// destroying and moving between scenes happened in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "recorder.h"

using coretest::kFrame;
using platform::Component;
using platform::Scene;

namespace {

constexpr int kKind = 1;

// Lists itself while live, the way the renderer's components do.
struct Listed : Component {
  explicit Listed(std::string n) : name(std::move(n)) {}
  std::string name;
  void onEnable() override { scene().listComponent(kKind, this); }
  void onDisable() override { scene().unlistComponent(kKind, this); }
};

std::vector<std::string> namesIn(Scene& scene, int kind = kKind) {
  std::vector<std::string> out;
  for (Component* c : scene.listed(kind)) out.push_back(static_cast<Listed*>(c)->name);
  return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Listing, HoldsTheLiveComponentsInCreationOrder) {
  platform::Engine engine;
  Scene& scene = engine.activeScene();
  auto* a = scene.createObject("a");
  a->addComponent<Listed>("a1");
  auto* b = scene.createObject("b");
  b->addComponent<Listed>("b1");
  auto* hidden = scene.createObject("hidden");
  hidden->setActive(false);
  hidden->addComponent<Listed>("h1");
  engine.frame(kFrame);
  EXPECT_EQ(namesIn(scene), (Names{"a1", "b1"}));
  EXPECT_TRUE(scene.listed(0).empty()) << "other kinds stay empty";

  // A component added to an earlier object takes its object's place, not the end.
  a->addComponent<Listed>("a2");
  engine.frame(kFrame);
  EXPECT_EQ(namesIn(scene), (Names{"a1", "a2", "b1"}));

  // Hidden and shown again: back in its place; shown for the first time: in its place too.
  a->setActive(false);
  EXPECT_EQ(namesIn(scene), (Names{"b1"}));
  hidden->setActive(true);
  a->setActive(true);
  EXPECT_EQ(namesIn(scene), (Names{"a1", "a2", "b1", "h1"}));

  // Disabled, enabled twice: listed once.
  auto* b1 = b->getComponent<Listed>();
  b1->setEnabled(false);
  EXPECT_EQ(namesIn(scene), (Names{"a1", "a2", "h1"}));
  b1->setEnabled(true);
  scene.listComponent(kKind, b1);
  EXPECT_EQ(namesIn(scene), (Names{"a1", "a2", "b1", "h1"}));

  // Destroyed: gone at the end of the frame, with no dangling entry left behind.
  scene.destroy(a);
  engine.frame(kFrame);
  EXPECT_EQ(namesIn(scene), (Names{"b1", "h1"}));
}

TEST(Listing, ManyLeavingAndReturningKeepTheOrder) {
  platform::Engine engine;
  Scene& scene = engine.activeScene();
  std::vector<platform::GameObject*> objects;
  Names all;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    objects.push_back(scene.createObject(n));
    objects.back()->addComponent<Listed>(n);
    all.push_back(n);
  }
  engine.frame(kFrame);
  // Hide every third from the back, then show them again front to back: listings arrive out of
  // order and must still read in creation order.
  for (int i = 39; i >= 0; i -= 3) objects[static_cast<std::size_t>(i)]->setActive(false);
  Names shown;
  for (int i = 0; i < 40; ++i) {
    if ((39 - i) % 3 != 0) shown.push_back(std::to_string(i));
  }
  EXPECT_EQ(namesIn(scene), shown);
  for (int i = 0; i < 40; i += 3) objects[static_cast<std::size_t>(39 - i)]->setActive(true);
  // A hide while still unsorted, then a read.
  objects[5]->setActive(false);
  objects[5]->setActive(true);
  EXPECT_EQ(namesIn(scene), all);
}

TEST(Listing, MovesWithItsObjectToAnotherScene) {
  platform::Engine engine;
  auto* kept = engine.activeScene().createObject("kept");
  kept->addComponent<Listed>("kept");
  auto* child = engine.activeScene().createObject("child", &kept->transform());
  child->addComponent<Listed>("child");
  engine.activeScene().createObject("local")->addComponent<Listed>("local");
  engine.frame(kFrame);
  engine.dontDestroyOnLoad(kept);
  EXPECT_EQ(namesIn(engine.activeScene()), (Names{"local"}));
  EXPECT_EQ(namesIn(engine.persistentScene()), (Names{"kept", "child"}));

  engine.replaceActiveScene(std::make_unique<Scene>(engine, "next", 1));
  engine.frame(kFrame);
  EXPECT_TRUE(engine.activeScene().listed(kKind).empty());
  EXPECT_EQ(namesIn(engine.persistentScene()), (Names{"kept", "child"}));
  // Still unlisted from the scene it is in now.
  child->setActive(false);
  EXPECT_EQ(namesIn(engine.persistentScene()), (Names{"kept"}));
}

TEST(Listing, KindsOutOfRangeAreIgnored) {
  platform::Engine engine;
  Scene& scene = engine.activeScene();
  auto* o = scene.createObject("o");
  auto* c = o->addComponent<Listed>("o");
  engine.frame(kFrame);
  for (int kind : {-1, Scene::kListKinds, 99}) {
    scene.listComponent(kind, c);
    EXPECT_TRUE(scene.listed(kind).empty()) << kind;
    scene.unlistComponent(kind, c);
  }
  scene.listComponent(kKind, nullptr);
  EXPECT_EQ(namesIn(scene), (Names{"o"}));
}
