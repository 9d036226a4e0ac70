/*
 * Builds the parking interface on two canvases: the driving controls at order 0, and the cards for
 * pause, level end, win and crash, with the save notice, at order 10. Presses and slider moves go
 * out through listeners holding checked references to the controllers, so the controllers must
 * exist before the display is built. What the controllers need in return, such as the panels and
 * read-outs, goes back as handles in a ParkingDisplay, which both halves of the build fill and
 * buildParkingScene hands out.
 */
#include "scenes/parking/parking_parts.h"

// Sections: bindings / the driving display (pedals, steering panels and chooser, direction,
// view, sensitivity, pause) / the panels (pause, level complete, win, fail).

#include <functional>
#include <string>

#include "game/camera/new_cam_rot.h"
#include "game/modes/levels_parking.h"
#include "game/play/outcome_components.h"
#include "game/vehicle/cars_controller.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/widget_factory.h"
#include "scenes/save_notice_panel.h"
#include "scenes/save_replay_row.h"

namespace scenes::parking {

using namespace platform::anchor;
using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Vec2;
namespace placed = platform::placed;
namespace theme = platform::theme;

namespace {

constexpr Color kGo = theme::kButtonGo;
constexpr Color kStop = theme::kButtonDanger;
constexpr Color kControl = Color::rgba8(30, 38, 54, 215);
constexpr Color kLit = Color::rgba8(255, 176, 32, 235);
constexpr Color kBackdrop = Color::rgba8(6, 10, 18, 90);

// Every binding holds a checked reference: a press after the component is gone does nothing.
template <class C>
std::function<void()> call(platform::Ref<C> ref, std::function<void(C&)> fn) {
  // Reference and function are captured by value because the listener outlives this call. Callers
  // have to name C explicitly, since a lambda does not match the std::function parameter during
  // deduction.
  return [ref, fn] {
    if (C* c = ref.get()) fn(*c);
  };
}

Button* button(GameObject& parent, const std::string& name, const std::string& label, Color color,
               Vec2 anchor, Vec2 pos, Vec2 size, float font = 24, float radius = 18) {
  return placed::button(parent, name, label, color, anchor, pos, size,
                        {.radius = radius, .outlineAlpha = 0.18f, .fontSize = font});
}

// A driving control held down: fn(true) on press, fn(false) on release; the parking camera
// ignores the finger meanwhile (NextlevelManager::touchcheck).
void holds(Button* b, platform::Ref<CarsController> cars, void (CarsController::*fn)(bool),
           platform::Ref<NextlevelManager> next) {
  // One setter serves both edges: fn points to a CarsController member taking a bool, so GO calls
  // toggleAccelerate(true) on press and toggleAccelerate(false) on release.
  b->onPress.addListener(call<CarsController>(cars, [fn](CarsController& c) { (c.*fn)(true); }));
  b->onRelease.addListener(call<CarsController>(cars, [fn](CarsController& c) { (c.*fn)(false); }));
  // The camera gets the same pair. Without the release call touchcheck would be left at true, and
  // the camera would go on ignoring fingers after the control was let go.
  b->onPress.addListener(
      call<NextlevelManager>(next, [](NextlevelManager& n) { n.touchcheck(true); }));
  b->onRelease.addListener(
      call<NextlevelManager>(next, [](NextlevelManager& n) { n.touchcheck(false); }));
}

// ---- the driving display ---------------------------------------------------------------------

void drivingDisplay(GameObject& canvas, CarsController& carsC, NextlevelManager& nextC,
                    NewCamRot& camC, platform::Ref<LevelsParking> levels, ParkingDisplay& out) {
  platform::Ref<CarsController> cars(&carsC);
  platform::Ref<NextlevelManager> next(&nextC);
  platform::Ref<NewCamRot> cam(&camC);

  Button* pause = button(canvas, "Pause", "II", kControl, kTopLeft, {24, 20}, {72, 72}, 28, 36);
  pause->onClick.addListener(call<NextlevelManager>(next, [](NextlevelManager& n) { n.Pause(); }));
  out.levelTitle = placed::text(canvas, "LevelTitle", "LEVEL 1", 30, kTop, {0, 24}, {320, 44},
                                platform::TextAlign::Center, true)
                       ->gameObject()
                       .handle();

  Button* view = button(canvas, "View", "VIEW", kControl, kTopRight, {-24, 20}, {100, 72}, 18);
  view->onClick.addListener(call<NewCamRot>(cam, [](NewCamRot& c) { c.clicked(); }));
  auto* hint = placed::panel(canvas, "CamHint", kTopRight, {-24, 104}, {300, 44}, kControl, 14);
  placed::text(hint->gameObject(), "CamHintText", "CHASE VIEW", 20, kCentre, {0, 0}, {300, 44},
               platform::TextAlign::Center, true);
  hint->gameObject().setActive(false);
  out.camHint = hint->gameObject().handle();

  // Steering sensitivity: 0..1, the divisor 150 - 100 x value; the percentage beside it.
  auto* sens =
      placed::panel(canvas, "SensitivityPanel", kTopRight, {-140, 20}, {270, 72}, kControl, 16);
  placed::text(sens->gameObject(), "SensitivityCaption", "STEERING", 14, kTopLeft, {16, 8},
               {120, 18}, platform::TextAlign::Left, true, theme::kTextDim);
  // The starting value 0.5 gives the middle divisor, 150 - 100 x 0.5 = 100; the ends give 150 at 0
  // and 50 at 1. The text "50" below has to match it, because the listener is added after the
  // slider has been given its value.
  platform::Slider* slider = platform::makeSlider(sens->gameObject(), "Sensitivity", 0, 1, 0.5f);
  platform::layoutOf(*slider).place(kTopLeft, {16, 36}, {180, 22});
  platform::Text* percent = placed::text(sens->gameObject(), "SensitivityValue", "50", 22, kTopLeft,
                                         {204, 28}, {56, 36}, platform::TextAlign::Right, true);
  out.sliderPercent = percent->gameObject().handle();
  slider->onValueChanged.addListener([levels](float v) {
    if (LevelsParking* l = levels.get()) l->sliderValueChange(v);
  });

  // The three steering panels: paddles, the wheel, tilt; one shown (CarsController::Controls).
  GameObject* paddles = platform::makeGroup(canvas, "PaddleControls");
  holds(button(*paddles, "SteerLeft", "<", kControl, kBottomLeft, {28, -30}, {150, 150}, 64, 75),
        cars, &CarsController::toggleLeft, next);
  holds(button(*paddles, "SteerRight", ">", kControl, kBottomLeft, {196, -30}, {150, 150}, 64, 75),
        cars, &CarsController::toggleRight, next);
  GameObject* wheelPanel = platform::makeGroup(canvas, "SteeringControls");
  platform::SteeringWheel* wheel = platform::makeSteeringWheel(*wheelPanel, "SteeringWheel");
  platform::layoutOf(*wheel).place(kBottomLeft, {30, -24}, {290, 290});
  wheel->maxAngle = 450;
  wheel->returnSpeed = 540;
  GameObject* tiltPanel = platform::makeGroup(canvas, "TiltControls");
  auto* tilt =
      placed::panel(*tiltPanel, "TiltHint", kBottomLeft, {28, -36}, {300, 84}, kControl, 18);
  placed::text(tilt->gameObject(), "TiltTitle", "TILT TO STEER", 22, kTopLeft, {20, 12}, {260, 30},
               platform::TextAlign::Left, true);
  // The order is paddles, wheel, tilt, the same as the chooser buttons below, whose index 0, 1 or
  // 2 goes to controlChange. Adding or moving a scheme means changing this list and both label
  // arrays together.
  out.controls = {paddles->handle(), wheelPanel->handle(), tiltPanel->handle()};
  wheelPanel->setActive(false);
  tiltPanel->setActive(false);

  // The scheme chooser above the steering, each choice with a lit bar when chosen ("Sett").
  const char* names[3] = {"SchemeButtons", "SchemeWheel", "SchemeTilt"};
  const char* labels[3] = {"< >", "WHEEL", "TILT"};
  for (int i = 0; i < 3; ++i) {
    Button* b = button(canvas, names[i], labels[i], kControl, kLeft,
                       {24 + 112.0f * static_cast<float>(i), -40}, {104, 52}, 18, 14);
    b->onClick.addListener(
        call<CarsController>(cars, [i](CarsController& c) { c.controlChange(i); }));
    auto* bar = placed::panel(b->gameObject(), "Chosen", kBottom, {0, -4}, {70, 6}, kLit, 3);
    bar->gameObject().setActive(false);
    out.highlights.push_back(bar->gameObject().handle());
  }

  // Pedals and the drive direction (one of D / R shown; either press flips it).
  holds(button(canvas, "Accelerate", "GO", kGo, kBottomRight, {-32, -30}, {132, 232}, 30, 20), cars,
        &CarsController::toggleAccelerate, next);
  // Offsets count from the right edge: GO covers 32 to 164, BRAKE 180 to 312 and the direction
  // button 328 to 424, which leaves 16 between neighbours.
  holds(button(canvas, "Brake", "BRAKE", kStop, kBottomRight, {-180, -30}, {132, 150}, 24, 20),
        cars, &CarsController::toggleBrake, next);
  auto flip = call<CarsController>(cars, [](CarsController& c) { c.changeDirection(); });
  Button* forward =
      button(canvas, "Forward", "D", kControl, kBottomRight, {-328, -30}, {96, 96}, 40, 48);
  forward->onClick.addListener(flip);
  Button* backward =
      button(canvas, "Reverse", "R", kLit, kBottomRight, {-328, -30}, {96, 96}, 40, 48);
  backward->onClick.addListener(flip);
  // R sits exactly on top of D, so one of the two has to be hidden at any time; the display starts
  // with D shown.
  backward->gameObject().setActive(false);
  out.forward = forward->gameObject().handle();
  out.backward = backward->gameObject().handle();
}

// ---- the panels ------------------------------------------------------------------------------

GameObject* card(GameObject& canvas, const std::string& name, const std::string& title,
                 const std::string& line, Color accent) {
  // The card is a child of this cover, so switching the cover on or off takes the card and its
  // contents with it.
  auto* back = placed::cover(canvas, name, kBackdrop);
  GameObject& o = back->gameObject();
  auto* c = placed::panel(o, name + "Card", kCentre, {0, 0}, {560, 360}, theme::kPanel, 24);
  placed::text(c->gameObject(), name + "Title", title, 44, kTop, {0, 40}, {520, 60},
               platform::TextAlign::Center, true, accent);
  placed::text(c->gameObject(), name + "Text", line, 22, kTop, {0, 116}, {520, 34},
               platform::TextAlign::Center, false, theme::kTextDim);
  o.setActive(false);
  // Returns the inner card so that callers can add buttons to it. The object to show or hide is
  // its parent, which is why panels() stores the parent's handle.
  return &c->gameObject();
}

// Adds the row of buttons along a card's bottom edge. Names such as Home and Restart repeat from
// card to card, so a lookup by name alone cannot tell which card's button it found.
void panelButtons(GameObject& cardObject, platform::Ref<NextlevelManager> next, bool withNext) {
  struct B {
    const char* name;
    const char* label;
    void (NextlevelManager::*fn)();
    Color color;
  };
  std::vector<B> list = {{"Home", "HOME", &NextlevelManager::Home, kControl},
                         {"Restart", "RETRY", &NextlevelManager::Reload, theme::kButton}};
  // Pushed last, so NEXT comes out as the rightmost button.
  if (withNext) list.push_back({"Next", "NEXT", &NextlevelManager::NextLevel, kGo});
  const float w = 150, gap = 20;
  // The row is centred on the card. Two buttons make 2 x 150 + 20 = 320, so x runs -85, 85; three
  // make 490, so x runs -170, 0, 170 and still fits the card's 560. size() is unsigned, so size()
  // - 1 relies on the list not being empty, which Home and Restart ensure.
  const float total =
      static_cast<float>(list.size()) * w + static_cast<float>(list.size() - 1) * gap;
  float x = -total / 2 + w / 2;
  for (const B& b : list) {
    Button* btn = button(cardObject, b.name, b.label, b.color, kBottom, {x, -36}, {w, 70}, 24);
    // A copy of the member pointer, because b refers into the local list, which is gone by the
    // time the button is pressed.
    auto fn = b.fn;
    btn->onClick.addListener(
        call<NextlevelManager>(next, [fn](NextlevelManager& n) { (n.*fn)(); }));
    x += w + gap;
  }
}

// SAVE REPLAY and the line that says where it went, between a card's text and its buttons.
void saveReplayRow(GameObject& cardObject, const std::string& prefix) {
  // The card's text ends at 116 + 34 = 150 and its buttons start at 360 - 36 - 70 = 254, so this
  // row has the space between.
  scenes::addSaveReplayRow(cardObject, prefix, kTop, {0, 160}, kControl, 520);
}

void panels(GameObject& canvas, NextlevelManager& nextC, ParkingDisplay& out) {
  platform::Ref<NextlevelManager> next(&nextC);
  GameObject* pause = card(canvas, "PausePanel", "PAUSED", "the yard waits for you", theme::kText);
  Button* resume = button(*pause, "Resume", "RESUME", kGo, kTop, {0, 176}, {240, 64}, 24);
  // RESUME calls the same Pause() as the II button, so that method has to serve for both opening
  // and closing the pause.
  resume->onClick.addListener(call<NextlevelManager>(next, [](NextlevelManager& n) { n.Pause(); }));
  panelButtons(*pause, next, false);
  out.pausePanel = pause->transform().parent()->gameObject().handle();

  GameObject* level = card(canvas, "LevelPanel", "PARKED!", "a clean stop in the bay", kGo);
  saveReplayRow(*level, "Level");
  panelButtons(*level, next, true);
  out.levelPanel = level->transform().parent()->gameObject().handle();

  // No NEXT here, as this card marks the end of the courses. The 30 is fixed text and does not
  // follow the number of entries in courses.json.
  GameObject* win =
      card(canvas, "WinPanel", "ALL 30 BAYS!", "every course of the yard parked", kLit);
  saveReplayRow(*win, "Win");
  panelButtons(*win, next, false);
  out.winPanel = win->transform().parent()->gameObject().handle();

  GameObject* lose = card(canvas, "LosePanel", "CRASHED", "the bus hit an obstacle", kStop);
  saveReplayRow(*lose, "Lose");
  panelButtons(*lose, next, false);
  out.losePanel = lose->transform().parent()->gameObject().handle();
}

}  // namespace

ParkingDisplay buildParkingDisplay(platform::Scene& scene, CarsController& cars,
                                   NextlevelManager& next, NewCamRot& camera,
                                   platform::Ref<LevelsParking> levels) {
  ParkingDisplay out;
  platform::Canvas* driving = platform::makeCanvas(scene, "ParkingCanvas", 0);
  drivingDisplay(driving->gameObject(), cars, next, camera, levels, out);
  platform::Canvas* top = platform::makeCanvas(scene, "ParkingPanels", 10);
  panels(top->gameObject(), next, out);
  addSaveNotice(top->gameObject());
  return out;
}

}  // namespace scenes::parking
