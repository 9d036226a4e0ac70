#pragma once
// The menu scene "UI": the 3D bus showroom behind the panels, the main menu, mode and level
// selection, routes, parking levels, the garage with its upgrades and catalogue, settings,
// the quit confirmation and the menu's sound, all wired to UI_Manager and its helpers.
//
// Widget names (for presses by name and the widget dump) are listed in menu_parts.h.

#include <filesystem>

namespace platform {
class SceneBuild;
}

namespace scenes::menu {

struct MenuSceneOptions {
  // Where links.json is read from; empty for Settings::assetDirectory().
  std::filesystem::path assets;
};

// A bad links.json stops the build with LinksError (file, entry, fault).
void buildMenuScene(platform::SceneBuild& build, const MenuSceneOptions& options = {});

}  // namespace scenes::menu
