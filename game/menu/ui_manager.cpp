/*
 * Switches the menu's panels and launches the playable scenes. Forward buttons enter through
 * Initialize(), back buttons through InitializeBack(); both change some panels at once and may
 * leave a code or name behind, which runAfterAnimation() and runBackFrom() later turn into the
 * closing step. awake() picks the first screen from the scene the player came from. Launches put
 * up the loading panel and keep the running load in load_, and the choices a level depends on are
 * written before its load begins.
 */
#include "game/menu/ui_manager.h"

#include <algorithm>

#include "game/menu/bus_showroom.h"
#include "game/menu/career_level_list.h"
#include "game/menu/menu_audio_manager.h"
#include "game/modes/challenge_ui_controller.h"
#include "game/state/global_values.h"
#include "game/state/pref_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/clip_animation.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

UI_Manager* UI_Manager::Instance = nullptr;

// An unset or dead handle is skipped, so panels are optional throughout this class.
void setShown(const platform::ObjectHandle& object, bool shown) {
  if (auto* o = object.get()) o->setActive(shown);
}

// False means that the panel or its animation is missing, or that the clip did not start; the
// callers here ignore it, so navigation works without clips.
bool playPanelClip(const platform::ObjectHandle& panel, const std::string& clip) {
  auto* o = panel.get();
  auto* anim = o ? o->getComponent<platform::ClipAnimation>() : nullptr;
  return anim && anim->play(clip);
}

namespace {
platform::Preferences& prefs() {
  return platform::Preferences::instance();
}
}  // namespace

void UI_Manager::awake() {
  Instance = this;
  CheckForTutorial();
  showCoins(getPref(prefs(), pref::kCoins));
  engine().time().setTimeScale(1);
  // 0 opens the main menu with the showroom, 4 the free mode and challenge side, and any other
  // value the career level list.
  int cameFrom = getPref(prefs(), pref::kCameFromScene);
  if (cameFrom == 0) {
    setShown(MainMenuPanel, true);
    setShown(LevelSelectionPanel, false);
    setShown(TopCoinsBar, true);
    setShown(BusesHolder, true);
    if (auto* room = Showroom.get()) room->InitializeGarage();
  } else if (cameFrom == 4) {
    OpenFreeModeEnvironmentAfterAnimation();
    // Back from a challenge: its list, with the next one open.
    if (VelstraPkg::MyGlobalValues::lvlmode == static_cast<int>(LevelMode::Challenge)) {
      setShown(ChallengeListPanel, true);
    }
  } else {
    setShown(MainMenuPanel, false);
    setShown(LevelSelectionPanel, true);
    setShown(TopPanel, false);
    if (auto* levels = CareerLevels.get()) levels->InitializePickAndDrop();
  }
  // Keeping the screen awake belongs to the window, which is set to do so for the whole run.
}

void UI_Manager::start() {
  // Overwrites the stored route count whenever the menu starts, whatever it was before.
  setPref(prefs(), pref::kRouteUnlocked, kAllRoutes);
}

void UI_Manager::onDestroy() {
  // A newer manager may already have taken the pointer in its awake(); then it must stay.
  if (Instance == this) Instance = nullptr;
}

void UI_Manager::CheckForTutorial() {
  // The flag is read and then set in the same call, so the hints show on the first menu visit and
  // are hidden on later ones.
  bool firstTime = getPref(prefs(), pref::kFirstTimePlay) == 0;
  for (const auto& hint : MainMenuTutUIs) setShown(hint, firstTime);
  if (firstTime) setPref(prefs(), pref::kFirstTimePlay, 1);
}

void UI_Manager::showCoins(int coins) {
  if (auto* t = MM_Coins.get()) t->text = std::to_string(coins);
}

// --- Forward navigation -------------------------------------------------------------------

void UI_Manager::Initialize(int index) {
  // Seeds the unlocked level count with 1 and saves at once; a count already stored is left alone.
  if (!hasPref(prefs(), pref::kLevelsUnlockedS)) {
    setPref(prefs(), pref::kLevelsUnlockedS, 1);
    prefs().save();
  }
  switch (index) {
    case 0:
      OpenLongRouteEnvironmentAfterAnimation();
      AfterAnimation = 2;
      playPanelClip(ModeSelectionPanel, "ForwardFromModeSelection");
      break;
    case 1:
      OpenFreeModeEnvironmentAfterAnimation();
      break;
    case 2:
      if (auto* levels = CareerLevels.get()) levels->InitializePickAndDrop();
      // Code 1 makes runAfterAnimation() swap the panels through ModeSelectionAfterAnimation();
      // until then the mode panel stays up for its closing clip.
      AfterAnimation = 1;
      playPanelClip(ModeSelectionPanel, "ForwardFromModeSelection");
      break;
    default:
      openScreen(index);
      break;
  }
}

// Shared by Initialize() and runAfterAnimation(), so 5 to 7 mean the same in both, and unknown
// codes do nothing. Lower codes differ: 1 is free mode in Initialize() but the career list in
// runAfterAnimation().
void UI_Manager::openScreen(int code) {
  switch (code) {
    case 5:
      OpenModeSelectionAfterAnimation();
      break;
    case 6:
      OpenGarageAfterAnimation();
      break;
    case 7:
      OpenSettingAfterAnimation();
      break;
    default:
      break;
  }
}

// AfterAnimation is not reset, so a second call repeats the last step.
void UI_Manager::runAfterAnimation() {
  switch (AfterAnimation) {
    case 1:
      ModeSelectionAfterAnimation();
      break;
    case 2:
      OpenLongRouteEnvironmentAfterAnimation();
      break;
    case 3:
      LoadFreeRun(0);
      break;
    case 4:
      OpenFreeModeEnvironmentAfterAnimation();
      break;
    default:
      openScreen(AfterAnimation);
      break;
  }
}

// --- Back navigation ----------------------------------------------------------------------

void UI_Manager::InitializeBack(const std::string& backFrom) {
  // Remembered before any panel changes, because runBackFrom() chooses its step by this name.
  // "GarageForward" and "WeatherSelection" match no branch below and take effect there alone.
  BackFrom = backFrom;
  if (backFrom == "Setting") {
    setShown(MainMenuPanel, true);
    setShown(SettingUIPanel, false);
    setShown(GaragePanel, false);
    setShown(BusesHolder, true);
  } else if (backFrom == "Garage" || backFrom == "ModeSelection") {
    setShown(MainMenuPanel, true);
    setShown(GaragePanel, false);
    setShown(BusesHolder, true);
  } else if (backFrom == "LevelSelection") {
    setShown(MainMenuPanel, true);
    setShown(LevelSelectionPanel, false);
    setShown(TopPanel, true);
    setShown(GaragePanel, false);
    setShown(BusesHolder, true);
  } else if (backFrom == "FreeChallenge") {
    // Just the closing clip plays here; the panel is hidden when runBackFrom() reaches
    // BackFromEnvironmentSelectionAfterAnimation().
    playPanelClip(EnvironmentSelectionPanel, "FreeChallengeClose");
  }
}

void UI_Manager::runBackFrom() {
  if (BackFrom == "Setting")
    BackFromSettingAfterAnimation();
  else if (BackFrom == "Garage")
    BackFromGarageAfterAnimation();
  else if (BackFrom == "GarageForward")
    ForwardFromGarageAfterAnimation();
  else if (BackFrom == "ModeSelection")
    BackFromModeSelectionAfterAnimation();
  else if (BackFrom == "LevelSelection")
    BackFromLevelSelectionAfterAnimation();
  else if (BackFrom == "FreeChallenge")
    BackFromEnvironmentSelectionAfterAnimation();
  else if (BackFrom == "WeatherSelection")
    BackFromWeatherSelectionAfterAnimation();
}

// --- Screen steps -------------------------------------------------------------------------

void UI_Manager::OpenModeSelectionAfterAnimation() {
  setShown(MainMenuPanel, false);
  setShown(TopCoinsBar, true);
  setShown(BusesHolder, false);
  openModeSelection("ModeOpen");
}

// Forward steps pass "ModeOpen" and returns pass "openFromLeftModeSelection". The panel is shown
// even if the clip cannot play.
void UI_Manager::openModeSelection(const std::string& clip) {
  setShown(ModeSelectionPanel, true);
  playPanelClip(ModeSelectionPanel, clip);
}

void UI_Manager::OpenGarageAfterAnimation() {
  setShown(MainMenuPanel, false);
  setShown(TopCoinsBar, true);
  setShown(BusesHolder, true);
  if (auto* room = Showroom.get()) room->InitializeGarage();
}

void UI_Manager::OpenSettingAfterAnimation() {
  setShown(MainMenuPanel, false);
  setShown(SettingUIPanel, true);
  setShown(TopCoinsBar, true);
}

void UI_Manager::OpenLongRouteEnvironmentAfterAnimation() {
  setShown(ModeSelectionPanel, false);
  // A static call, so this route into a level works without a CareerLevels reference.
  CareerLevelList::LoadLevelNo(0);
}

void UI_Manager::OpenFreeModeEnvironmentAfterAnimation() {
  setShown(ModeSelectionPanel, false);
}

void UI_Manager::OpenWeatherSelectionAfterAnimation() {
  setShown(ModeSelectionPanel, false);
}

void UI_Manager::ModeSelectionAfterAnimation() {
  setShown(ModeSelectionPanel, false);
  setShown(GaragePanel, false);
  setShown(LevelSelectionPanel, true);
  setShown(TopPanel, false);
  setShown(MainMenuPanel, false);
  if (auto* levels = CareerLevels.get()) levels->InitializePickAndDrop();
  setShown(BusesHolder, false);
  // The mode is shared beyond this class and outlives the menu; awake() reads it to decide whether
  // to reopen the challenge list.
  VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::Career);
}

void UI_Manager::BackFromModeSelectionAfterAnimation() {
  setShown(ModeSelectionPanel, false);
  setShown(MainMenuPanel, true);
  setShown(BusesHolder, true);
  if (auto* room = Showroom.get()) room->InitializeGarage();
}

void UI_Manager::BackFromGarageAfterAnimation() {
  setShown(MainMenuPanel, true);
  setShown(BusesHolder, false);
}

void UI_Manager::ForwardFromGarageAfterAnimation() {
  setShown(TopCoinsBar, true);
  openModeSelection("ModeOpen");
}

void UI_Manager::BackFromSettingAfterAnimation() {
  setShown(MainMenuPanel, true);
  setShown(SettingUIPanel, false);
  setShown(TopCoinsBar, false);
}

void UI_Manager::BackFromLevelSelectionAfterAnimation() {
  setShown(LevelSelectionPanel, false);
  openModeSelection("openFromLeftModeSelection");
}

void UI_Manager::BackFromEnvironmentSelectionAfterAnimation() {
  setShown(EnvironmentSelectionPanel, false);
  openModeSelection("openFromLeftModeSelection");
}

void UI_Manager::BackFromWeatherSelectionAfterAnimation() {
  openModeSelection("openFromLeftModeSelection");
}

// Lands on the main menu: ModeSelectionPanel is not touched and no clip plays.
void UI_Manager::Back_From_LevelS_To_ModeS() {
  setShown(MainMenuPanel, true);
  setShown(LevelSelectionPanel, false);
  setShown(GaragePanel, false);
  setShown(BusesHolder, true);
}

void UI_Manager::GarageBtnClick() {
  setShown(MainMenuPanel, false);
  setShown(GaragePanel, true);
}

void UI_Manager::ExitPanelShow() {
  setShown(exitPanel, true);
}

void UI_Manager::ApplicationQuit_Yes() {
  engine().requestQuit();
}

// --- Launching ----------------------------------------------------------------------------

float UI_Manager::loadingBarValue(float progress) {
  // Progress is scaled so that kLoadReadyProgress means a full bar: half of it gives 0.5, and
  // anything beyond it is held at 1.
  return std::clamp(progress / kLoadReadyProgress, 0.0f, 1.0f);
}

void UI_Manager::FreeModeClick() {
  setShown(BusesHolder, false);
  // Set before the load begins, so the gameplay scene finds free drive as its mode. FreeMode()
  // loads the same scene but leaves the mode as it stands.
  VelstraPkg::MyGlobalValues::lvlmode = static_cast<int>(LevelMode::FreeDrive);
  setShown(LoadingPanel, true);
  BeginLoad(kGameplayScene);
}

void UI_Manager::FreeMode() {
  setShown(LoadingPanel, true);
  // Starts the load directly, without the sequence that feeds the loading bar; BeginLoad() is the
  // way to get a moving bar.
  load_ = engine().scenes().loadAsync(kGameplayScene);
}

void UI_Manager::LoadFreeRun(int /*index*/) {
  FreeMode();
}

void UI_Manager::LoadHighway(int /*index*/) {
  // The highway is the endless one: a road that goes on for as long as the player drives.
  setShown(LoadingPanel, true);
  load_ = engine().scenes().loadAsync(kEndlessScene);
}

void UI_Manager::SelectWeather(int index) {
  // Only an owned weather is stored; the locked cards sit under their price anyway.
  const bool owned = index == 0 || (index == 1 && getPref(prefs(), pref::kNightWeather) == 1) ||
                     (index == 2 && getPref(prefs(), pref::kSnowWeather) == 1);
  // A locked or unknown index keeps the earlier choice: index 1 without the night weather owned
  // changes nothing.
  if (owned) setPref(prefs(), pref::kWeather, index);
}

void UI_Manager::InitializeFreeMode(int challengeIndex) {
  // "CurrentChallenge", "Weather", "PD_CurrentLevel" = 1 and level mode 1, as --challenge does.
  prepareChallenge(challengeIndex);
  // The loading panel goes up, but no load starts here; PlayChallenge() adds that.
  setShown(LoadingPanel, true);
}

void UI_Manager::PlayChallenge(int index) {
  // The challenge must be prepared before the load, since the new scene starts from those stored
  // values.
  InitializeFreeMode(index);
  BeginLoad(kGameplayScene);
}

void UI_Manager::BeginLoad(int sceneindex) {
  startSequence(loadingSequence(sceneindex));
}

platform::Sequence UI_Manager::loadingSequence(int sceneindex) {
  load_ = engine().scenes().loadAsync(sceneindex);
  // The local copy ties the loop to the load it started, even if another launch replaces load_
  // during a wait. A null operation ends the sequence at once.
  auto op = load_;
  while (op && !op->isDone()) {
    // Looked up anew on each pass, so a bar that disappears during the load is simply skipped.
    if (auto* bar = LoadingSlider.get()) bar->setValue(loadingBarValue(op->progress()));
    co_await platform::WaitFrames{1};
  }
}

// --- Links ----------------------------------------------------------------------

void UI_Manager::openLink(const std::string& address) {
  menu_links::open(address);
}

void UI_Manager::RateUs() {
  // Without a network the press does nothing; the other link buttons open their address without
  // this test.
  if (!menu_links::networkReachable()) return;
  openLink(links.ownPage());
}

void UI_Manager::More() {
  openLink(links.publisherPage);
}

void UI_Manager::CrossPromotion1() {
  // The four promotion buttons use fixed positions 0 to 3, so otherGames must hold at least four
  // entries in button order.
  openLink(links.otherGames[0]);
}
void UI_Manager::CrossPromotion2() {
  openLink(links.otherGames[1]);
}
void UI_Manager::CrossPromotion3() {
  openLink(links.otherGames[2]);
}
void UI_Manager::CrossPromotion4() {
  openLink(links.otherGames[3]);
}

void UI_Manager::ButtonClickSound() {
  // With no audio manager present the click stays silent; the sound methods below follow the same
  // rule.
  if (auto* a = MenuAudioManager::instance) a->PlayButtonClick();
}
void UI_Manager::ModeButtonClickSound() {}
void UI_Manager::CarSelectionButtonClickSound() {}
void UI_Manager::UpgradeButtonClickSound() {
  if (auto* a = MenuAudioManager::instance) a->PlayUISFX("upgradeButton");
}
void UI_Manager::levelButtonClickSound() {
  if (auto* a = MenuAudioManager::instance) a->PlayUISFX("levelSelection");
}
void UI_Manager::BlockClickSound() {
  if (auto* a = MenuAudioManager::instance) a->PlayBlockClick();
}
