// The Controls screen in the settings: rebinding through it as a player does, with the save
// kept in a real file across a restart.
#include <filesystem>

#include "game/play/key_bindings.h"
#include "platform/ui/text.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace menu_scene_test {
namespace {

class ControlsScreenTest : public MenuSceneTest {
 protected:
  // The process id in the name keeps test processes that run at the same time out of each other's
  // save.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("citybus-controls-" + std::to_string(::getpid()));
  void SetUp() override {
    // A run that stopped before its TearDown may have left a save under the same id, and its
    // bindings would replace the defaults the test expects.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    reopenStore();
    MenuSceneTest::SetUp();
  }
  void TearDown() override {
    MenuSceneTest::TearDown();
    // The bindings are shared by the whole process and outlive the engine, so without this the
    // next test would start with the keys chosen here.
    KeyBindings::current().resetToDefaults();
    scope.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }
  void reopenStore() {
    // The scope refers to the store and goes first. The old store is closed before the new one is
    // made, because assigning directly would build the second while the first was still open on
    // the same directory.
    scope.reset();
    store.reset();
    store = std::make_unique<platform::Preferences>(dir);
    scope = std::make_unique<platform::Preferences::Scope>(*store);
  }
  void tapKey(const char* key) {
    input->scriptKeyDown(key);
    frame();
    input->scriptKeyUp(key);
    frame();
  }
  std::string textOf(const std::string& name) {
    auto* o = object(name);
    // A button has its text on its first child, a plain label on itself. An object with children
    // is read only through the first one.
    auto* t = o && o->transform().childCount() > 0
                  ? o->transform().child(0)->gameObject().getComponent<platform::Text>()
                  : (o ? o->getComponent<platform::Text>() : nullptr);
    return t ? t->text : "<none>";
  }
  void openControls() {
    openMenu();
    ASSERT_TRUE(press("SettingsButton"));
    frames(20);
    ASSERT_TRUE(press("ControlsOpen"));
    ASSERT_TRUE(shown("ControlsPanel"));
  }
};

TEST_F(ControlsScreenTest, AccelerateToWIsRefusedUntilHazardsMoveThenSurvivesARestart) {
  openControls();
  EXPECT_EQ(textOf("KeyAccelerate"), "Up");
  EXPECT_EQ(textOf("KeyHazards"), "W");
  EXPECT_EQ(textOf("PadAccelerate"), "right trigger");

  ASSERT_TRUE(press("KeyAccelerate"));
  EXPECT_EQ(textOf("KeyAccelerate"), "press a key");
  tapKey("W");
  EXPECT_EQ(textOf("KeyAccelerate"), "Up") << "refused: W is the hazard lights";
  EXPECT_NE(textOf("ControlsMessage").find("already hazard lights"), std::string::npos)
      << textOf("ControlsMessage");

  // Moving the hazard lights to G frees W, so the request refused above is now accepted.
  ASSERT_TRUE(press("KeyHazards"));
  tapKey("G");
  ASSERT_TRUE(press("KeyAccelerate"));
  tapKey("W");
  EXPECT_EQ(textOf("KeyAccelerate"), "W");
  EXPECT_EQ(textOf("KeyHazards"), "G");
  // A pad button too, then Escape keeps a binding while asked.
  ASSERT_TRUE(press("PadHorn"));
  EXPECT_EQ(textOf("PadHorn"), "press a button");
  input->gamepadButtonEvent("rightstick", true);
  frame();
  input->gamepadButtonEvent("rightstick", false);
  frame();
  EXPECT_EQ(textOf("PadHorn"), "rightstick");
  ASSERT_TRUE(press("KeyDoors"));
  tapKey("Escape");
  EXPECT_EQ(textOf("KeyDoors"), "O");
  ASSERT_TRUE(press("ControlsBack"));
  EXPECT_FALSE(shown("ControlsPanel"));

  // The game closes and starts again on the same save file.
  engine->shutdown();
  engine.reset();
  // With the defaults back in memory, W, G and rightstick can only come from the save file.
  KeyBindings::current().resetToDefaults();
  reopenStore();
  startEngine();
  openControls();
  EXPECT_EQ(textOf("KeyAccelerate"), "W");
  EXPECT_EQ(textOf("KeyHazards"), "G");
  EXPECT_EQ(textOf("PadHorn"), "rightstick");
  // The label on the screen and the binding the game reads are checked separately.
  EXPECT_EQ(KeyBindings::current().key(BoundAction::Accelerate), "W");

  ASSERT_TRUE(press("ControlsReset"));
  EXPECT_EQ(textOf("KeyAccelerate"), "Up");
  // Position 0 means the saved map begins with this entry, so the reset has reached the store and
  // not just the screen.
  EXPECT_EQ(store->getString("KeyMap").find("Accelerate=Up"), 0u);
}

}  // namespace
}  // namespace menu_scene_test
