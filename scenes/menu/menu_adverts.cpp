// The menu's advert pieces: the scene's placement (no banner, no rectangle), the quit
// confirmation handed to the back key, the cross-promotion icon of the main menu and the advert
// test panel, opened from the settings sheet's "ADVERT TEST" button.

#include "game/services/ads_call.h"
#include "game/services/ads_managers.h"
#include "game/services/ads_test_menu.h"
#include "game/services/inhouse_manager.h"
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

// The cross-promotion icon's four games, in the order of the links' "otherGames".
struct PromotedGame {
  const char* initials;
  const char* title;
  Color colour;
};
constexpr PromotedGame kPromoted[InhouseManager::kIcons] = {
    {"CT", "Coach Tour", Color::rgba8(232, 92, 62)},
    {"TL", "Tram Line", Color::rgba8(58, 170, 120)},
    {"TX", "Taxi Rush", Color::rgba8(240, 186, 40)},
    {"TH", "Truck Haul", Color::rgba8(120, 96, 220)},
};

// A tile at the top right of the main menu that turns to the next game every 3 s; a press
// opens the store page of the game on show.
void crossPromotionIcon(MenuBuild& m) {
  GameObject* menu = m.scene->findAny("MainMenuPanel");
  if (!menu) return;
  auto* frame = panel(*menu, "InhouseAd", kTopRight, {-24, 104}, {150, 150}, kGlass, 18);
  GameObject& f = frame->gameObject();
  auto* inhouse = f.addComponent<InhouseManager>();
  inhouse->urls.assign(m.ui->links.otherGames.begin(), m.ui->links.otherGames.end());
  inhouse->check = false;
  platform::Ref<InhouseManager> ref = inhouse;
  text(f, "InhouseCaption", "NEW GAME", 14, kTop, {0, 10}, {140, 18}, platform::TextAlign::Center,
       true, kAmber);
  for (const PromotedGame& g : kPromoted) {
    auto* icon = button(f, std::string("InhouseIcon") + g.initials, g.initials, g.colour, kTop,
                        {0, 34}, {96, 76}, m.click([ref](UI_Manager&) {
                          if (InhouseManager* h = ref.get()) h->openAd();
                        }),
                        28);
    text(icon->gameObject(), "InhouseTitle", g.title, 13, kBottom, {0, 30}, {140, 18},
         platform::TextAlign::Center, false, kDim);
    inhouse->adsIcons.push_back(icon->gameObject().handle());
  }
}

}  // namespace

void buildAdverts(MenuBuild& m) {
  // No banner: the top strip, where it comes, is the menu's own bar (the player's name, the
  // sound switch, the coins). A rectangle left from a level goes.
  m.scene->createObject("AdsCall")->addComponent<AdsCall>()->scene = false;
  if (AdsManagers* a = AdsManagers::Instance) {
    if (GameObject* exit = m.scene->findAny("exitPanel")) a->exitPopup = exit->handle();
  }

  crossPromotionIcon(m);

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
  if (GameObject* settings = m.scene->findAny("SettingsSheet")) {
    button(
        *settings, "AdTestOpen", "ADVERT TEST", kCardLight, kBottomLeft, {36, -26}, {200, 52},
        [panelHandle] {
          if (GameObject* p = panelHandle.get()) p->setActive(true);
        },
        17);
  }
}

}  // namespace scenes::menu
