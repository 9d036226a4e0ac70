// The garage with its four upgrades and the bus catalogue, the settings screen, and the
// dialogs over everything: quit, not enough coins, loading, the panel-close cover.
#include <algorithm>

#include "game/menu/bus_manager.h"
#include "game/menu/bus_upgradation_ui_controller.h"
#include "game/menu/click_effect.h"
#include "game/menu/coin_unlocks.h"
#include "game/menu/controls_screen.h"
#include "game/menu/mode_selection.h"
#include "game/menu/setting_controller.h"
#include "game/menu/small_widgets.h"
#include "game/state/pref_keys.h"
#include "game/state/traffic_density.h"
#include "platform/prefs/preferences.h"
#include "scenes/menu/menu_kit.h"
#include "scenes/menu/menu_parts.h"

namespace scenes::menu {

using namespace kit;
using platform::TextAlign;

namespace {

// Matches the "up to level 5" line in the garage sheet; change the two together.
constexpr int kSegments = 5;

// The catalogue's bus descriptions: shared assets that live for the run (their bought marks
// too). Stats are catalogue ratings: top speed in km/h, the rest 0 to 100.
std::vector<Bus>& catalogueBuses() {
  // Built on the first call and then shared. BusManager is given pointers to the elements, so the
  // vector must not grow or shrink afterwards, or those pointers would dangle.
  static std::vector<Bus> buses = [] {
    const auto& looks = gameplay::busLooks();
    std::vector<Bus> v(looks.size());
    // The field order is the order of the bare numbers in the table below, so a field moved here
    // silently changes their meaning unless the rows are moved as well.
    struct Stats {
      float speed, acceleration, handling, fuel;
      int seats, comfort, price;
    };
    const Stats stats[] = {{90, 72, 64, 48, 44, 55, 0},
                           {85, 58, 86, 36, 38, 70, 3000},
                           {120, 50, 52, 62, 53, 92, 7500}};
    for (std::size_t i = 0; i < v.size(); ++i) {
      // A look beyond the table reuses the last row: with four looks, index 3 would get the
      // ratings and the 7500 price of index 2. One more row here gives a new bus its own values.
      const Stats& s = stats[std::min<std::size_t>(i, std::size(stats) - 1)];
      v[i].BusModel = displayBusTemplate(looks[i]);
      v[i].speed = s.speed;
      v[i].acceleration = s.acceleration;
      v[i].handling = s.handling;
      v[i].fuelConsumption = s.fuel;
      v[i].passengerCapacity = s.seats;
      v[i].comfort = s.comfort;
      v[i].price = s.price;
      // The first bus is owned from the start, which agrees with its price of 0. The others start
      // unowned until their mark is changed on this shared object.
      v[i].purchased = i == 0;
    }
    return v;
  }();
  return buses;
}

// Lays out a label and a slider that serves purely as a gauge, and returns the slider so that the
// caller can hand it to BusManager. It starts at 0 in a range of 0 to 1.
platform::Slider* statBar(GameObject& parent, const std::string& name, const std::string& label,
                          float y) {
  text(parent, name + "Label", label, 19, kTopLeft, {32, y}, {170, 30}, TextAlign::Left, false,
       kDim);
  auto* bar = platform::makeSlider(parent, name, 0, 1, 0);
  platform::layoutOf(*bar).place(kTopLeft, {206, y + 8}, {220, 14});
  // Without a handle and with input off, the player can't drag the rating.
  bar->showHandle = false;
  bar->interactable = false;
  return bar;
}

// A bar whose fill amount is a setting: a dark track and the amber fill above it.
platform::Image* fillBar(GameObject& parent, const std::string& name, Vec2 at, float width,
                         float fill) {
  // The track is made first so that the amber bar is drawn over it. Only the amber bar is
  // returned, as it is the part whose fillAmount changes.
  image(parent, name + "Track", kCardLight, kTopLeft, at, {width, 22}, 11);
  auto* bar = image(parent, name, kAmber, kTopLeft, at, {width, 22}, 11);
  // A stored value outside the range is limited here: 1.4 shows as a full bar and -0.2 as an empty
  // one. The stored preference itself is not changed.
  bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  return bar;
}

// A plus or minus button that acts while held.
void holdButton(MenuBuild& m, GameObject& parent, const std::string& name, const char* label,
                Vec2 at, SettingController* settings) {
  // The ordinary click action stays empty because the work hangs on press and release. The
  // object's name is also what the controller receives to tell which setting to move, so renaming
  // a button changes more than its label in the scene.
  auto* b = button(parent, name, label, kCardLight, kTopLeft, at, {52, 44}, {}, 28);
  platform::Ref<SettingController> ref = settings;
  b->onPress.addListener(m.click([ref, name](UI_Manager&) {
    if (auto* s = ref.get()) s->VolBtnPressed(name);
  }));
  // The release must pass the same name as the press, so that the controller can match the end of
  // the hold to its start. It is attached directly, without the m.click wrapper used for the
  // press.
  b->onRelease.addListener([ref, name] {
    if (auto* s = ref.get()) s->VolBtnUpPressed(name);
  });
}

// A button whose first child is its selection mark (the settings' control choices).
GameObject* markedButton(GameObject& parent, const std::string& name, const std::string& label,
                         Vec2 at, Vec2 size) {
  GameObject* o = parent.scene().createObject(name, &parent.transform());
  platform::layoutOf(*o).place(kTopLeft, at, size);
  o->addComponent<platform::Image>(kCard, platform::theme::kButtonRadius);
  o->addComponent<platform::Button>();
  // Has to be created before the label to be the first child. Its fill is fully transparent, so
  // the button's own card colour shows through the amber outline. The dot is a child of the mark
  // and therefore appears and disappears with it.
  auto* mark =
      image(*o, "Mark", Color(0, 0, 0, 0), kCentre, {0, 0}, size, platform::theme::kButtonRadius);
  mark->outlineColor = kAmber;
  mark->outlineThickness = 4;
  image(mark->gameObject(), "Dot", kAmber, kLeft, {16, 0}, {14, 14}, 7);
  text(*o, "Label", label, 22, kCentre, {8, 0}, {size.x - 40, size.y}, TextAlign::Center, true);
  return o;
}

}  // namespace

// Builds the upgrade sheet first and the catalogue second, then joins them through the catalogue
// button. It needs m.showroom.catalogueStand to exist already, since that pointer is used without
// a check. Both panels are left inactive.
void buildGarage(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  GameObject* garage = platform::makeGroup(*m.canvas, "GeragePanel");
  ui.GaragePanel = garage->handle();
  auto* upgrades = garage->addComponent<BusUpgradationUIController>();
  auto* sheet = panel(*garage, "UpgradeSheet", kTopLeft, {40, 112}, {460, 580});
  openClip(sheet->gameObject(), {40, 112});
  GameObject& s = sheet->gameObject();
  text(s, "Heading", "Garage", 34, kTopLeft, {32, 22}, {300, 48}, TextAlign::Left, true);
  text(s, "HeadingLine", "Free upgrades for your bus, up to level 5.", 18, kTopLeft, {32, 68},
       {400, 28}, TextAlign::Left, false, kDim);
  // Ties one row of the sheet to the controller through member pointers: the vector that collects
  // its segments and the method its plus button calls. A further upgrade needs a row here and a
  // higher count in the loop below.
  struct Row {
    const char* label;
    const char* button;
    std::vector<platform::ObjectHandle> BusUpgradationUIController::*segments;
    void (BusUpgradationUIController::*upgrade)();
  };
  const Row rows[] = {
      {"Engine torque", "UpgradeTorque", &BusUpgradationUIController::EngineSpeedLevelImages,
       &BusUpgradationUIController::UpGradeEngineTorque},
      {"Brakes", "UpgradeBrake", &BusUpgradationUIController::BrakeLevelImages,
       &BusUpgradationUIController::UpGradeBrake},
      {"Handling", "UpgradeHandling", &BusUpgradationUIController::HandlingLevelImages,
       &BusUpgradationUIController::UpGradeBusHandling},
      {"Top speed", "UpgradeSpeed", &BusUpgradationUIController::SpeedLevelImages,
       &BusUpgradationUIController::UpGradeBusSpeed},
  };
  platform::Ref<BusUpgradationUIController> ref = upgrades;
  for (int r = 0; r < 4; ++r) {
    const Row& row = rows[r];
    // Rows are 80 high and 92 apart, so the last one starts at 394 and ends at 474, above the two
    // buttons at the foot of the 580 high sheet.
    float y = 118 + r * 92.0f;
    auto* card = panel(s, std::string(row.button) + "Row", kTopLeft, {20, y}, {420, 80}, kCard, 14);
    GameObject& c = card->gameObject();
    text(c, "RowLabel", row.label, 21, kTopLeft, {16, 8}, {240, 28}, TextAlign::Left, true);
    // Segments go in from left to right, so their index in the controller's vector is the level
    // step they show. The fifth starts at x 248 and ends at 298, clear of the plus button at the
    // card's right edge.
    for (int i = 0; i < kSegments; ++i) {
      auto* seg = image(c, "Segment" + std::to_string(i), kCardLight, kTopLeft,
                        {16 + i * 58.0f, 44}, {50, 20}, 6);
      // The amber cover starts switched off, and the controller is given the dim segment that is
      // its parent, so the lit state has to be reached through that segment's child.
      image(seg->gameObject(), "Lit", kAmber, kCentre, {0, 0}, {50, 20}, 6)
          ->gameObject()
          .setActive(false);
      (upgrades->*row.segments).push_back(seg->gameObject().handle());
    }
    // Copies the member pointer out of the row, because the rows array ends with this function
    // while the click handler lives on.
    auto upgrade = row.upgrade;
    button(c, row.button, "+", kGo, kRight, {-14, 0}, {64, 56},
           m.click([ref, upgrade](UI_Manager& u) {
             u.UpgradeButtonClickSound();
             if (auto* g = ref.get()) (g->*upgrade)();
           }),
           34);
  }
  // The click action is empty here because the catalogue it opens doesn't exist yet. The listener
  // is added at the end of this function, which finds the button by this name.
  button(s, "CatalogueButton", "BUS CATALOGUE", kBlue, kBottomLeft, {20, -22}, {250, 60}, {}, 22);
  button(s, "GarageBack", "BACK", kCardLight, kBottomRight, {-20, -22}, {150, 60},
         m.click([](UI_Manager& u) { u.InitializeBack("Garage"); }), 22);
  garage->setActive(false);

  // The catalogue: every bus's ratings, a model on its own stage, and a buy mark.
  GameObject* cat = platform::makeGroup(*m.canvas, "CataloguePanel");
  m.cataloguePanel = cat->handle();
  auto* viewer = cat->addComponent<BusManager>();
  // The viewer gets pointers to the shared buses and not copies, so a bought mark set through it
  // is still there when the menu is built again in the same run.
  for (Bus& b : catalogueBuses()) viewer->busList.push_back(&b);
  // Taken from the list itself so that the two agree; a bus added to the list after this line
  // would not be counted.
  viewer->totalBuses = static_cast<int>(viewer->busList.size());
  viewer->modelStand = m.showroom.catalogueStand->handle();
  auto* csheet = panel(*cat, "CatalogueSheet", kTopLeft, {40, 112}, {460, 580});
  openClip(csheet->gameObject(), {40, 112});
  GameObject& cs = csheet->gameObject();
  text(cs, "Heading", "Bus catalogue", 34, kTopLeft, {32, 22}, {360, 48}, TextAlign::Left, true);
  viewer->speedSlider = statBar(cs, "StatSpeed", "Top speed", 96);
  viewer->accelerationSlider = statBar(cs, "StatAcceleration", "Acceleration", 144);
  viewer->handlingSlider = statBar(cs, "StatHandling", "Handling", 192);
  viewer->passangerCapacitySlider = statBar(cs, "StatSeats", "Seats", 240);
  viewer->comfortSlider = statBar(cs, "StatComfort", "Comfort", 288);
  viewer->fuelConsumptionSlider = statBar(cs, "StatFuel", "Fuel use", 336);
  text(cs, "PriceLabel", "Price", 19, kTopLeft, {32, 386}, {120, 30}, TextAlign::Left, false, kDim);
  viewer->price = text(cs, "CataloguePrice", "0", 28, kTopLeft, {206, 398}, {200, 40},
                       TextAlign::Left, true, kAmber);
  platform::Ref<BusManager> vref = viewer;
  button(cs, "CataloguePrevious", "<", kCardLight, kBottomLeft, {20, -96}, {70, 60},
         m.click([vref](UI_Manager&) {
           if (auto* v = vref.get()) v->previous();
         }),
         32);
  button(cs, "CatalogueNext", ">", kCardLight, kBottomLeft, {100, -96}, {70, 60},
         m.click([vref](UI_Manager&) {
           if (auto* v = vref.get()) v->next();
         }),
         32);
  auto* buy = button(cs, "CatalogueBuy", "MARK OWNED", kGo, kBottomRight, {-20, -96}, {230, 60},
                     m.click([vref](UI_Manager&) {
                       if (auto* v = vref.get()) v->OnBuy();
                     }),
                     21);
  viewer->buyButton = buy->gameObject().handle();
  // The handlers below keep handles and weak references instead of m, and look them up when
  // clicked, so a viewer that has gone by then is simply skipped.
  platform::ObjectHandle stand = m.showroom.catalogueStand->handle();
  button(cs, "CatalogueBack", "BACK", kCardLight, kBottomRight, {-20, -22}, {150, 60},
         m.click([vref, stand, catHandle = cat->handle()](UI_Manager& u) {
           // Closing first removes the model on show, then hides the stand and the panel, and
           // finally brings back the garage with its own buses. This undoes what the opening
           // handler does.
           if (auto* v = vref.get()) v->DestroyBus();
           setShown(stand, false);
           setShown(catHandle, false);
           setShown(u.BusesHolder, true);
           setShown(u.GaragePanel, true);
         }),
         22);
  cat->setActive(false);
  // The garage is already inactive at this point, so the lookup has to reach inactive objects too.
  // The result is used without a check, which relies on the button made above keeping its name.
  auto* open = m.scene->findAny("CatalogueButton");
  open->getComponent<platform::Button>()->onClick.addListener(
      m.click([vref, stand, catHandle = cat->handle()](UI_Manager& u) {
        // The garage's buses and the catalogue stand trade places so that the two sets of models
        // don't show together. garageLoad comes last, when the stand and the panel are already
        // active.
        setShown(u.GaragePanel, false);
        setShown(u.BusesHolder, false);
        setShown(stand, true);
        setShown(catHandle, true);
        if (auto* v = vref.get()) v->garageLoad();
      }));
}

// Creates the settings layer, fills its bars from the preferences and hands them to
// SettingController, then adds the key and graphics screens that open from it.
void buildSettings(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  auto& prefs = platform::Preferences::instance();
  GameObject* layer = platform::makeGroup(*m.canvas, "SettingUIPanel");
  ui.SettingUIPanel = layer->handle();
  cover(*layer, "Backdrop", Color::rgba8(6, 10, 18, 120));
  // buildAdverts finds this sheet by its name to add its own button, so this function has to run
  // first and the name has to stay.
  auto* sheet = panel(*layer, "SettingsSheet", kCentre, {0, 36}, {1060, 600}, kit::kSolid);
  openClip(sheet->gameObject(), {0, 36});
  GameObject& s = sheet->gameObject();
  auto* settings = layer->addComponent<SettingController>();
  text(s, "Heading", "Settings", 34, kTopLeft, {36, 22}, {300, 48}, TextAlign::Left, true);
  text(s, "SoundHeading", "SOUND", 17, kTopLeft, {40, 90}, {200, 24}, TextAlign::Left, true,
       kAmber);
  // Joins a label, the two button names and the controller's bar for one volume. The up and down
  // names are passed on by holdButton when pressed, so they must be names that SettingController
  // knows.
  struct VolumeRow {
    const char* label;
    const char* up;
    const char* down;
    SettingController::Bar SettingController::*bar;
    const FloatPrefKey* key;  // the builder's starting fill; nullptr: the screen reads it itself
  };
  const VolumeRow rows[] = {
      {"Music", "musicUp", "musicDown", &SettingController::musicVolLevelImages, nullptr},
      {"City sounds", "envirUp", "envirDown", &SettingController::environmentVolLevelImages,
       &pref::kAmbientVol},
      {"Engine", "engineUp", "engineDown", &SettingController::engineVolLevelImages,
       &pref::kEngineVol},
      {"Bus effects", "busFxUp", "busFxDown", &SettingController::busFXVolLevelImages,
       &pref::kBusFxVol},
      {"Buttons", "buttonFxUp", "buttonFxDown", &SettingController::buttonVolLevelImages, nullptr},
  };
  for (int i = 0; i < 5; ++i) {
    const VolumeRow& r = rows[i];
    float y = 124 + i * 82.0f;
    text(s, std::string(r.up) + "Label", r.label, 22, kTopLeft, {40, y + 8}, {170, 30},
         TextAlign::Left);
    holdButton(m, s, r.down, "-", {214, y}, settings);
    // Rows without a key start empty here, Music and Buttons among them; the rest show their
    // stored value from the first frame.
    float fill = r.key ? getPref(prefs, *r.key) : 0.0f;
    settings->*r.bar = fillBar(s, std::string(r.up) + "Bar", {280, y + 11}, 190, fill);
    holdButton(m, s, r.up, "+", {484, y}, settings);
  }

  text(s, "DrivingHeading", "DRIVING", 17, kTopLeft, {590, 90}, {200, 24}, TextAlign::Left, true,
       kAmber);
  text(s, "SteerLabel", "Steering", 22, kTopLeft, {590, 132}, {140, 30}, TextAlign::Left);
  // Steering goes through the same press and release path as the volumes, told apart by its button
  // names alone.
  holdButton(m, s, "SteeringSenDown", "-", {736, 124}, settings);
  settings->sensitivityLevelImages =
      fillBar(s, "SteerBar", {802, 135}, 150, getPref(prefs, pref::kSteer));
  holdButton(m, s, "SteeringSenUp", "+", {966, 124}, settings);

  text(s, "TrafficLabel", "Traffic", 22, kTopLeft, {590, 214}, {140, 30}, TextAlign::Left);
  platform::Ref<SettingController> sref = settings;
  // Traffic moves by one call per click, unlike the volumes and steering, which act while the
  // button is held.
  button(s, "TrafficMinus", "-", kCardLight, kTopLeft, {736, 206}, {52, 44},
         m.click([sref](UI_Manager&) {
           if (auto* st = sref.get()) st->TrafficOpacity_minus();
         }),
         28);
  // The casts keep the division in floating point, since whole numbers would drop each step below
  // kHeavy to 0. A stored 0 gives an empty bar and kHeavy a full one.
  const float traffic = std::clamp(static_cast<float>(getPref(prefs, pref::kTraffic)) /
                                       static_cast<float>(traffic_density::kHeavy),
                                   0.0f, 1.0f);
  settings->trafficOpacityVolLevelImages = fillBar(s, "TrafficBar", {802, 217}, 150, traffic);
  button(s, "TrafficPlus", "+", kCardLight, kTopLeft, {966, 206}, {52, 44},
         m.click([sref](UI_Manager&) {
           if (auto* st = sref.get()) st->TrafficOpacity_plus();
         }),
         28);

  text(s, "ControlsHeading", "CONTROLS", 17, kTopLeft, {590, 292}, {200, 24}, TextAlign::Left, true,
       kAmber);
  // The order matters: the row index goes to selectControllerType as the scheme's number, 0 for
  // buttons, 1 for the wheel and 2 for tilt, and the marked buttons are pushed in the same order.
  const char* schemes[3][2] = {
      {"ControlButtons", "Buttons"}, {"ControlWheel", "Wheel"}, {"ControlTilt", "Tilt"}};
  for (int i = 0; i < 3; ++i) {
    GameObject* b =
        markedButton(s, schemes[i][0], schemes[i][1], {590, 324 + i * 58.0f}, {428, 48});
    b->getComponent<platform::Button>()->onClick.addListener(m.click([sref, i](UI_Manager&) {
      if (auto* st = sref.get()) st->selectControllerType(i);
    }));
    settings->controlSelectionBtns.push_back(b->handle());
  }
  // The driving display's minimap (read by the level when it starts).
  platform::Toggle* minimap = platform::makeToggle(s, "MinimapToggle", "Show the minimap",
                                                   getPref(prefs, pref::kMinimap) != 0);
  platform::layoutOf(*minimap).place(kTopLeft, {40, 522}, {40, 40});
  // The listener is added after the toggle got its starting state, so building the screen doesn't
  // write the preference back.
  minimap->onValueChanged.addListener([](bool on) { setPref(pref::kMinimap, on ? 1 : 0); });

  // The main driving view (the level reads it when it starts; V switches it while driving).
  platform::Toggle* cab = platform::makeToggle(s, "CabViewToggle", "Drive from the cab",
                                               getPref(prefs, pref::kMainView) == 1);
  platform::layoutOf(*cab).place(kTopLeft, {40, 580}, {40, 40});
  // Stores 1 for the cab and 0 otherwise. The starting state tests for exactly 1, so any other
  // stored number shows the toggle as off.
  cab->onValueChanged.addListener([](bool on) { setPref(pref::kMainView, on ? 1 : 0); });

  button(s, "SettingsBack", "DONE", kGo, kBottomRight, {-36, -26}, {180, 60},
         m.click([](UI_Manager& u) { u.InitializeBack("Setting"); }), 24);
  // These layers are made after the settings layer so that they are drawn over it. They also
  // receive the sheet, on which the controls screen places its opening button.
  buildControlsScreen(m, s);
  buildGraphicsScreen(m, s);
  layer->setActive(false);
}

// The Controls screen over the settings: two columns of actions, each with its key and pad
// button; a press on either asks for the new one.
void buildControlsScreen(MenuBuild& m, GameObject& settingsSheet) {
  GameObject* layer = platform::makeGroup(*m.canvas, "ControlsPanel");
  cover(*layer, "ControlsBackdrop", Color::rgba8(6, 10, 18, 160));
  auto* sheet = panel(*layer, "ControlsSheet", kCentre, {0, 44}, {1180, 690}, kit::kSolid);
  GameObject& s = sheet->gameObject();
  auto* screen = layer->addComponent<ControlsScreen>();
  platform::Ref<ControlsScreen> ref = screen;
  text(s, "ControlsHeading", "Controls", 34, kTopLeft, {36, 12}, {400, 48}, TextAlign::Left, true);
  constexpr int kPerColumn = 8;
  // This kTop is a plain number that hides the anchor of the same name within this function, so
  // the calls here use other anchors. Eight rows from 96 in steps of 60 end at 566, just above the
  // message line at 578.
  constexpr float kColumn = 570, kRowStep = 60, kTop = 96;
  for (int c = 0; c < 2; ++c) {
    const float x = 36 + c * kColumn;
    text(s, "ControlsKeyHead" + std::to_string(c), "KEY", 15, kTopLeft, {x + 226, 66}, {150, 22},
         TextAlign::Center, true, kAmber);
    text(s, "ControlsPadHead" + std::to_string(c), "PAD", 15, kTopLeft, {x + 384, 66}, {150, 22},
         TextAlign::Center, true, kAmber);
  }
  for (const BoundActionInfo& info : boundActions()) {
    // The action's numeric value decides both its place and its slot in the label arrays. Action 9
    // falls in column 1, row 1, at x 606 and y 156. Two columns of eight hold values 0 to 15; a
    // greater one would need a new layout.
    const int i = static_cast<int>(info.action);
    const float x = 36 + (i / kPerColumn) * kColumn, y = kTop + (i % kPerColumn) * kRowStep;
    const std::string id(info.id);
    text(s, "ControlsLabel" + id, std::string(info.label), 19, kTopLeft, {x, y + 12}, {222, 28},
         TextAlign::Left);
    // Copied so that the handlers hold the action itself and don't depend on the loop's reference.
    const BoundAction a = info.action;
    platform::Button* key = button(s, "Key" + id, "", kCardLight, kTopLeft, {x + 226, y}, {150, 50},
                                   m.click([ref, a](UI_Manager&) {
                                     if (auto* cs = ref.get()) cs->askForKey(a);
                                   }),
                                   18);
    platform::Button* pad = button(s, "Pad" + id, "", kCard, kTopLeft, {x + 384, y}, {150, 50},
                                   m.click([ref, a](UI_Manager&) {
                                     if (auto* cs = ref.get()) cs->askForPad(a);
                                   }),
                                   16);
    // Expects the caption to be the button's first child. If there is no child, or it carries no
    // Text, the result is null and that null is stored in the screen's array.
    auto labelOf = [](platform::Button* b) {
      GameObject* l = b->gameObject().transform().childCount() > 0
                          ? &b->gameObject().transform().child(0)->gameObject()
                          : nullptr;
      return l ? l->getComponent<platform::Text>() : nullptr;
    };
    // Both buttons are made with empty captions; the screen gets these pointers so that it can
    // write the current key and pad names into them.
    screen->keyLabels[i] = labelOf(key);
    screen->padLabels[i] = labelOf(pad);
  }
  screen->message = text(s, "ControlsMessage", "", 19, kTopLeft, {36, 578}, {1108, 30},
                         TextAlign::Left, false, kAmber);
  button(s, "ControlsReset", "RESET DEFAULTS", kCardLight, kBottomLeft, {36, -20}, {260, 60},
         m.click([ref](UI_Manager&) {
           if (auto* cs = ref.get()) cs->resetToDefaults();
         }),
         20);
  // The panel opens and closes by its own handle, without InitializeBack, so the settings sheet
  // beneath it stays as it was.
  platform::ObjectHandle self = layer->handle();
  button(s, "ControlsBack", "DONE", kGo, kBottomRight, {-36, -20}, {180, 60},
         m.click([self](UI_Manager&) {
           if (GameObject* o = self.get()) o->setActive(false);
         }),
         24);
  // The offset puts it to the left of the settings' DONE button: that one is 180 wide and 36 from
  // the edge, so -236 leaves a gap of 20.
  button(settingsSheet, "ControlsOpen", "KEYS & PAD", kCardLight, kBottomRight, {-236, -26},
         {200, 60}, m.click([self](UI_Manager&) {
           if (GameObject* o = self.get()) o->setActive(true);
         }),
         20);
  layer->setActive(false);
}

// Needs m.effects and m.coinUnlocks to be set, as both are used without a check. The level
// selection is optional, but it must be set before this runs to be given the loading panel.
void buildDialogs(MenuBuild& m) {
  UI_Manager& ui = *m.ui;
  // The cover a closing panel shows for a moment.
  auto* cover = kit::cover(*m.canvas, "UpDownPanel", Color::rgba8(6, 10, 18, 140));
  cover->gameObject().setActive(false);
  m.effects->UpDownPanel = cover->gameObject().handle();

  // Makes the common frame of a dialog and returns two objects: the full-screen layer, which is
  // shown or hidden as a whole, and the box, to which the caller adds its buttons. The layer is
  // already inactive when it comes back.
  auto dialog = [&](const std::string& name, const std::string& title, const std::string& line) {
    GameObject* layer = platform::makeGroup(*m.canvas, name);
    kit::cover(*layer, "Veil", Color::rgba8(4, 6, 12, 170));
    auto* box = panel(*layer, "Dialog", kCentre, {0, 0}, {520, 280}, kit::kSolid, 22);
    openClip(box->gameObject(), {0, 0});
    text(box->gameObject(), "DialogTitle", title, 32, kTop, {0, 34}, {460, 44}, TextAlign::Center,
         true);
    text(box->gameObject(), "DialogLine", line, 20, kTop, {0, 88}, {460, 60}, TextAlign::Top, false,
         kDim)
        ->wrap = true;
    layer->setActive(false);
    return std::pair<GameObject*, GameObject*>(layer, &box->gameObject());
  };

  auto [noCoins, noCoinsBox] =
      dialog("NoCoinsPanel", "Not enough coins", "Finish routes and challenges to earn more.");
  m.coinUnlocks->NoCoinsPanel = noCoins->handle();
  button(*noCoinsBox, "NoCoinsOk", "OK", kBlue, kBottom, {0, -28}, {200, 60},
         m.click([h = noCoins->handle()](UI_Manager&) { setShown(h, false); }));

  // buildAdverts looks this panel up by name to hand it to the back key, so it has to be built
  // before the adverts.
  auto [exit, exitBox] = dialog("exitPanel", "Leave citybus?", "Your buses and coins are saved.");
  ui.exitPanel = exit->handle();
  auto* exitPanel = exit->addComponent<ExitPanel>();
  platform::Ref<ExitPanel> eref = exitPanel;
  auto* yes = button(*exitBox, "ExitYes", "QUIT", kDanger, kBottom, {-120, -28}, {200, 60},
                     m.click([eref](UI_Manager& u) {
                       // The panel's own ExitYes runs before the manager is asked to quit, so its
                       // work is done before the application starts to close.
                       if (auto* e = eref.get()) e->ExitYes();
                       u.ApplicationQuit_Yes();
                     }));
  button(*exitBox, "ExitNo", "STAY", kGo, kBottom, {120, -28}, {200, 60},
         m.click([eref](UI_Manager&) {
           if (auto* e = eref.get()) e->ExitNo();
         }));
  // A second tap meant for another button must not quit the game.
  exit->addComponent<ButtonDelay>()->buttons = {yes};

  // Made last in this function so that it covers the dialogs above. Its backdrop has an alpha of
  // 245 out of 255, so the menu behind it almost vanishes.
  GameObject* loading = platform::makeGroup(*m.canvas, "LoadingPanel");
  kit::cover(*loading, "LoadingBackdrop", Color::rgba8(10, 14, 24, 245));
  text(*loading, "LoadingTitle", "Loading the city", 40, kCentre, {0, -60}, {700, 56},
       TextAlign::Center, true);
  auto* bar = platform::makeSlider(*loading, "LoadingBar", 0, 1, 0);
  platform::layoutOf(*bar).place(kCentre, {0, 20}, {560, 20});
  bar->showHandle = false;
  bar->interactable = false;
  text(*loading, "LoadingTip", "Tip: stop inside the bus-stop box to open the doors.", 20, kCentre,
       {0, 80}, {800, 30}, TextAlign::Center, false, kDim);
  loading->setActive(false);
  ui.LoadingPanel = loading->handle();
  // UI_Manager and the level selection share this one panel and bar, so either can show the
  // loading progress. The bar runs from 0 to 1 and takes no input.
  ui.LoadingSlider = bar;
  if (m.levelSelection) {
    m.levelSelection->loading = loading->handle();
    m.levelSelection->LoadingSlider = bar;
  }
}

}  // namespace scenes::menu
