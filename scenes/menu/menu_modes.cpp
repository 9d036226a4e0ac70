// Mode selection, the free-drive choices, the career level list, the route screen and the
// parking level grid.
#include <array>

#include "game/menu/animation_completed.h"
#include "game/menu/career_level_list.h"
#include "game/menu/coin_unlocks.h"
#include "game/menu/level_manager.h"
#include "game/menu/mode_selection.h"
#include "game/menu/route_manager.h"
#include "game/menu/small_widgets.h"
#include "game/modes/endless_distance.h"
#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"

namespace scenes::menu {

using namespace kit;
using platform::TextAlign;

namespace {

// A lock veil's buy button: the coin unlock of item, while the menu exists.
std::function<void(UI_Manager&)> buyWithCoins(const MenuBuild& m, const char* item) {
  // The Ref is taken now, so m.coinUnlocks must be set before the screens are built. item is kept
  // as a bare pointer and must outlive the button; the callers here pass string literals.
  platform::Ref<CoinUnlocks> unlocks = m.coinUnlocks;
  return [unlocks, item](UI_Manager&) {
    if (auto* u = unlocks.get()) u->PurchasesWithCoins(item);
  };
}

// The endless highway's best run as the menu tells it: "<lead> 12.34 km".
std::string endlessLine(const std::string& lead) {
  // The stored distance is read while a screen is being built, so the finished line is a snapshot
  // and nothing here updates it after a later run.
  const int best = getPref(pref::kEndlessBestDistance);
  return lead + " " + EndlessDistance::kilometresText(static_cast<float>(best));
}

constexpr float kSlide = 1280;         // reference units a screen slides by
constexpr float kSlideTime_s = 0.32f;  // a full slide

// Makes a clip that moves sideways from one x to another while the opacity goes from a0 to a1,
// both over kSlideTime_s. For example, from 1280 to 0 with 0 and 1 enters from the right while
// fading in. Event times are in seconds from the clip's start, so an event meant for the end must
// use kSlideTime_s too.
platform::Clip slide(const std::string& name, float from, float to, float a0, float a1,
                     std::vector<platform::ClipEventKey> events = {}) {
  platform::Clip c;
  c.name = name;
  c.ease = platform::Ease::InOut;
  c.move = {{0, {from, 0}}, {kSlideTime_s, {to, 0}}};
  c.fade = {{0, a0}, {kSlideTime_s, a1}};
  c.events = std::move(events);
  return c;
}

// The panel's clip events go to its relay, which calls back into the menu.
platform::ClipAnimation* animated(GameObject& panel) {
  auto* anim = panel.addComponent<platform::ClipAnimation>();
  // Keeps the panel's movement independent of the game's time scale, so a slowed or stopped game
  // clock doesn't hold up a screen change.
  anim->unscaledTime = true;
  auto* relay = panel.addComponent<AnimationCompleted>();
  platform::Ref<AnimationCompleted> ref = relay;
  // The clip's name is dropped and just the event string goes on. Two clips that send the same
  // event can't be told apart by the relay, and the strings in the clips must match what
  // handleClipEvent expects.
  anim->onClipEvent.addListener([ref](const std::string&, const std::string& event) {
    if (auto* r = ref.get()) r->handleClipEvent(event);
  });
  return anim;
}

// A full-screen layer with a centred sheet and its title; returns the sheet.
GameObject& screen(GameObject& layer, const std::string& title, Vec2 size) {
  // The backdrop is created before the sheet so that the sheet is drawn over it.
  cover(layer, "Backdrop", Color::rgba8(6, 10, 18, 120));
  auto* sheet = panel(layer, "Sheet", kCentre, {0, 30}, size);
  text(sheet->gameObject(), "Heading", title, 34, kTop, {0, 22}, {size.x - 240, 48},
       TextAlign::Center, true);
  return sheet->gameObject();
}

// Pairs a mode's button with the two frames that show whether it is selected. The builder adds the
// click to button and passes looks to the selector.
struct Card {
  platform::Button* button;
  SelectionsOption looks;
};

// Builds the look of one mode card, x units from the layer's top centre. It attaches no click, so
// the caller must add one.
Card modeCard(MenuBuild& m, GameObject& parent, const std::string& name, const std::string& title,
              const std::string& line, Color accent, float x) {
  Card c;
  c.button = button(parent, name, "", kCard, kTop, {x, 250}, {210, 330});
  GameObject& g = c.button->gameObject();
  // Replaces the radius the kit's button chose with 20, the one used by the two frames below and
  // by lockVeil, so that the outlines and the veil follow the card's corners.
  if (auto* img = g.getComponent<platform::Image>()) img->cornerRadius = 20;
  image(g, "Badge", accent, kTop, {0, 26}, {150, 120}, 18);
  // Takes the first byte of the title, which is a whole letter as long as the title starts with an
  // ASCII character.
  text(g, "BadgeLetter", title.substr(0, 1), 64, kTop, {0, 36}, {150, 100}, TextAlign::Center, true,
       Color(1, 1, 1, 0.92f));
  text(g, "CardTitle", title, 26, kTop, {0, 170}, {190, 36}, TextAlign::Center, true);
  auto* desc =
      text(g, "CardLine", line, 17, kTop, {0, 212}, {180, 80}, TextAlign::Top, false, kDim);
  desc->wrap = true;
  // Both frames have a transparent fill and differ in their outline. The kit's image turns
  // raycastTarget off, so although they cover the whole card they don't take its clicks.
  auto* plain = image(g, "CardPlain", Color(0, 0, 0, 0), kCentre, {0, 0}, {210, 330}, 20);
  plain->outlineColor = Color(1, 1, 1, 0.12f);
  plain->outlineThickness = 2;
  auto* selected = image(g, "CardSelected", Color(0, 0, 0, 0), kCentre, {0, 0}, {210, 330}, 20);
  selected->outlineColor = kAmber;
  selected->outlineThickness = 4;
  // The selected frame goes first and the plain one second; swapping them would mark the cards
  // that aren't chosen.
  c.looks = {selected->gameObject().handle(), plain->gameObject().handle()};
  (void)m;
  return c;
}

// Groups digits in threes for reading: 30500 gives "30 500" and 1234567 gives "1 234 567". Working
// from the right keeps the remaining insert positions valid. n should not be negative, as a minus
// sign would be counted like a digit; lockVeil calls this for prices above zero.
std::string coins(int n) {
  std::string s = std::to_string(n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(i, " ");
  return s;
}

// Level-style grid position of entry i (0-based) in a grid of `columns`.
Vec2 cell(int i, int columns, Vec2 origin, Vec2 pitch) {
  // The remainder gives the column and the quotient the row. With 5 columns, origin {-340, 96} and
  // pitch {170, 124}, entry 7 is in column 2, row 1, at {0, 220}.
  return {origin.x + (i % columns) * pitch.x, origin.y + (i / columns) * pitch.y};
}

// A numbered tile whose own image is a frame that its screen tints (white, or the overlay
// colour for the current entry), with the card face and number inside the frame.
platform::Button* tile(GameObject& parent, const std::string& name, const std::string& label,
                       Vec2 at, Vec2 size, float fontSize) {
  // Assembled by hand because the root image has to stay a plain frame that can be tinted. The
  // kit's button would put the card colour on that image.
  GameObject* o = parent.scene().createObject(name, &parent.transform());
  platform::layoutOf(*o).place(kTop, at, size);
  o->addComponent<platform::Image>(Color(1, 1, 1), platform::theme::kButtonRadius);
  auto* b = o->addComponent<platform::Button>();
  auto* face = platform::makeImage(*o, "Face", kCard);
  // The inset of 3 on each side leaves the root visible as a thin frame; the face's radius is
  // smaller by the same 3 so that the frame keeps an even width around the corners.
  platform::layoutOf(*face).stretch(3, 3, 3, 3);
  face->cornerRadius = platform::theme::kButtonRadius - 3;
  // Lets the click through to the root object, which carries the Button.
  face->raycastTarget = false;
  text(*o, "Number", label, fontSize, kCentre, {0, 0}, size, TextAlign::Center, true);
  return b;
}

}  // namespace

// Covers a control with a lock and returns the veil, still active; the caller decides whether it
// shows. parent must also be the parent of over, because the layout values are copied as they are
// and mean something else under another parent. They are copied once, so moving the control later
// leaves the veil behind. Call it after the control is created, so that the veil lies on top.
GameObject* lockVeil(MenuBuild& m, GameObject& parent, const std::string& name,
                     platform::RectTransform& over, int price, const std::string& buyName,
                     std::function<void(UI_Manager&)> buy) {
  // Made with makeImage because the kit's image switches raycastTarget off. The veil has to catch
  // the clicks that would otherwise reach the locked control.
  auto* veil = platform::makeImage(parent, name, kLock);
  auto& rt = platform::layoutOf(*veil);
  rt.anchorMin = over.anchorMin;
  rt.anchorMax = over.anchorMax;
  rt.pivot = over.pivot;
  rt.anchoredPosition = over.anchoredPosition;
  rt.size = over.size;
  veil->cornerRadius = 20;
  GameObject& v = veil->gameObject();
  // Padlock (body and shackle) over a caption; a buy button below on priced locks.
  const float padY = price > 0 ? -40.0f : -12.0f;
  // With a price, the padlock, shackle and caption are centred at -40, -58 and -2, which leaves
  // the bottom free for the button. Without one they move down to -12, -30 and 26.
  image(v, "Padlock", kAmber, kCentre, {0, padY}, {34, 26}, 6);
  auto* shackle = image(v, "Shackle", Color(0, 0, 0, 0), kCentre, {0, padY - 18}, {24, 24}, 12);
  shackle->outlineColor = kAmber;
  shackle->outlineThickness = 4;
  // On a veil without a price this is the last child created. buildParkingLevels relies on that to
  // find the caption and hide it, so add nothing after it.
  text(v, "LockLabel", "LOCKED", price > 0 ? 18.0f : 16.0f, kCentre, {0, padY + 38}, {180, 26},
       TextAlign::Center, true, kDim);
  // At price 0, buyName and buy are not used, which is why the level screens pass an empty name
  // and an empty function.
  if (price > 0) {
    button(v, buyName, coins(price), kGo, kBottom, {0, -18}, {170, 48}, m.click(std::move(buy)),
           21);
  }
  return &v;
}

// Needs m.coinUnlocks to be set, and must run after buildRouteScreen and buildParkingLevels. Those
// two store routePanel and parkingPanel, and the click handlers below copy the handles while this
// function runs, so handles stored later would not reach them.
void buildModeSelection(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  auto& prefs = platform::Preferences::instance();
  GameObject* layer = platform::makeGroup(*m.canvas, "ModeSelectionPanel");
  ui.ModeSelectionPanel = layer->handle();
  cover(*layer, "Backdrop", Color::rgba8(6, 10, 18, 150));
  text(*layer, "Heading", "Where to today?", 42, kTop, {0, 150}, {700, 60}, TextAlign::Center,
       true);
  text(*layer, "HeadingLine", "Choose a mode. Locked ones open with coins.", 20, kTop, {0, 204},
       {700, 30}, TextAlign::Center, false, kDim);
  auto* selector = layer->addComponent<UISelectedController>();
  platform::Ref<UISelectedController> sel = selector;
  auto pick = [sel](int i) {
    if (auto* s = sel.get()) s->SetSelectedBtns(i);
  };

  Card career = modeCard(m, *layer, "CareerMode", "Career", "15 routes of stops, fares and a clock",
                         kBlue, -460);
  Card routes = modeCard(m, *layer, "RoutesMode", "Routes", "Pick any open route, day or night",
                         Color::rgba8(46, 160, 170), -230);
  Card free =
      modeCard(m, *layer, "FreeDriveMode", "Free drive", "No stops, no clock: just drive", kGo, 0);
  Card longRoute = modeCard(m, *layer, "LongRouteMode", "Endless", endlessLine("Best"),
                            Color::rgba8(150, 96, 220), 230);
  Card parking = modeCard(m, *layer, "ParkingMode", "Parking", "30 bays to back into",
                          Color::rgba8(232, 110, 60), 460);
  // This order defines the selection index: career 0, routes 1, free drive 2, endless 3, parking
  // 4. The numbers given to pick in the handlers below must follow it.
  for (const Card* c : {&career, &routes, &free, &longRoute, &parking}) {
    selector->Btns.push_back(c->looks);
  }
  career.button->onClick.addListener(m.click([pick](UI_Manager& u) {
    pick(0);
    u.Initialize(2);
  }));
  // The route panel is switched here directly, without an Initialize call. Playanim comes after
  // the panel is shown, and is skipped if the panel or its RouteManager is gone.
  routes.button->onClick.addListener(m.click([pick, panel = m.routePanel](UI_Manager& u) {
    pick(1);
    setShown(u.ModeSelectionPanel, false);
    setShown(panel, true);
    if (auto* p = panel.get()) {
      if (auto* r = p->getComponent<VelstraPkg::RouteManager>()) r->Playanim();
    }
  }));
  free.button->onClick.addListener(m.click([pick](UI_Manager& u) {
    pick(2);
    u.Initialize(1);
    setShown(u.EnvironmentSelectionPanel, true);
  }));
  // Endless has no further screen to choose from: the click goes on to load the highway straight
  // away.
  longRoute.button->onClick.addListener(m.click([pick](UI_Manager& u) {
    pick(3);
    u.Initialize(0);
    u.LoadHighway(0);
  }));
  parking.button->onClick.addListener(m.click([pick, panel = m.parkingPanel](UI_Manager& u) {
    pick(4);
    setShown(u.ModeSelectionPanel, false);
    setShown(panel, true);
  }));

  auto* highwayLock = lockVeil(m, *layer, "LongRouteLock", platform::layoutOf(*longRoute.button),
                               30500, "BuyLongRoute", buyWithCoins(m, "LongRouteMode"));
  auto* freeLock = lockVeil(m, *layer, "FreeModeLock", platform::layoutOf(*free.button), 50000,
                            "BuyFreeMode", buyWithCoins(m, "FreeMode"));
  // Slots 0 and 1 belong to this screen, and buildEnvironmentSelection fills 2 and 3. The slot
  // ties a veil to its purchase, so keep the numbers fixed.
  m.coinUnlocks->AllPanel_Locks[0] = highwayLock->handle();
  m.coinUnlocks->AllPanel_Locks[1] = freeLock->handle();
  // The locks start as the player left them; purchases refresh them from then on.
  highwayLock->setActive(getPref(prefs, pref::kHighWayMode) != 1);
  // A stored 1 means unlocked; with another value the veil stays up.
  freeLock->setActive(getPref(prefs, pref::kFreeMode) != 1);

  button(*layer, "ModeBack", "BACK", kCardLight, kTopLeft, {40, 112}, {130, 52},
         m.click([](UI_Manager& u) {
           // InitializeBack comes before the clip starts, because the clip ends with
           // BackCallMethod, which calls back into the menu.
           u.InitializeBack("ModeSelection");
           playPanelClip(u.ModeSelectionPanel, "CloseModeSelection");
         }),
         20);

  auto* anim = animated(*layer);
  // Clips are found by name, so a renamed clip must also be renamed where playPanelClip asks for
  // it, here and on the route and parking screens. The shuffle sound is started at time 0 and
  // stopped when the slide ends.
  anim->addClip(slide("ModeOpen", kSlide, 0, 0, 1,
                      {{0, "PlayModeopenSound"},
                       {0, "PlayShuffleCard"},
                       {kSlideTime_s, "StopShuffleCard"},
                       {kSlideTime_s, "PlayBlockClickSound"}}));
  anim->addClip(
      slide("ForwardFromModeSelection", 0, -kSlide, 1, 0, {{kSlideTime_s, "CallMethod"}}));
  // Used on the way back from the route and parking screens: the panel returns from the left, the
  // side on which the forward clip leaves.
  anim->addClip(slide("openFromLeftModeSelection", -kSlide, 0, 0, 1,
                      {{kSlideTime_s, "PlayBlockClickSound"}}));
  anim->addClip(slide("CloseModeSelection", 0, kSlide, 1, 0, {{kSlideTime_s, "BackCallMethod"}}));
  layer->setActive(false);
}

void buildEnvironmentSelection(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  auto& prefs = platform::Preferences::instance();
  GameObject* layer = platform::makeGroup(*m.canvas, "EnvirnomentSelectionPanel");
  ui.EnvironmentSelectionPanel = layer->handle();
  GameObject& sheet = screen(*layer, "Free drive", {1000, 440});
  // Has to be a named local, because choices keeps its c_str() pointer. A temporary string would
  // be destroyed before the loop reads it.
  const std::string highwayLine = endlessLine("Endless road, best");
  struct Choice {
    const char* name;
    const char* title;
    const char* line;
    Color colour;
  };
  const Choice choices[] = {
      {"DayDrive", "Day", "The city in the sun", Color::rgba8(240, 176, 40)},
      {"HighwayDrive", "Highway", highwayLine.c_str(), Color::rgba8(150, 96, 220)},
      {"NightDrive", "Night", "Street lights and neon", Color::rgba8(40, 60, 140)},
      {"SnowDrive", "Snow", "Careful on the brakes", Color::rgba8(150, 200, 235)},
  };
  // Same order as choices: day 0, highway 1, night 2, snow 3. The handlers and locks below pick
  // buttons by these numbers, so reordering the table means changing them too.
  platform::Button* buttons[4];
  for (int i = 0; i < 4; ++i) {
    const Choice& c = choices[i];
    // Gives x centres of -345, -115, 115 and 345, so the four cards of 210 lie evenly about the
    // middle with 20 between them.
    auto* b = button(sheet, c.name, "", kCard, kTop, {-345 + i * 230.0f, 96}, {210, 300});
    if (auto* img = b->gameObject().getComponent<platform::Image>()) img->cornerRadius = 20;
    image(b->gameObject(), "Sky", c.colour, kTop, {0, 20}, {170, 130}, 16);
    text(b->gameObject(), "ChoiceTitle", c.title, 28, kTop, {0, 168}, {190, 40}, TextAlign::Center,
         true);
    text(b->gameObject(), "ChoiceLine", c.line, 17, kTop, {0, 212}, {190, 50}, TextAlign::Top,
         false, kDim)
        ->wrap = true;
    buttons[i] = b;
  }
  // Day, night and snow are free drive in the chosen weather (the level mode is set here too:
  // a card that kept the last mode would open the career route last played).
  auto weatherDrive = [](int weather) {
    // The weather number is fixed when the handler is made, and SelectWeather runs before
    // FreeModeClick so that the drive starts with the weather already chosen.
    return [weather](UI_Manager& u) {
      u.SelectWeather(weather);
      u.FreeModeClick();
    };
  };
  buttons[0]->onClick.addListener(m.click(weatherDrive(0)));
  buttons[1]->onClick.addListener(m.click([](UI_Manager& u) { u.LoadHighway(0); }));
  // Weather numbers are not button numbers: night is button 2 but weather 1, and snow is button 3
  // but weather 2, since the highway card takes a place in the row.
  buttons[2]->onClick.addListener(m.click(weatherDrive(1)));
  buttons[3]->onClick.addListener(m.click(weatherDrive(2)));
  auto* night = lockVeil(m, sheet, "NightLock", platform::layoutOf(*buttons[2]), 30500, "BuyNight",
                         buyWithCoins(m, "Night"));
  auto* snow = lockVeil(m, sheet, "SnowLock", platform::layoutOf(*buttons[3]), 65000, "BuySnow",
                        buyWithCoins(m, "Snow"));
  m.coinUnlocks->AllPanel_Locks[2] = night->handle();
  m.coinUnlocks->AllPanel_Locks[3] = snow->handle();
  night->setActive(getPref(prefs, pref::kNightWeather) != 1);
  snow->setActive(getPref(prefs, pref::kSnowWeather) != 1);
  button(sheet, "EnvBack", "BACK", kCardLight, kTopLeft, {24, 22}, {120, 48},
         m.click([](UI_Manager& u) { u.InitializeBack("FreeChallenge"); }), 20);

  auto* anim = animated(*layer);
  platform::Clip open;
  open.name = "EnvOpen";
  open.ease = platform::Ease::Out;
  // y runs down, so the layer starts 40 units low and rises into place. The closing clip reverses
  // this.
  open.move = {{0, {0, 40}}, {0.25f, {0, 0}}};
  open.fade = {{0, 0}, {0.25f, 1}};
  anim->addClip(open);
  platform::Clip close;
  close.name = "FreeChallengeClose";
  close.ease = platform::Ease::InOut;
  close.move = {{0, {0, 0}}, {0.25f, {0, 40}}};
  close.fade = {{0, 1}, {0.25f, 0}};
  // Timed to the end of the 0.25 s fade, so the menu is called back when the layer has
  // disappeared. If the clip's length changes, this must change with it.
  close.events = {{0.25f, "BackCallMethod"}};
  anim->addClip(close);
  // Opening needs no explicit call: the clip plays each time the layer becomes active.
  anim->playOnEnable = "EnvOpen";
  layer->setActive(false);
}

void buildLevelSelection(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  GameObject* layer = platform::makeGroup(*m.canvas, "LevelSelectionPanel");
  ui.LevelSelectionPanel = layer->handle();
  GameObject& sheet = screen(*layer, "Career", {940, 560});
  auto* list = layer->addComponent<LevelSelection>();
  // Shared through m for other builders. This function itself needs m.careerLevels to be set
  // already, as it adds the locks to it.
  m.levelSelection = list;
  platform::Ref<LevelSelection> listRef = list;
  for (int i = 0; i < UI_Manager::kCareerLevels; ++i) {
    // Levels count from 1 while the icon and lock lists count from 0, so level 7 has its icon and
    // lock at index 6. Each pass adds one of both, which keeps the lists in step.
    int level = i + 1;
    Vec2 at = cell(i, 5, {-340, 96}, {170, 124});
    auto* b = button(sheet, "Level" + std::to_string(level), "", kCard, kTop, at, {150, 108});
    auto* icon =
        image(b->gameObject(), "Icon", LevelSelection::kIconBlue, kTop, {0, 12}, {56, 56}, 28);
    text(icon->gameObject(), "Number", std::to_string(level), 26, kCentre, {0, 0}, {56, 56},
         TextAlign::Center, true);
    text(b->gameObject(), "LevelName", "Route " + std::to_string(level), 17, kBottom, {0, -8},
         {140, 26}, TextAlign::Center, false, kDim);
    list->blueIcon.push_back(icon);
    b->onClick.addListener(m.click([level, listRef](UI_Manager& u) {
      // The level number is loaded before LevelClick, which gets no argument and so can't tell by
      // itself which tile was pressed. Starting the drive is left to the DRIVE button.
      CareerLevelList::LoadLevelNo(level);
      if (auto* l = listRef.get()) l->LevelClick();
      u.levelButtonClickSound();
    }));
    auto* lock =
        lockVeil(m, sheet, "LevelLock" + std::to_string(level), platform::layoutOf(*b), 0, "", {});
    // The veils are left active here; careerLevels receives their handles, with which it can open
    // them.
    m.careerLevels->LevelDay_Locks.push_back(lock->handle());
  }
  button(
      sheet, "LevelPlay", "DRIVE", kGo, kBottomRight, {-28, -24}, {220, 64},
      [listRef] {
        if (auto* l = listRef.get()) l->NextBtnClick();
      },
      28);
  text(sheet, "LevelHint", "Finish a route to open the next one.", 18, kBottomLeft, {32, -40},
       {500, 30}, TextAlign::Left, false, kDim);
  button(sheet, "LevelBack", "BACK", kCardLight, kTopLeft, {24, 22}, {120, 48},
         m.click([](UI_Manager& u) { u.InitializeBack("LevelSelection"); }), 20);
  layer->setActive(false);
}

void buildRouteScreen(MenuBuild& m) {
  GameObject* layer = platform::makeGroup(*m.canvas, "RoutePanel");
  // Stored at the start, because the handlers further down copy m.routePanel while this function
  // runs.
  m.routePanel = layer->handle();
  GameObject& sheet = screen(*layer, "City routes", {980, 590});
  auto* routes = layer->addComponent<VelstraPkg::RouteManager>();
  platform::Ref<VelstraPkg::RouteManager> ref = routes;
  // Must equal the number of tiles and locks made by the loop below, which has its own 15.
  routes->totalRoutes = 15;
  for (int i = 0; i < 15; ++i) {
    int route = i + 1;
    Vec2 at = cell(i, 5, {-340, 92}, {170, 100});
    auto* b =
        tile(sheet, "Route" + std::to_string(route), std::to_string(route), at, {150, 84}, 30);
    // Routes are passed on counting from 1, although the tile for route 1 is at index 0 in buttons
    // and Locks.
    b->onClick.addListener(m.click([route, ref](UI_Manager&) {
      if (auto* r = ref.get()) r->OnRouteSelect(route);
    }));
    routes->buttons.push_back(b);
    auto* lock =
        lockVeil(m, sheet, "RouteLock" + std::to_string(route), platform::layoutOf(*b), 0, "", {});
    routes->Locks.push_back(lock->handle());
  }
  // The share of open routes, easing in, and a count-up of them.
  auto* bar = platform::makeSlider(sheet, "RouteProgress", 0, 1, 0);
  platform::layoutOf(*bar).place(kBottomLeft, {32, -92}, {420, 18});
  bar->showHandle = false;
  // The bar is a display, so it has no handle and ignores dragging. RouteManager and SliderMethods
  // both refer to this one slider.
  bar->interactable = false;
  routes->progressslider = bar;
  auto* easing = layer->addComponent<SliderMethods>();
  easing->progressslider = bar;
  auto* count = text(sheet, "RoutesOpenCount", "0", 34, kBottomLeft, {32, -26}, {90, 50},
                     TextAlign::Left, true, kAmber);
  auto* counter = count->gameObject().addComponent<ValueChange>();
  counter->number = count;
  // The count runs towards kAllRoutes, not the 15 used for the tiles above.
  counter->totalScore = static_cast<float>(UI_Manager::kAllRoutes);
  counter->duration = 30;
  text(sheet, "RoutesOpenLabel", "routes open", 20, kBottomLeft, {96, -34}, {200, 34},
       TextAlign::Left, false, kDim);
  button(sheet, "QuickStart", "NIGHT RUN", Color::rgba8(60, 76, 170), kBottomRight, {-272, -24},
         {220, 64}, m.click([ref](UI_Manager&) {
           if (auto* r = ref.get()) r->QuickStart();
         }),
         24);

  // The career entry: its first child is the lock caption, emptied once it opens.
  GameObject* entry = m.scene->createObject("CareerEntry", &sheet.transform());
  // Lies exactly where the level screen has its DRIVE button, and NIGHT RUN's offset of -272
  // leaves a gap of 14 to its left edge at 28 + 230 = 258.
  platform::layoutOf(*entry).place(kBottomRight, {-28, -24}, {230, 64});
  auto* face = entry->addComponent<platform::Image>(kBlue, platform::theme::kButtonRadius);
  (void)face;
  auto* career = entry->addComponent<platform::Button>();
  // Starts disabled; RouteManager receives the button through careerMode and can enable it.
  career->interactable = false;
  // Must be created before the title, since the caption is looked up as the first child. The other
  // way round, the title would be emptied.
  text(*entry, "LockCaption", "10+ parking bays", 15, kBottom, {0, -4}, {220, 20},
       TextAlign::Center, false, kDim);
  text(*entry, "Title", "CAREER", 24, kTop, {0, 8}, {220, 32}, TextAlign::Center, true);
  // Shows the mode panel again before Initialize(2), the same call the Career card makes, so the
  // change to the level list starts from the same panel.
  career->onClick.addListener(m.click([panel = m.routePanel](UI_Manager& u) {
    setShown(panel, false);
    setShown(u.ModeSelectionPanel, true);
    u.Initialize(2);
  }));
  routes->careerMode = career;

  button(sheet, "RouteBack", "BACK", kCardLight, kTopLeft, {24, 22}, {120, 48},
         m.click([panel = m.routePanel](UI_Manager& u) {
           // Panels are swapped by hand here, and the mode panel is shown before its return clip
           // is started on it.
           setShown(panel, false);
           setShown(u.ModeSelectionPanel, true);
           playPanelClip(u.ModeSelectionPanel, "openFromLeftModeSelection");
         }),
         20);
  layer->setActive(false);
}

void buildParkingLevels(MenuBuild& m) {
  GameObject* layer = platform::makeGroup(*m.canvas, "ParkingPanel");
  // Set before the BACK handler copies it, and before buildModeSelection copies it for the Parking
  // card.
  m.parkingPanel = layer->handle();
  GameObject& sheet = screen(*layer, "Parking", {1000, 560});
  auto* grid = layer->addComponent<LevelManager>();
  platform::Ref<LevelManager> ref = grid;
  for (int i = 0; i < LevelManager::kLevels; ++i) {
    Vec2 at = cell(i, 10, {-405, 100}, {90, 100});
    auto* b =
        tile(sheet, "Parking" + std::to_string(i + 1), std::to_string(i + 1), at, {80, 84}, 26);
    // Passes the index counting from 0, unlike the route tiles: the tile labelled 1 selects level
    // 0. The same index finds its entry in buttons and Locks.
    b->onClick.addListener(m.click([i, ref](UI_Manager& u) {
      u.levelButtonClickSound();
      if (auto* g = ref.get()) g->OnLevelSelect(i);
    }));
    grid->buttons.push_back(b);
    auto* lock = lockVeil(m, sheet, "ParkingLock" + std::to_string(i + 1), platform::layoutOf(*b),
                          0, "", {});
    // No caption room on a small bay: the padlock says it.
    if (auto* caption = lock->transform().children().back()) caption->gameObject().setActive(false);
    grid->Locks.push_back(lock->handle());
  }
  button(sheet, "ParkingQuickPlay", "PLAY", kGo, kBottomRight, {-28, -24}, {200, 64},
         m.click([ref](UI_Manager&) {
           // Leaves the choice of level to LevelManager; no tile has to be pressed first.
           if (auto* g = ref.get()) g->quickPlay();
         }),
         28);
  text(sheet, "ParkingHint",
       "Bring the bus to rest inside the marked bay, clear of cones and cars.", 18, kBottomLeft,
       {32, -40}, {560, 30}, TextAlign::Left, false, kDim);
  button(sheet, "ParkingBack", "BACK", kCardLight, kTopLeft, {24, 22}, {120, 48},
         m.click([panel = m.parkingPanel](UI_Manager& u) {
           setShown(panel, false);
           setShown(u.ModeSelectionPanel, true);
           playPanelClip(u.ModeSelectionPanel, "openFromLeftModeSelection");
         }),
         20);
  layer->setActive(false);
}

}  // namespace scenes::menu
