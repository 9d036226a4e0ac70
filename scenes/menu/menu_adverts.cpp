// The menu's advert pieces: the scene's placement (banner on, no rectangle), the quit
// confirmation handed to the back key, and the advert test panel, opened from the settings
// sheet's "ADVERT TEST" button.

#include "game/services/ads_call.h"
#include "game/services/ads_managers.h"
#include "game/services/ads_test_menu.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"

namespace scenes::menu {

using namespace kit;

namespace {

struct TestButton {
  const char* name;
  const char* label;
  void (Menu::*op)();
};

// Four columns of the panel's buttons: banner and rectangle, the first network, the second,
// and the fall-backs with restart and rate.
constexpr TestButton kTestButtons[] = {
    {"AdTestShowBanner", "SHOW BANNER", &Menu::ShowBanner},
    {"AdTestSmartBanner", "SMART BANNER", &Menu::RequestSmartBanner},
    {"AdTestHideBanner", "HIDE BANNER", &Menu::HideBanner},
    {"AdTestShowRect", "SHOW RECT", &Menu::ShowRect},
    {"AdTestHideRect", "HIDE RECT", &Menu::HideRect},
    {"AdTestPrimaryInterstitial", "1ST INTERSTITIAL", &Menu::ShowPrimaryInterstitial},
    {"AdTestPrimaryRewarded", "1ST REWARDED", &Menu::ShowPrimaryRewarded},
    {"AdTestInterstitial12", "INTERST. 1 ELSE 2", &Menu::ShowInterstitialPrimaryElseSecondary},
    {"AdTestRewarded12", "REWARDED 1 ELSE 2", &Menu::ShowRewardedPrimaryElseSecondary},
    {"AdTestRestart", "RESTART", &Menu::Restart},
    {"AdTestSecondaryInterstitial", "2ND INTERSTITIAL", &Menu::ShowSecondaryInterstitial},
    {"AdTestSecondaryRewarded", "2ND REWARDED", &Menu::ShowSecondaryRewarded},
    {"AdTestInterstitial21", "INTERST. 2 ELSE 1", &Menu::ShowInterstitialSecondaryElsePrimary},
    {"AdTestRewarded21", "REWARDED 2 ELSE 1", &Menu::ShowRewardedSecondaryElsePrimary},
    {"AdTestRate", "RATE", &Menu::Rate},
};
constexpr int kRows = 5;

}  // namespace

void buildAdverts(MenuBuild& m) {
  // The menu shows the banner; a rectangle left from a level goes.
  m.scene->createObject("AdsCall")->addComponent<AdsCall>()->scene = true;
  if (AdsManagers* a = AdsManagers::Instance) {
    if (GameObject* exit = m.scene->find("exitPanel")) a->exitPopup = exit->handle();
  }

  GameObject* layer = platform::makeGroup(*m.canvas, "AdTestPanel");
  cover(*layer, "AdTestBackdrop", Color::rgba8(6, 10, 18, 160));
  auto* sheet = panel(*layer, "AdTestSheet", kCentre, {0, 40}, {1000, 540}, kSolid);
  GameObject& s = sheet->gameObject();
  auto* menu = layer->addComponent<Menu>();
  platform::Ref<Menu> ref = menu;
  text(s, "AdTestHeading", "Advert test", 32, kTopLeft, {30, 18}, {400, 44},
       platform::TextAlign::Left, true);
  menu->statusText = text(s, "AdTestStatus", "No reward yet", 20, kTopRight, {-30, 28}, {500, 30},
                          platform::TextAlign::Right, false, kAmber);
  int i = 0;
  for (const TestButton& b : kTestButtons) {
    const float x = 30 + static_cast<float>(i / kRows) * 235;
    const float y = 84 + static_cast<float>(i % kRows) * 78;
    button(
        s, b.name, b.label, kBlue, kTopLeft, {x, y}, {220, 62},
        [ref, op = b.op] {
          if (Menu* t = ref.get()) (t->*op)();
        },
        18);
    ++i;
  }
  platform::ObjectHandle panelHandle = layer->handle();
  button(s, "AdTestClose", "DONE", kGo, kBottomRight, {-30, -24}, {180, 58}, [panelHandle] {
    if (GameObject* p = panelHandle.get()) p->setActive(false);
  });
  layer->setActive(false);

  // Opened from the settings sheet, out of the players' usual way.
  if (GameObject* settings = m.scene->find("SettingsSheet")) {
    button(
        *settings, "AdTestOpen", "ADVERT TEST", kCardLight, kBottomLeft, {36, -26}, {200, 52},
        [panelHandle] {
          if (GameObject* p = panelHandle.get()) p->setActive(true);
        },
        17);
  }
}

}  // namespace scenes::menu
