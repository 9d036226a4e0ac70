// Every component class of game/ and scenes/ is placed in a scene that a run opens: the start-up
// scene and the menu after it, a career route, free drive, a challenge, the endless highway and
// a parking level, each with and without the autopilot. A class compiled but placed nowhere is
// either missing from its scene or not needed; the test names it.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/play/level_links.h"
#include "game/state/global_values.h"
#include "game/state/settings.h"
#include "platform/audio/audio_system.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "scenes/services_object.h"

namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
  if (const char* dir = std::getenv("CITYBUS_SOURCE_DIR")) return dir;
  return CITYBUS_SOURCE_DIR;
}

// The class name without its namespaces: "scenes::gameplay::Foo" is "Foo".
std::string shortName(const std::string& name) {
  const auto at = name.rfind("::");
  return at == std::string::npos ? name : name.substr(at + 2);
}

std::string typeName(const platform::Component& c) {
  int status = 0;
  const char* mangled = typeid(c).name();
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return shortName(status == 0 && demangled ? demangled.get() : mangled);
}

// Every class the sources declare, with the class it derives from first.
std::map<std::string, std::string> declaredBases() {
  static const std::regex decl(R"re(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:]+))re");
  std::map<std::string, std::string> bases;
  for (const char* top : {"game", "scenes"}) {
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir() / top)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::ostringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (auto it = std::sregex_iterator(s.begin(), s.end(), decl); it != std::sregex_iterator();
           ++it) {
        bases[(*it)[1].str()] = shortName((*it)[2].str());
      }
    }
  }
  return bases;
}

// The component classes among them: those that lead to platform::Component.
std::set<std::string> componentClasses(const std::map<std::string, std::string>& bases) {
  std::set<std::string> out;
  for (const auto& [name, base] : bases) {
    std::string at = base;
    for (int depth = 0; depth < 16; ++depth) {
      if (at == "Component") {
        out.insert(name);
        break;
      }
      auto next = bases.find(at);
      if (next == bases.end()) break;
      at = next->second;
    }
  }
  return out;
}

struct PlacementRun {
  std::string name;
  scenes::RunSetup setup;
  std::string scene;  // a build-list scene loaded straight after the first one; empty: none
};

// The component types present in every scene the run passes through in its first seconds.
void collectPlaced(const PlacementRun& run, std::set<std::string>& placed,
                   std::set<std::string>& scenesSeen) {
  const scenes::RunSetup& setup = run.setup;
  platform::Preferences store;
  platform::Preferences::Scope scope(store);
  const fs::path data = fs::path(::testing::TempDir()) / "citybus_placement";
  fs::remove_all(data);
  fs::create_directories(data);
  auto engine = std::make_unique<platform::Engine>();
  engine->addModule(std::make_unique<platform::Input>());
  engine->addModule(std::make_unique<platform::PhysicsWorld>());
  engine->addModule(std::make_unique<platform::AudioSystem>(platform::AudioDevice::Silent));
  engine->addModule(
      std::make_unique<platform::UiSystem>(*engine, platform::UiConfig{.headless = true}));
  scenes::buildServicesObject(*engine, data);
  scenes::registerBuildList(*engine, setup);
  ASSERT_TRUE(scenes::startFirstScene(*engine));
  if (!run.scene.empty()) {
    ASSERT_TRUE(engine->scenes().load(run.scene)) << run.scene;
  }
  auto look = [&] {
    scenesSeen.insert(engine->activeScene().name());
    for (platform::Scene* scene : {&engine->activeScene(), &engine->persistentScene()}) {
      for (const auto& object : scene->objects()) {
        for (const auto& c : object->components()) placed.insert(typeName(*c));
      }
    }
  };
  for (int frame = 0; frame < 600; ++frame) {
    if (frame < 120 || frame % 30 == 0) look();
    engine->frame(1.0 / 60.0);
  }
  look();
  engine->shutdown();
  engine.reset();
  level_links::reset();
  fs::remove_all(data);
}

TEST(PlacedComponents, EveryCompiledComponentClassIsPlacedInAScene) {
  platform::log::setPrintLevel(platform::LogLevel::Error);
  Settings::setAssetDirectory(sourceDir() / "assets");
  const auto bases = declaredBases();
  const std::set<std::string> classes = componentClasses(bases);
  ASSERT_GT(classes.size(), 50u) << "the scan of the headers found too few component classes";

  std::vector<PlacementRun> runs;
  // Each run is built in place: GCC's -O3 misreads copies of a braced list of these as
  // reading an uninitialised string.
  auto addRun = [&runs](const std::string& name, bool autopilot, std::optional<int> route,
                        const char* mode, std::optional<int> parking) -> PlacementRun& {
    PlacementRun& r = runs.emplace_back();
    r.name = name;
    r.setup.autopilot = autopilot;
    r.setup.route = route;
    r.setup.mode = mode;
    r.setup.parking = parking;
    return r;
  };
  for (bool autopilot : {false, true}) {
    addRun("start-up", autopilot, std::nullopt, "", std::nullopt);
    addRun("route 1", autopilot, 1, "", std::nullopt);
    addRun("free drive", autopilot, std::nullopt, "free", std::nullopt);
    addRun("challenge", autopilot, std::nullopt, "challenge", std::nullopt);
    addRun("endless", autopilot, std::nullopt, "endless", std::nullopt);
    addRun("parking 1", autopilot, std::nullopt, "", 1);
  }
  // A career route as a player starts it in a window: it opens on the cut-scene.
  addRun("route 1 with its opening shot", false, 1, "", std::nullopt).setup.openingShot = true;
  // And every scene of the build list loaded by name, as a scene change would.
  {
    platform::Engine list;
    scenes::registerBuildList(list, {});
    for (int i = 0; i < list.scenes().count(); ++i) {
      const std::string& name = list.scenes().nameAt(i);
      // Not part of the game: the widget demo screen.
      if (name != "WidgetDemo") {
        addRun("scene " + name, false, std::nullopt, "", std::nullopt).scene = name;
      }
    }
    list.shutdown();
  }
  std::set<std::string> placed, scenesSeen;
  for (const PlacementRun& r : runs) {
    SCOPED_TRACE(r.name);
    const int savedMode = VelstraPkg::MyGlobalValues::lvlmode;
    collectPlaced(r, placed, scenesSeen);
    VelstraPkg::MyGlobalValues::lvlmode = savedMode;
  }
  // A base class counts as placed through any class derived from it.
  std::set<std::string> reached = placed;
  for (const std::string& name : placed) {
    std::string at = name;
    for (int depth = 0; depth < 16; ++depth) {
      auto next = bases.find(at);
      if (next == bases.end()) break;
      at = next->second;
      reached.insert(at);
    }
  }
  std::string scenes;
  for (const std::string& s : scenesSeen) scenes += " '" + s + "'";
  for (const std::string& name : classes) {
    EXPECT_TRUE(reached.contains(name))
        << name << " is compiled but placed in no scene a run opens (scenes seen:" << scenes
        << "): place it where it works, or remove it";
  }
  Settings::setAssetDirectory({});
}

}  // namespace
