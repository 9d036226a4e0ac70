// Offscreen pictures of the menu's main screens (main menu, showroom, mode selection, garage,
// settings), to review its looks. Software GL takes seconds for these, so they are taken only
// when $CITYBUS_MENU_SHOTS names the folder to write them to; the suite also skips itself where
// no GL context can be made.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "menu_scene_fixture.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace menu_scene_test {
namespace {

class MenuScreenshots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("CITYBUS_MENU_SHOTS")) {
      whyNot_ = "CITYBUS_MENU_SHOTS is not set";
      return;
    }
    platform::WindowConfig config;
    config.mode = platform::WindowMode::Offscreen;
    config.width = 1280;
    config.height = 800;
    window_ = platform::Window::create(config, &whyNot_).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no pictures: " << whyNot_;
    Settings::setAssetDirectory(std::filesystem::path(CITYBUS_SOURCE_DIR) / "assets");
    writeFirstRunDefaults(store);
    store.setInt("FirstTimePlay", 1);  // the hints belong to the first start only
    engine = std::make_unique<platform::Engine>();
    input = engine->addModule(std::make_unique<platform::Input>());
    engine->addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
    renderer = engine->addModule(std::make_unique<platform::Renderer>(*window_));
    ui = engine->addModule(std::make_unique<platform::UiSystem>(*engine, platform::UiConfig{}));
    ui->setWindowSize(1280, 800);
    addMenuBuildList(*engine);
    shots = std::getenv("CITYBUS_MENU_SHOTS");
    std::filesystem::create_directories(shots);
  }
  void TearDown() override {
    if (engine) engine->shutdown();
    engine.reset();
    Settings::setAssetDirectory({});
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  void shoot(const std::string& name) {
    auto path = (shots / ("menu-" + name + ".png")).string();
    renderer->requestScreenshot(path);
    frames(1);
    EXPECT_TRUE(renderer->lastScreenshotOk()) << path;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  void press(const std::string& name) {
    ASSERT_TRUE(ui->press(name)) << name;
    frames(1);
  }

  static platform::Window* window_;
  static std::string whyNot_;
  platform::Preferences store;
  platform::Preferences::Scope scope{store};
  std::unique_ptr<platform::Engine> engine;
  platform::Input* input = nullptr;
  platform::Renderer* renderer = nullptr;
  platform::UiSystem* ui = nullptr;
  std::filesystem::path shots;
};

platform::Window* MenuScreenshots::window_ = nullptr;
std::string MenuScreenshots::whyNot_;

TEST_F(MenuScreenshots, MainMenuShowroomModesGarageAndSettings) {
  store.setInt("Coins", 12500);
  engine->scenes().load("UI");
  frames(30);
  shoot("main");
  // The showroom a couple of seconds on: the stage has turned, the locked coach is on show.
  press("G_Next");
  press("G_Next");
  frames(90);
  shoot("showroom");
  press("G_Previous");
  press("G_Previous");
  press("PlayButton");
  frames(30);
  shoot("modes");
  press("ModeBack");
  frames(30);
  store.setInt("Brake0", 2);
  store.setInt("TorqueLevel0", 4);
  press("GarageButton");
  frames(30);
  shoot("garage");
  press("GarageBack");
  press("SettingsButton");
  frames(30);
  shoot("settings");
}

TEST_F(MenuScreenshots, SelectionScreensCatalogueAndDialogs) {
  store.setInt("LevelsUnlocked_s", 4);
  store.setInt("PD_CurrentLevel", 3);
  store.setInt("levelUnlocked", 7);
  engine->scenes().load("UI");
  frames(10);
  press("PlayButton");
  frames(25);
  press("CareerMode");
  frames(25);
  shoot("levels");
  press("LevelBack");
  press("PlayButton");
  frames(25);
  press("RoutesMode");
  frames(70);  // the count-up and the bar ease in
  shoot("routes");
  press("RouteBack");
  frames(25);
  press("ParkingMode");
  frames(20);
  shoot("parking");
  press("ParkingBack");
  frames(25);
  press("FreeDriveMode");
  frames(25);
  shoot("free");
  press("EnvBack");
  frames(25);
  press("ModeBack");
  frames(25);
  press("GarageButton");
  press("CatalogueButton");
  frames(50);
  shoot("catalogue");
  press("CatalogueBack");
  press("GarageBack");
  press("ExitButton");
  frames(20);
  shoot("quit");
}

TEST_F(MenuScreenshots, StartupScene) {
  engine->scenes().load(0);
  frames(2);
  shoot("startup");
}

TEST_F(MenuScreenshots, ShareCopiesTheTextWhileAWindowIsOpen) {
  engine->scenes().load("UI");
  frames(3);
  press("ShareButton");
  auto* note = engine->activeScene().findAny("CopiedNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->activeSelf());
  char* clip = SDL_GetClipboardText();
  std::string copied = clip ? clip : "";
  SDL_free(clip);
  EXPECT_NE(copied.find("citybus"), std::string::npos) << copied;
  frames(130);  // the note goes after two seconds
  EXPECT_FALSE(note->activeSelf());
}

}  // namespace
}  // namespace menu_scene_test
