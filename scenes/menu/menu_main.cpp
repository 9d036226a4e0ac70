// The top bar (title, player name, sound, coins) and the main menu over the showroom.
#include "game/menu/bus_showroom.h"
#include "game/menu/bus_upgradation_ui_controller.h"
#include "game/menu/player_profile_script.h"
#include "game/menu/small_widgets.h"
#include "game/menu/sound_switch.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"

namespace scenes::menu {

using namespace kit;
using platform::TextAlign;

namespace {

// Builds the top bar and the main menu, and hands their widgets to the controllers that drive them
// later: UI_Manager, BusShowroom, SoundSwitch and the player profile. The builders dereference
// m.ui, m.soundSwitch and m.showroomControls without a test, so these must be set before the
// calls. Clicks wrapped in m.click receive the UI_Manager, and from there reach the showroom or
// another screen. The table below feeds both the showroom's specification cards and its prices, so
// a bus's text and cost share one index.
struct BusCard {
  const char* title;
  const char* line;
  int price;  // coins; the first bus is owned from the start
};
// Showroom order = bus numbers. Prices fit a career route's pay of a few hundred coins plus
// the 500 a new player starts with; the last bus keeps its price to itself.
constexpr BusCard kBusCards[] = {
    {"City Bus", "4 gears  -  quick away from the stops", 0},
    {"Low-floor Bus", "3 gears  -  the easiest to steer", 3000},
    {"Coach", "long and fast  -  made for the highway", 7500},
};

}  // namespace

void buildTopBar(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  auto* top = platform::makePanel(*m.canvas, "TopPanel", kGlass, 0);
  // The anchors span the parent's width, so a size.x of 0 means exactly that width. The pivot on
  // the top edge makes the 84 units of height extend downwards.
  platform::layoutOf(*top).anchors({0, 0}, {1, 0});
  platform::layoutOf(*top).pivot = {0.5f, 0};
  platform::layoutOf(*top).size = {0, 84};
  top->gameObject().setTag("TopPanel");  // the tutorial overlay finds the bar by its tag
  ui.TopPanel = top->gameObject().handle();
  GameObject& bar = top->gameObject();
  text(bar, "Title", "CITYBUS", 38, kLeft, {32, -8}, {260, 48}, TextAlign::Left, true, kAmber);
  text(bar, "Subtitle", "drive the city", 17, kLeft, {34, 24}, {260, 24}, TextAlign::Left, false,
       kDim);

  // The player's name: a field until a name is stored, then a label; the pencil brings the
  // field back.
  auto* profileObject = m.scene->createObject("PlayerProfile", &bar.transform());
  platform::layoutOf(*profileObject).stretch();
  auto* profile = profileObject->addComponent<PlayerProfileScript>();
  auto* field = platform::makeInputField(bar, "PlayerNameInput", "Your driver name");
  platform::layoutOf(*field).place(kLeft, {300, 0}, {300, 50});
  field->characterLimit = 16;
  field->fontSize = 22;
  platform::Ref<PlayerProfileScript> profileRef = profile;
  // The text passed by the event is ignored: EnterNameDone takes no argument, and the script holds
  // the field itself through playerNameInput, set below.
  field->onEndEdit.addListener([profileRef](const std::string&) {
    if (auto* p = profileRef.get()) p->EnterNameDone();
  });
  auto* label =
      text(bar, "PlayerNameLabel", "", 24, kLeft, {300, 0}, {300, 50}, TextAlign::Left, true);
  // The label has the same position and size as the input field, so the two must not be shown
  // together. The field is the one that starts visible.
  label->gameObject().setActive(false);
  profile->playerNameInput = field;
  profile->playerNameLabel = label;
  button(
      bar, "ProfileButton", "NAME", kCardLight, kLeft, {616, 0}, {96, 44},
      [profileRef] {
        if (auto* p = profileRef.get()) p->Profileclick();
      },
      18);

  // Sound on/off: the button's own face is the icon.
  platform::Ref<SoundSwitch> soundSwitch = m.soundSwitch;
  // The coin panel takes the 20 to 230 units nearest the right edge; an offset of 250 keeps this
  // button clear of it.
  auto* sound = button(bar, "SoundButton", "SOUND ON", kGo, kRight, {-250, 0}, {170, 48},
                       m.click([soundSwitch](UI_Manager&) {
                         if (auto* s = soundSwitch.get()) s->ToggleSound();
                       }),
                       20);
  m.soundSwitch->SoundImage = sound->gameObject().getComponent<platform::Image>();
  // The on look repeats the colour and caption the button was created with; change them together,
  // or the button will start with a face that neither state has.
  m.soundSwitch->SoundOn = {kGo, 0, "SOUND ON"};
  m.soundSwitch->SoundOff = {Color::rgba8(96, 104, 120), 0, "SOUND OFF"};

  // Coins, also shown over the sub-screens.
  auto* coins = panel(*m.canvas, "TopCoinsBar", {1, 0}, {-20, 16}, {210, 52}, kCardLight, 26);
  // The parent is the canvas and not the bar, so hiding TopPanel leaves the coins visible.
  // UI_Manager therefore gets a separate handle for them.
  ui.TopCoinsBar = coins->gameObject().handle();
  image(coins->gameObject(), "CoinIcon", kAmber, kLeft, {10, 0}, {34, 34}, 17);
  text(coins->gameObject(), "CoinMark", "C", 20, kLeft, {10, 0}, {34, 34}, TextAlign::Center, true,
       kDarkText);
  auto* count = text(coins->gameObject(), "MM_Coins", "0", 26, kRight, {-18, 0}, {150, 40},
                     TextAlign::Right, true);
  ui.MM_Coins = count;
}

void buildMainMenu(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  BusShowroom& room = *m.showroomControls;
  GameObject* menu = platform::makeGroup(*m.canvas, "MainMenuPanel");
  ui.MainMenuPanel = menu->handle();

  auto* column = panel(*menu, "MenuColumn", kTopLeft, {40, 108}, {400, 530});
  // The rest position must equal the panel's own position. The clip moves from {40, 132} to {40,
  // 108}, and another value here would leave the column displaced once it has played.
  openClip(column->gameObject(), {40, 108});
  GameObject& col = column->gameObject();
  text(col, "Welcome", "Ready to drive?", 32, kTop, {0, 28}, {340, 44}, TextAlign::Left, true);
  text(col, "WelcomeLine", "Pick a bus, then choose where to go.", 18, kTop, {0, 70}, {340, 28},
       TextAlign::Left, false, kDim);
  auto* play = button(col, "PlayButton", "PLAY", kGo, kTop, {0, 122}, {340, 92},
                      m.click([](UI_Manager& u) { u.Initialize(5); }), 38);
  room.G_Play_btn = play;
  button(col, "GarageButton", "GARAGE", kBlue, kTop, {0, 232}, {340, 66},
         m.click([](UI_Manager& u) {
           u.GarageBtnClick();
           u.Initialize(6);
           // Instance is a static pointer that may be null, so the speed refresh is skipped when
           // there is no controller. It comes after Initialize(6).
           if (auto* g = BusUpgradationUIController::Instance) g->CurrentEngineSpeed();
         }));
  button(col, "SettingsButton", "SETTINGS", kCardLight, kTop, {0, 314}, {340, 66},
         m.click([](UI_Manager& u) { u.Initialize(7); }));
  button(col, "RateButton", "RATE", kCard, kTopLeft, {30, 404}, {106, 50},
         m.click([](UI_Manager& u) { u.RateUs(); }), 19);
  // Created without a click handler, because NativeShare is added to this button's own object and
  // so can't exist yet. The listener follows once the component is set up.
  auto* share = button(col, "ShareButton", "SHARE", kCard, kTop, {0, 404}, {106, 50}, {}, 19);
  button(col, "MoreButton", "MORE", kCard, kTopRight, {-30, 404}, {106, 50},
         m.click([](UI_Manager& u) { u.More(); }), 19);
  button(col, "PrivacyButton", "Privacy", Color(0, 0, 0, 0), kBottomLeft, {20, -18}, {120, 40},
         m.click([](UI_Manager& u) { menu_links::open(u.links.privacyPolicy); }), 17);
  button(col, "ExitButton", "QUIT", kDanger, kBottomRight, {-24, -18}, {120, 46},
         m.click([](UI_Manager& u) { u.ExitPanelShow(); }), 19);

  // Share: the text goes to the clipboard on the desktop, with a short note that it did.
  auto* nativeShare = share->gameObject().addComponent<NativeShare>();
  nativeShare->subject = "citybus";
  // Read while the menu is being built, so ui.links must be filled before this call. The Privacy
  // button differs: it reads its link at the moment of the click.
  nativeShare->ShareMessage = ui.links.shareText;
  auto* note = panel(*menu, "CopiedNote", kBottom, {0, -150}, {340, 50}, kAmber, 25);
  text(note->gameObject(), "CopiedText", "Copied - paste it anywhere", 20, kCentre, {0, 0},
       {320, 40}, TextAlign::Center, true, kDarkText);
  note->gameObject().setActive(false);
  nativeShare->copiedNote = note->gameObject().handle();
  platform::Ref<NativeShare> shareRef = nativeShare;
  share->onClick.addListener(m.click([shareRef](UI_Manager&) {
    if (auto* s = shareRef.get()) s->Share();
  }));

  // The showroom strip under the turning bus.
  GameObject* controls = platform::makeGroup(*menu, "ShowroomControls");
  auto* strip = panel(*controls, "BusStrip", kBottomRight, {-40, -34}, {720, 112});
  GameObject& s = strip->gameObject();
  // The showroom keeps both arrow buttons, but their clicks find it through u.Showroom. Until that
  // reference is set, a click does nothing.
  room.G_Previous =
      button(s, "G_Previous", "<", kCardLight, kLeft, {18, 0}, {76, 76}, m.click([](UI_Manager& u) {
        if (auto* r = u.Showroom.get()) r->PreviousCar();
      }),
             36);
  room.G_Next =
      button(s, "G_Next", ">", kCardLight, kRight, {-18, 0}, {76, 76}, m.click([](UI_Manager& u) {
        if (auto* r = u.Showroom.get()) r->NextCar();
      }),
             36);
  for (int i = 0; i < static_cast<int>(std::size(kBusCards)); ++i) {
    GameObject* card = m.scene->createObject("Spec" + std::to_string(i), &s.transform());
    // The cards lie on top of each other, so one at a time may be active; the first starts shown.
    // They end at x 442, just before the price and unlock column, which begins at 720 - 112 - 160
    // = 448.
    platform::layoutOf(*card).place(kLeft, {112, 0}, {330, 90});
    text(*card, "BusName", kBusCards[i].title, 30, kTopLeft, {0, 10}, {330, 40}, TextAlign::Left,
         true);
    text(*card, "BusLine", kBusCards[i].line, 17, kTopLeft, {0, 52}, {330, 26}, TextAlign::Left,
         false, kDim);
    card->setActive(i == 0);
    room.specificationCards.push_back(card->handle());
    // A card is made even when the scene has no bus for it. With two buses there are three cards
    // but two entries in Buses, so an index valid for the cards may be out of range for Buses.
    if (i < static_cast<int>(m.showroom.buses.size())) {
      room.Buses.push_back({m.showroom.buses[i]->handle(), kBusCards[i].price});
    }
  }
  auto* price = panel(s, "BusPricePanel", kRight, {-112, -24}, {160, 40}, kAmber, 20);
  room.BusPricePanel = price->gameObject().handle();
  image(price->gameObject(), "PriceCoin", kDarkText.withAlpha(0.25f), kLeft, {8, 0}, {26, 26}, 13);
  room.G_CarPriceText = text(price->gameObject(), "G_CarPriceText", "", 22, kRight, {-14, 0},
                             {110, 34}, TextAlign::Right, true, kDarkText);
  room.G_UnlockBtn = button(s, "G_UnlockBtn", "UNLOCK", kGo, kRight, {-112, 26}, {160, 44},
                            m.click([](UI_Manager& u) {
                              if (auto* r = u.Showroom.get()) r->UnlockCar();
                            }),
                            20);

  // More games from the same garage.
  auto* more = panel(*menu, "OtherGames", kBottomLeft, {40, -34}, {400, 112});
  text(more->gameObject(), "OtherGamesTitle", "More games", 18, kTopLeft, {20, 10}, {200, 24},
       TextAlign::Left, true, kDim);
  const char* initials[4] = {"CT", "TL", "TX", "TH"};
  const Color tiles[4] = {Color::rgba8(232, 92, 62), Color::rgba8(58, 170, 120),
                          Color::rgba8(240, 186, 40), Color::rgba8(120, 96, 220)};
  for (int i = 0; i < 4; ++i) {
    // The tiles start at x 20, 114, 208 and 302, and the last ends at 382 inside the 400-wide
    // panel.
    auto* b = button(more->gameObject(), "OtherGame" + std::to_string(i + 1), initials[i], tiles[i],
                     kTopLeft, {20 + i * 94.0f, 40}, {80, 58}, {}, 22);
    // i is captured by value because the click runs long after the loop has ended. The default
    // branch serves the last tile, i = 3.
    b->onClick.addListener(m.click([i](UI_Manager& u) {
      switch (i) {
        case 0:
          u.CrossPromotion1();
          break;
        case 1:
          u.CrossPromotion2();
          break;
        case 2:
          u.CrossPromotion3();
          break;
        default:
          u.CrossPromotion4();
          break;
      }
    }));
  }

  // First-time hints.
  auto* hintPlay = panel(*menu, "HintPlay", kTopLeft, {456, 256}, {290, 64}, kAmber, 18);
  // The hint begins at x 456, 16 units right of the column's edge at 440, and lies within the
  // height of PLAY, so its "<" points at that button.
  text(hintPlay->gameObject(), "HintPlayText", "< Tap PLAY to pick a mode", 20, kCentre, {0, 0},
       {270, 50}, TextAlign::Center, true, kDarkText);
  auto* hintBus = panel(*menu, "HintBus", kBottomRight, {-250, -160}, {300, 56}, kAmber, 18);
  text(hintBus->gameObject(), "HintBusText", "Browse the buses with < >", 20, kCentre, {0, 0},
       {280, 44}, TextAlign::Center, true, kDarkText);
  // The assignment replaces whatever list was there, with the PLAY hint first and the bus hint
  // second.
  ui.MainMenuTutUIs = {hintPlay->gameObject().handle(), hintBus->gameObject().handle()};
}

}  // namespace scenes::menu
