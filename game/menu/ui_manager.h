#pragma once
// UI_Manager: the controller of the menu scene. At scene start it opens the screen the return
// code "CameFromScene" asks for (0 main menu, 4 the free-mode list, anything else the career
// level list), then moves the player between the main menu, mode selection, career levels,
// garage, settings and environment panels. A screen change starts a panel clip and records
// the step to run (AfterAnimation forward, BackFrom back); the clip's end event reaches
// AnimationCompleted, which runs the recorded step here.
//
// The screens' own parts are components of their own: the bus showroom (BusShowroom), the career
// level list (CareerLevelList), the coin unlocks of modes and weathers (CoinUnlocks) and the
// sound button (SoundSwitch); this one opens and closes the screens around them.
//
// Every reference is optional: a missing panel, widget or clip skips its step.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/menu/menu_links.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"

namespace platform {
class AsyncLoad;
class Button;
class Image;
class Slider;
class Text;
}  // namespace platform

class BusShowroom;
class CareerLevelList;

class UI_Manager : public platform::Component {
 public:
  static UI_Manager* Instance;

  // Build position of the main gameplay scene.
  static constexpr int kGameplayScene = 2;
  // The endless highway's build position; both highway choices of the menu open it.
  static constexpr int kEndlessScene = 8;
  // The load reports this much progress until the scene switches; the bar is full there.
  static constexpr float kLoadReadyProgress = 0.9f;
  static constexpr int kCareerLevels = 15;
  static constexpr int kAllRoutes = 15;

  // --- Main menu and navigation -------------------------------------------------------------
  platform::Ref<platform::Text> MM_Coins;
  platform::ObjectHandle MainMenuPanel, ModeSelectionPanel, LevelSelectionPanel, TopPanel,
      TopCoinsBar, GaragePanel, BusesHolder, EnvironmentSelectionPanel, SettingUIPanel,
      LoadingPanel, exitPanel;
  platform::Ref<platform::Slider> LoadingSlider;  // the loading panel's bar (scene set-up)
  std::vector<platform::ObjectHandle> MainMenuTutUIs;
  int AfterAnimation = 0;
  std::string BackFrom;
  MenuLinks links;  // store pages and other games (assets/links.json)

  // --- Showroom and coin unlocks ------------------------------------------------------------
  platform::Ref<BusShowroom> Showroom;        // reset to the first bus as the menu and garage open
  platform::ObjectHandle ChallengeListPanel;  // shown again when a challenge returns

  // --- Career level list --------------------------------------------------------------------
  platform::Ref<CareerLevelList> CareerLevels;  // its locks are refreshed as the list opens

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Mode and screen buttons.
  void Initialize(int index);
  void GarageBtnClick();
  void FreeModeClick();
  void FreeMode();
  void LoadFreeRun(int index);
  void LoadHighway(int index);
  void SelectWeather(int index);
  // Back buttons.
  void InitializeBack(const std::string& backFrom);
  void Back_From_LevelS_To_ModeS();
  // Screen steps.
  void OpenModeSelectionAfterAnimation();
  void OpenGarageAfterAnimation();
  void OpenSettingAfterAnimation();
  void OpenLongRouteEnvironmentAfterAnimation();
  void OpenFreeModeEnvironmentAfterAnimation();
  void OpenWeatherSelectionAfterAnimation();
  void ModeSelectionAfterAnimation();
  void BackFromModeSelectionAfterAnimation();
  void BackFromGarageAfterAnimation();
  void ForwardFromGarageAfterAnimation();
  void BackFromSettingAfterAnimation();
  void BackFromLevelSelectionAfterAnimation();
  void BackFromEnvironmentSelectionAfterAnimation();
  void BackFromWeatherSelectionAfterAnimation();
  // The steps recorded for the end of a forward or back clip.
  void runAfterAnimation();
  void runBackFrom();
  // Links.
  void RateUs();
  void More();
  void CrossPromotion1();
  void CrossPromotion2();
  void CrossPromotion3();
  void CrossPromotion4();
  void ExitPanelShow();
  void ApplicationQuit_Yes();
  // Button sounds.
  void ButtonClickSound();
  void ModeButtonClickSound();
  void CarSelectionButtonClickSound();
  void UpgradeButtonClickSound();
  void levelButtonClickSound();
  void BlockClickSound();

  // Career levels.
  // A challenge tile: the challenge preparation, then the gameplay scene in level mode 1.
  void PlayChallenge(int index);

  // The loading bar's value for a load progress: progress / 0.9, limited to 0..1.
  static float loadingBarValue(float progress);
  // The load started by the last loading sequence or free-drive button (nullptr before).
  const std::shared_ptr<platform::AsyncLoad>& currentLoad() const { return load_; }
  // Shows the balance on the main menu's coin text.
  void showCoins(int coins);

 private:
  void CheckForTutorial();
  // The screens that a mode button and the end of a forward clip open by the same code (5 mode
  // selection, 6 garage, 7 settings); any other code opens nothing.
  void openScreen(int code);
  // Shows the mode selection panel and starts its clip (how it slides in).
  void openModeSelection(const std::string& clip);
  void InitializeFreeMode(int challengeIndex);
  void BeginLoad(int sceneindex);
  platform::Sequence loadingSequence(int sceneindex);
  void openLink(const std::string& address);

  std::shared_ptr<platform::AsyncLoad> load_;
};

// What a balance must hold to buy: the price (buses), or more than it, so that at least one coin
// is left (modes and weathers).
enum class CoinRule { UpToThePrice, AboveThePrice };
// Takes price coins and shows the new balance on the menu; false, taking nothing, when the
// balance falls short of the rule.
bool spendMenuCoins(int price, CoinRule rule);

// Shows or hides a scene object; a missing one is skipped.
void setShown(const platform::ObjectHandle& object, bool shown);
// Plays a clip on the object's ClipAnimation; false when either is missing.
bool playPanelClip(const platform::ObjectHandle& panel, const std::string& clip);
