/*
 * Builds the start-up canvas: a backdrop, a title card with a small drawn bus, and a loading group
 * with a bar, a percentage and a version label. The code here only lays out the widgets; the
 * Load_Scene component added at the end receives pointers to the three it works with. It therefore
 * has to come after them, and they must stay alive as long as it uses them.
 */
#include "scenes/startup/startup_scene.h"

#include "game/menu/load_scene.h"
#include "platform/core/scene_manager.h"
#include "scenes/menu/menu_kit.h"

namespace scenes::startup {

using namespace menu::kit;
using platform::TextAlign;

namespace {

// A bus drawn in flat shapes for the title card.
void busBadge(GameObject& parent) {
  // The parts are placed from the top left of this 300 by 120 group, so moving the group moves the
  // whole bus.
  GameObject* bus = platform::makeGroup(parent, "BusBadge");
  platform::layoutOf(*bus).place(kCentre, {0, -150}, {300, 120});
  image(*bus, "Body", kAmber, kTopLeft, {0, 10}, {300, 84}, 18);
  for (int i = 0; i < 5; ++i) {
    // Windows are 42 wide at a step of 52, which leaves gaps of 10; the fifth runs from 226 to
    // 268, inside the 300 wide body.
    image(*bus, "Window" + std::to_string(i), Color::rgba8(22, 30, 46), kTopLeft,
          {18 + i * 52.0f, 24}, {42, 30}, 6);
  }
  image(*bus, "Stripe", Color::rgba8(255, 255, 255, 220), kTopLeft, {0, 64}, {300, 8});
  for (float x : {52.0f, 226.0f}) {
    image(*bus, "Wheel", Color::rgba8(16, 18, 24), kTopLeft, {x, 78}, {40, 40}, 20);
    // The hub's offset of 12 is (40 - 16) / 2, which centres it on the wheel. A new wheel or hub
    // size needs a new offset.
    image(*bus, "Hub", Color::rgba8(170, 176, 188), kTopLeft, {x + 12, 90}, {16, 16}, 8);
  }
}

}  // namespace

void buildStartupScene(platform::SceneBuild& build) {
  platform::Scene& scene = build.scene();
  platform::Canvas* canvas = platform::makeCanvas(scene, "StartupCanvas");
  canvas->match = 1;
  GameObject& root = canvas->gameObject();
  cover(root, "Backdrop", Color::rgba8(12, 18, 32));
  cover(root, "Glow", Color::rgba8(44, 118, 232, 36), 0);

  GameObject* title = platform::makeGroup(root, "TitleCard");
  busBadge(*title);
  text(*title, "Title", "CITYBUS", 96, kCentre, {0, 0}, {800, 110}, TextAlign::Center, true,
       kAmber);
  text(*title, "Tagline", "Stops, passengers and a city to drive", 24, kCentre, {0, 76}, {800, 36},
       TextAlign::Center, false, kDim);
  openClip(*title, {0, 0});

  GameObject* loading = platform::makeGroup(root, "LoadingScreen");
  auto* bar = platform::makeSlider(*loading, "Loadingbar", 0, 1, 0);
  platform::layoutOf(*bar).place(kBottom, {0, -120}, {640, 18});
  // The bar only shows progress, so it has no handle and the player cannot drag it.
  bar->showHandle = false;
  bar->interactable = false;
  auto* percent = text(*loading, "LoadingText", "0 %", 24, kBottom, {0, -150}, {300, 34},
                       TextAlign::Center, true);
  // Hangs on the root, not on the loading group, so its place is measured from the canvas.
  auto* version = text(root, "VersionText", kVersionText, 16, kBottomRight, {-20, -14}, {300, 24},
                       TextAlign::Right, false, kDim);
  auto* loader = loading->addComponent<Load_Scene>();
  loader->Loadingbar = bar;
  loader->LoadingText = percent;
  loader->VersionText = version;
}

}  // namespace scenes::startup
