#include "scenes/menu/menu_scene.h"

#include <memory>

#include "game/menu/bus_showroom.h"
#include "game/menu/career_level_list.h"
#include "game/menu/click_effect.h"
#include "game/menu/coin_unlocks.h"
#include "game/menu/sound_switch.h"
#include "game/state/settings.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/scene_manager.h"
#include "scenes/frame_rate_overlays.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/save_notice_panel.h"

namespace scenes::menu {

namespace {

platform::AudioSource* source(platform::Scene& scene, platform::GameObject& parent,
                              const char* name, const char* clip, bool loop = false) {
  auto* o = scene.createObject(name, &parent.transform());
  auto* s = o->addComponent<platform::AudioSource>();
  s->setClip(platform::ClipLibrary::shared().get(clip));
  s->setLoop(loop);
  s->setPlayOnAwake(false);
  // Interface sounds carry on over a paused audio system only when sound is on; the menu's
  // sound button pauses everything, these included.
  return s;
}

void buildAudio(MenuBuild& m) {
  namespace clips = platform::clip_names;
  auto* o = m.scene->createObject("MenuAudio");
  auto* audio = o->addComponent<MenuAudioManager>();
  auto* music = source(*m.scene, *o, "Music", clips::kMenuMusic, true);
  music->setPlayOnAwake(true);
  audio->Music = music;
  audio->uiSfx = source(*m.scene, *o, "UiSfx", clips::kUiIn);
  audio->ButtonClick = source(*m.scene, *o, "ButtonClick", clips::kButtonClick);
  audio->shufflingCards = source(*m.scene, *o, "ShufflingCards", clips::kCardShuffle, true);
  audio->blockClick = source(*m.scene, *o, "BlockClick", clips::kBlockClick);
  const auto& lib = platform::ClipLibrary::shared();
  audio->busSelection = lib.get(clips::kSwipe);
  audio->levelSelection = lib.get(clips::kTick);
  audio->modeSelection = lib.get(clips::kUiIn);
  audio->notifier = lib.get(clips::kNotifier);
  audio->upgradeButton = lib.get(clips::kUpgrade);
  audio->ModeOpenSFX = lib.get(clips::kUiOut);
}

}  // namespace

void buildMenuScene(platform::SceneBuild& build, const MenuSceneOptions& options) {
  auto m = std::make_shared<MenuBuild>();
  m->scene = &build.scene();
  const auto assets = options.assets.empty() ? Settings::assetDirectory() : options.assets;
  const MenuLinks links = MenuLinks::load(assets / MenuLinks::kFileName);

  // In three steps, so a background load of the menu shows progress: the showroom's meshes,
  // the screens, then the top bar and dialogs over them.
  build.then([m, links](platform::Scene&) {
    m->showroom = buildShowroom(*m->scene, gameplay::busLooks());
    auto* manager = m->scene->createObject("UIManager");
    m->ui = manager->addComponent<UI_Manager>();
    m->uiRef = m->ui;
    m->ui->links = links;
    m->ui->BusesHolder = m->showroom.holder->handle();
    m->showroomControls = manager->addComponent<BusShowroom>();
    m->ui->Showroom = m->showroomControls;
    m->coinUnlocks = manager->addComponent<CoinUnlocks>();
    m->careerLevels = manager->addComponent<CareerLevelList>();
    m->soundSwitch = manager->addComponent<SoundSwitch>();
    m->ui->CareerLevels = m->careerLevels;
    m->effects = manager->addComponent<ClickEffect>();
    buildAudio(*m);
    platform::Canvas* canvas = platform::makeCanvas(*m->scene, "MenuCanvas");
    canvas->match = 1;  // wide phones get spare room at the sides, not smaller type
    m->canvas = &canvas->gameObject();
  });
  build.then([m](platform::Scene&) {
    buildMainMenu(*m);
    // The screens the mode cards open come first, so the cards can be wired to them.
    buildLevelSelection(*m);
    buildRouteScreen(*m);
    buildParkingLevels(*m);
    buildChallengeList(*m);
    buildModeSelection(*m);
    buildChallengeCard(*m);
    buildEnvironmentSelection(*m);
  });
  build.then([m](platform::Scene& scene) {
    buildGarage(*m);
    buildSettings(*m);
    buildTopBar(*m);  // over the screens
    buildMenuTutorial(*m);
    buildDialogs(*m);  // over everything
    buildAdverts(*m);
    addSaveNotice(*m->canvas);
    addFrameRateOverlays(scene, *m->canvas);
  });
}

}  // namespace scenes::menu
