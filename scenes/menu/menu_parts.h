#pragma once
// Internal to the menu builder: the pieces each part of the menu adds, and the names of the
// widgets players press.
//
// Main menu   PlayButton (G_Play_btn), GarageButton, SettingsButton, G_Previous, G_Next,
//             G_UnlockBtn, RateButton, MoreButton, ShareButton, PrivacyButton, ExitButton,
//             OtherGame1..4, SoundButton, ProfileButton, PlayerNameInput
// Modes       CareerMode, RoutesMode, FreeDriveMode, LongRouteMode, ParkingMode, ModeBack,
//             BuyLongRoute, BuyFreeMode
// Free drive  DayDrive, HighwayDrive, NightDrive, SnowDrive, BuyNight, BuySnow, EnvBack
// Career      Level1..15, LevelPlay, LevelBack
// Routes      Route1..15, QuickStart, CareerEntry, RouteBack
// Parking     Parking1..30, ParkingQuickPlay, ParkingBack
// Challenges  ChallengeMode (the mode screen's card), Challenge1..12, ChallengeBack
// Garage      UpgradeTorque, UpgradeBrake, UpgradeHandling, UpgradeSpeed, CatalogueButton,
//             GarageBack; catalogue: CataloguePrevious, CatalogueNext, CatalogueBuy,
//             CatalogueBack
// Settings    musicUp/Down, envirUp/Down, engineUp/Down, busFxUp/Down, buttonFxUp/Down,
//             SteeringSenUp/Down (held), TrafficMinus, TrafficPlus, ControlButtons,
//             ControlWheel, ControlTilt, SettingsBack
// Dialogs     ExitYes, ExitNo, NoCoinsOk
// Adverts     AdTestOpen (settings), AdTestPanel with AdTest* buttons and AdTestClose
// Tutorial    PlayPointer, ParkingModePointer, Route1Pointer, Parking1Pointer,
//             ParkingTutOverlay, ParkingTutCaption (object MenuTutorial)

#include <functional>
#include <string>

#include "game/menu/menu_audio_manager.h"
#include "game/menu/ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "scenes/menu/showroom.h"

class ClickEffect;
class LevelSelection;
class BusUpgradationUIController;
class BusShowroom;
class CareerLevelList;
class CoinUnlocks;
class SoundSwitch;

namespace scenes::menu {

struct MenuBuild {
  platform::Scene* scene = nullptr;
  platform::GameObject* canvas = nullptr;  // the menu's canvas object
  UI_Manager* ui = nullptr;
  BusShowroom* showroomControls = nullptr;  // the main menu's bus choice (BusShowroom)
  CoinUnlocks* coinUnlocks = nullptr;       // the modes and weathers sold for coins
  CareerLevelList* careerLevels = nullptr;  // the career level list's locks
  SoundSwitch* soundSwitch = nullptr;       // the top bar\'s sound button
  ClickEffect* effects = nullptr;
  LevelSelection* levelSelection = nullptr;  // its loading screen is one of the dialogs
  platform::ObjectHandle routePanel, parkingPanel, cataloguePanel;
  platform::ObjectHandle challengePanel;
  Showroom showroom;
  platform::Ref<UI_Manager> uiRef;

  // A click handler that plays the button sound and then runs fn while the menu exists.
  std::function<void()> click(std::function<void(UI_Manager&)> fn) const {
    platform::Ref<UI_Manager> ref = uiRef;
    return [ref, fn = std::move(fn)] {
      if (UI_Manager* m = ref.get()) {
        m->ButtonClickSound();
        fn(*m);
      }
    };
  }
};

// A locked card's veil: a sibling drawn over the card (so it takes the card's touches) with a
// lock caption and, when price > 0, a buy button that runs buy.
platform::GameObject* lockVeil(MenuBuild& m, platform::GameObject& parent, const std::string& name,
                               platform::RectTransform& over, int price, const std::string& buyName,
                               std::function<void(UI_Manager&)> buy);

void buildTopBar(MenuBuild& m);
void buildMainMenu(MenuBuild& m);
void buildModeSelection(MenuBuild& m);
void buildEnvironmentSelection(MenuBuild& m);
void buildLevelSelection(MenuBuild& m);
void buildRouteScreen(MenuBuild& m);
void buildParkingLevels(MenuBuild& m);
// The challenge list (before the mode screen) and its card on the mode screen (after it).
void buildChallengeList(MenuBuild& m);
void buildChallengeCard(MenuBuild& m);
void buildGarage(MenuBuild& m);
void buildSettings(MenuBuild& m);
void buildControlsScreen(MenuBuild& m, platform::GameObject& settingsSheet);
void buildGraphicsScreen(MenuBuild& m, platform::GameObject& settingsSheet);
void buildDialogs(MenuBuild& m);
// The scene's advert placement, the back key's quit confirmation and the advert test panel.
void buildAdverts(MenuBuild& m);
// The beginner pointers and the parking grid's overlay, over the screens they point into.
void buildMenuTutorial(MenuBuild& m);

}  // namespace scenes::menu
