/*
 * Builds the driving display and the canvas for the result cards, and ties them to the level
 * controller in two directions. Presses go from a button through a callback into DriveControls,
 * PlayPause or PlayCamera; read-outs go the other way, through text, slider and handle fields
 * filled here for the controllers to use. Panels that come and go start hidden, with a handle
 * stored so that they can be shown later. Creation order matters where controls share a place,
 * because the later one lies on top.
 */
#include "scenes/gameplay/driving_display.h"

// Sections: top bar (pause, read-outs, clock, equipment) / steering panels / pedals and
// selectors / dashboard / overlays / the two canvases.

#include "game/play/drive_controls.h"
#include "game/play/game_play.h"
#include "platform/ui/timed_notice.h"
#include "scenes/frame_rate_overlays.h"
#include "scenes/gameplay/ui_kit.h"
#include "scenes/save_notice_panel.h"

namespace scenes::gameplay {

using namespace ui;
using platform::Button;
using platform::Text;

namespace {

constexpr float kDoorsNotice_s = 2;  // the notice stays this long after the pedal is let go

// A small caption above a read-out.
void caption(GameObject& parent, const std::string& name, const std::string& value, Vec2 pos,
             Vec2 size) {
  text(parent, name, value, 14, kTopLeft, pos, size, platform::TextAlign::Left, true, kTextDim);
}

// ---- top bar ---------------------------------------------------------------------------------

void topBar(GameObject& canvas, GamePlay& gp, DrivingDisplay& out) {
  GamePlayRef ref(&gp);
  // The handlers run long after this function has returned, so they bind a Ref that can be tested
  // for null, not the bare reference that drive() returns.
  platform::Ref<DriveControls> controls(&gp.drive());

  Button* pause = button(canvas, "Pause", "II", kControl, kTopLeft, {24, 20}, {72, 72}, 28, 36);
  clicks(pause, ref);
  onClick(pause, call(platform::Ref<PlayPause>(&gp.pause()), &PlayPause::Pause));
  gp.PauseOn = {pause->gameObject().handle()};

  // Crash counter and fuel gauge share one read-out strip.
  auto* strip = panel(canvas, "StatusPanel", kTopLeft, {110, 20}, {290, 72}, kControl, 16);
  caption(strip->gameObject(), "CrashCaption", "CRASHES", {16, 8}, {120, 18});
  gp.Crash = text(strip->gameObject(), "CrashValue", "0/5", 30, kTopLeft, {16, 26}, {120, 38},
                  platform::TextAlign::Left, true);
  caption(strip->gameObject(), "FuelCaption", "FUEL", {150, 8}, {120, 18});
  platform::Slider* fuel = platform::makeSlider(strip->gameObject(), "FuelBar", 0, 1, 1);
  platform::layoutOf(*fuel).place(kTopLeft, {150, 38}, {124, 16});
  // With a range of 0 to 1 and a start value of 1 the slider serves as a gauge that begins full;
  // without a handle or interaction the player cannot drag it.
  fuel->showHandle = false;
  fuel->interactable = false;
  fuel->fillColor = kGo;
  gp.FuelBar = fuel;

  // The level clock between the two indicator buttons.
  Button* left =
      button(canvas, "IndicatorLeft", "\xC2\xAB", kControl, kTop, {-170, 20}, {80, 72}, 40, 36);
  onClick(left, call(controls, &DriveControls::ToggleLeftIndicator));
  Button* right =
      button(canvas, "IndicatorRight", "\xC2\xBB", kControl, kTop, {170, 20}, {80, 72}, 40, 36);
  onClick(right, call(controls, &DriveControls::ToggleRightIndicator));
  auto* timer = panel(canvas, "Timer", kTop, {0, 20}, {240, 72}, kControl, 16);
  caption(timer->gameObject(), "TimerCaption", "TIME LEFT", {20, 8}, {200, 18});
  gp.TimeDisplay = text(timer->gameObject(), "TimeDisplay", "00:00", 34, kTopLeft, {20, 24},
                        {200, 42}, platform::TextAlign::Left, true, kAmber);
  // The scene builder turns this pointer into the handle kept in LevelInitializer::timer, so it
  // has to be the whole panel and not just the digits.
  out.timer = &timer->gameObject();

  // Last ten seconds: a red warning under the clock.
  auto* warning = panel(canvas, "CountDownTime", kTop, {0, 104}, {300, 46}, kStop, 14);
  // The strip starts at 104, which is 12 below the clock panel's lower edge at 20 + 72 = 92.
  text(warning->gameObject(), "CountDownText", "HURRY UP!", 24, kCentre, {0, 0}, {300, 46},
       platform::TextAlign::Center, true);
  warning->gameObject().setActive(false);
  gp.CountDownTime = warning->gameObject().handle();

  // Route guidance chevrons (shown by the stop controller).
  auto* arrows = panel(canvas, "Arrows", kTop, {0, 160}, {150, 44}, kGo.withAlpha(0.85f), 22);
  text(arrows->gameObject(), "ArrowsText", ">>>", 26, kCentre, {0, 0}, {150, 44},
       platform::TextAlign::Center, true);
  arrows->gameObject().setActive(false);
  gp.Arrows = arrows->gameObject().handle();

  // Equipment, right to left from the corner.
  const Vec2 size{92, 72};
  // Each button in this row is 92 wide and sits 100 further left than the one before, which leaves
  // gaps of 8; the next free place would be at -424.
  Button* camera = button(canvas, "Camera", "VIEW", kControl, kTopRight, {-24, 20}, size, 16);
  onClick(camera, call(platform::Ref<PlayCamera>(&gp.camera()), &PlayCamera::ChangeCamera));
  Button* lights =
      button(canvas, "HeadLights", "LIGHTS", kControl, kTopRight, {-124, 20}, size, 16);
  onClick(lights, call(controls, &DriveControls::ToggleHeadLights));
  Button* hazard = button(canvas, "Hazard", "HAZARD", kControl, kTopRight, {-224, 20}, size, 16);
  onClick(hazard, call(controls, &DriveControls::ToggleDoubleIndicator));
  Button* doors = button(canvas, "Doors", "DOORS", kControl, kTopRight, {-324, 20}, size, 16);
  onClick(doors, call(controls, &DriveControls::ToggleDoors));

  // Each switch shows its state: lit while on; the blinkers flash with the lamps and keep a lit
  // outline between flashes.
  litWhile(*left, controls, &DriveControls::leftIndicatorOn, &DriveControls::leftLampLit);
  litWhile(*right, controls, &DriveControls::rightIndicatorOn, &DriveControls::rightLampLit);
  // Hazard takes its flash phase from the left lamp, so it shares that query with the left
  // indicator and differs only in the switch state it tests.
  litWhile(*hazard, controls, &DriveControls::hazardOn, &DriveControls::leftLampLit);
  litWhile(*lights, controls, &DriveControls::headLightsOn);
  litWhile(*doors, controls, &DriveControls::doorsOpen);
}

// ---- steering panels -------------------------------------------------------------------------

void steeringPanels(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  platform::Ref<DriveControls> controls(&gp.drive());

  // Each steering scheme has a group of its own, so a single setActive on the group shows or hides
  // everything that belongs to it.
  GameObject* paddle = platform::makeGroup(canvas, "PaddleControls");
  Button* steerLeft =
      button(*paddle, "SteerLeft", "<", kControl, kBottomLeft, {28, -30}, {150, 150}, 64, 75);
  onHold(steerLeft, controls, &DriveControls::toggleLeft);
  blocksOrbit(steerLeft, ref);
  Button* steerRight =
      button(*paddle, "SteerRight", ">", kControl, kBottomLeft, {196, -30}, {150, 150}, 64, 75);
  onHold(steerRight, controls, &DriveControls::toggleRight);
  blocksOrbit(steerRight, ref);

  GameObject* wheelPanel = platform::makeGroup(canvas, "SteeringControls");
  platform::SteeringWheel* wheel = platform::makeSteeringWheel(*wheelPanel, "SteeringWheel");
  platform::layoutOf(*wheel).place(kBottomLeft, {30, -24}, {290, 290});
  wheel->maxAngle = 450;
  wheel->returnSpeed = 540;

  GameObject* tiltPanel = platform::makeGroup(canvas, "TiltControls");
  auto* hint = panel(*tiltPanel, "TiltHint", kBottomLeft, {28, -36}, {300, 84}, kControl, 18);
  text(hint->gameObject(), "TiltTitle", "TILT TO STEER", 22, kTopLeft, {20, 12}, {260, 30},
       platform::TextAlign::Left, true);
  text(hint->gameObject(), "TiltKeys", "lean the device left or right", 16, kTopLeft, {20, 46},
       {260, 24}, platform::TextAlign::Left, false, kTextDim);

  // The order is paddles, wheel, tilt; an index into this list keeps its meaning only while that
  // order stays. Just the paddles are left active, so exactly one scheme is visible from the
  // start.
  gp.drive().ControlUI = {paddle->handle(), wheelPanel->handle(), tiltPanel->handle()};
  wheelPanel->setActive(false);
  tiltPanel->setActive(false);
}

// ---- pedals and selectors --------------------------------------------------------------------

void pedals(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  platform::Ref<DriveControls> controls(&gp.drive());

  // Offsets count from the bottom right corner, and each column is stacked by hand: the
  // accelerator reaches 30 + 232 = 262 and the selector above it starts at 280; the brake reaches
  // 30 + 168 = 198 and neutral starts at 216. A taller pedal means moving what stands above it.
  Button* accelerate =
      button(canvas, "Accelerate", "GAS", kGo, kBottomRight, {-32, -30}, {132, 232}, 30, 20);
  onHold(accelerate, controls, &DriveControls::toggleAccelerate);
  blocksOrbit(accelerate, ref);
  Button* brake =
      button(canvas, "Brake", "BRAKE", kStop, kBottomRight, {-184, -30}, {132, 168}, 26, 20);
  onHold(brake, controls, &DriveControls::toggleBrake);
  blocksOrbit(brake, ref);

  // Drive / reverse selector: one button in one place, the other hidden until switched.
  Button* forward =
      button(canvas, "Forward", "DRIVE", kControlLight, kBottomRight, {-32, -280}, {132, 60}, 22);
  onClick(forward, call(controls, &DriveControls::ChangeDirection));
  Button* reverse = button(canvas, "Reverse", "REVERSE", kAmber.withAlpha(0.95f), kBottomRight,
                           {-32, -280}, {132, 60}, 20);
  onClick(reverse, call(controls, &DriveControls::ChangeDirection));
  // Both selectors call the same ChangeDirection, so the one shown is the player's only hint of
  // the direction. DRIVE being visible first has to agree with the direction DriveControls starts
  // in.
  reverse->gameObject().setActive(false);
  gp.drive().Forward_button = forward;
  gp.drive().Backward_button = reverse;

  Button* neutral =
      button(canvas, "Neutral", "N", kControlLight, kBottomRight, {-184, -216}, {132, 50}, 24);
  onClick(neutral, call(controls, &DriveControls::neutralMode));
  litWhile(*neutral, controls, &DriveControls::neutralOn);

  // Engine start over engine stop: once the engine runs the start control hides and the stop
  // control beneath it can be pressed.
  Button* stop = button(canvas, "EngineStop", "STOP", kStop.withAlpha(0.9f), kBottomRight,
                        {-42, -356}, {112, 112}, 22, 56);
  onClick(stop, call(controls, &DriveControls::EngineStop));
  // Has the same rectangle as the stop button and is created after it, which puts it on top; in
  // the opposite order the stop button would take the presses.
  Button* start = button(canvas, "EngineStart", "START", kGo.withAlpha(0.95f), kBottomRight,
                         {-42, -356}, {112, 112}, 22, 56);
  if (auto* img = start->gameObject().getComponent<platform::Image>()) {
    img->outlineColor = Color(1, 1, 1, 0.7f);
    img->outlineThickness = 3;
  }
  // Press and release are bound separately because starting is a hold: CarStart begins it and
  // keyUp tells DriveControls that the finger has left. A plain click would not report the two
  // moments.
  start->onPress.addListener(call(controls, &DriveControls::CarStart));
  start->onRelease.addListener(call(controls, &DriveControls::keyUp));
  gp.drive().engineStart = start;

  Button* horn =
      button(canvas, "Horn", "HORN", kControl, kBottomRight, {-200, -300}, {100, 100}, 20, 50);
  onHold(horn, controls, &DriveControls::ToggleHorn);
  blocksOrbit(horn, ref);
}

// ---- dashboard -------------------------------------------------------------------------------

void dashboard(GameObject& canvas, GamePlay& gp) {
  GamePlayRef ref(&gp);
  platform::Ref<DriveControls> controls(&gp.drive());
  auto* dash = panel(canvas, "Dashboard", kBottom, {0, -22}, {360, 120}, kControl, 22);
  GameObject& d = dash->gameObject();
  gp.drive().speedval = text(d, "SpeedValue", "0", 60, kTopLeft, {24, 10}, {150, 70},
                             platform::TextAlign::Right, true);
  text(d, "SpeedUnit", "km/h", 18, kTopLeft, {180, 48}, {60, 24}, platform::TextAlign::Left, false,
       kTextDim);
  // Despite its name, Speed_txt is the engine speed in rpm and belongs to GamePlay; the road speed
  // is speedval on DriveControls, set above.
  gp.Speed_txt = text(d, "Revs", "0", 16, kTopLeft, {24, 86}, {150, 22}, platform::TextAlign::Right,
                      false, kTextDim);
  text(d, "RevsUnit", "rpm", 14, kTopLeft, {180, 88}, {60, 20}, platform::TextAlign::Left, false,
       kTextDim);

  caption(d, "GearCaption", "GEAR", {262, 12}, {80, 18});
  gp.drive().gearval = text(d, "GearValue", "1", 46, kTopLeft, {262, 30}, {70, 56},
                            platform::TextAlign::Left, true, kAmber);

  // The gear read-out itself says N in neutral; the badge beside the drive badge repeats it
  // where the selectors' state is shown.
  auto* neutral = panel(d, "NeutralIndicator", kTopLeft, {302, 88}, {36, 24}, kAmber, 8);
  text(neutral->gameObject(), "NeutralText", "N", 14, kCentre, {0, 0}, {36, 24},
       platform::TextAlign::Center, true, Color(0.1f, 0.1f, 0.1f));
  neutral->gameObject().setActive(false);
  // geardummy is this N badge, not a gear figure; the figure is gearval.
  gp.drive().geardummy = neutral->gameObject().handle();

  // The decorative drive/reverse badge (swapped by ChangeDirectionDummy).
  Button* fd =
      button(d, "ForwardDummy", "D", kGo.withAlpha(0.85f), kTopLeft, {262, 88}, {36, 24}, 14, 8);
  onClick(fd, call(controls, &DriveControls::ChangeDirectionDummy));
  Button* rd = button(d, "ReverseDummy", "R", kAmber, kTopLeft, {262, 88}, {36, 24}, 14, 8);
  onClick(rd, call(controls, &DriveControls::ChangeDirectionDummy));
  // The two badges share one rectangle, so one of them must be hidden. D starts shown, in step
  // with the DRIVE selector built in pedals().
  rd->gameObject().setActive(false);
  gp.drive().forwardDummy = fd;
  gp.drive().reverseDummy = rd;
}

// ---- overlays --------------------------------------------------------------------------------

// Open doors hold the bus still; a press of the accelerator then says why nothing happens.
void doorsNotice(GameObject& canvas, GamePlay& gp) {
  platform::Ref<DriveControls> controls(&gp.drive());
  auto* notice =
      panel(canvas, "DoorsNotice", kTop, {0, 216}, {440, 60}, platform::theme::kPanel, 16);
  notice->outlineColor = kAmber;
  notice->outlineThickness = 2;
  notice->raycastTarget = false;
  text(notice->gameObject(), "DoorsNoticeText", "Close the doors to drive", 24, kCentre, {0, 0},
       {420, 60}, platform::TextAlign::Center, true);
  notice->gameObject().setActive(false);

  // The component sits on the canvas and not on the notice, so it does not go inactive together
  // with the panel it has to bring up.
  auto* show = canvas.addComponent<platform::TimedNotice>();
  show->target = notice->gameObject().handle();
  show->holdSeconds = kDoorsNotice_s;
  // The condition is stored and called later, so it keeps its own copy of the Ref. If the controls
  // are gone it answers false, which means no blocked pedal. With the 2 s hold, a pedal let go at
  // 5 s leaves the notice up until 7 s.
  show->condition = [controls] {
    const DriveControls* c = controls.get();
    return c && c->driveBlockedByDoors();
  };
}

// The splinters are children of the tinted cover, so the one handle in CrackImage switches the
// whole effect.
void crackOverlay(GameObject& canvas, GamePlay& gp) {
  platform::Image* crack = cover(canvas, "CrackImage", Color(1, 1, 1, 0.06f));
  // The cover lies over the driving controls; if it took pointer input, the pedals and buttons
  // under it would stop responding while it is shown. The bars below are set the same way for the
  // same reason.
  crack->raycastTarget = false;
  GameObject& c = crack->gameObject();
  // A few splinters from a point of impact, drawn as thin bars.
  struct Bar {
    Vec2 pos, size;
  };
  // Each entry is a top left corner followed by a size: the first bar is 300 wide and 3 high and
  // runs from x 760 to 1060 at y 300.
  const Bar bars[] = {{{760, 300}, {300, 3}}, {{900, 180}, {3, 240}}, {{620, 420}, {260, 3}},
                      {{880, 420}, {3, 200}}, {{700, 240}, {3, 120}}, {{980, 330}, {160, 3}}};
  int i = 0;
  for (const Bar& b : bars) {
    platform::Image* line =
        platform::makeImage(c, "Crack" + std::to_string(i++), Color(1, 1, 1, 0.55f));
    platform::layoutOf(*line).place(kTopLeft, b.pos, b.size);
    line->raycastTarget = false;
  }
  c.setActive(false);
  gp.CrackImage = c.handle();
}

}  // namespace

// No part reads what another has built, so the order decides only the layering: the notice comes
// after the controls and the crack cover comes last, over all of them. Only topBar writes to out.
void buildDrivingControls(GameObject& canvas, GamePlay& gamePlay, DrivingDisplay& out) {
  steeringPanels(canvas, gamePlay);
  pedals(canvas, gamePlay);
  dashboard(canvas, gamePlay);
  topBar(canvas, gamePlay, out);
  doorsNotice(canvas, gamePlay);
  crackOverlay(canvas, gamePlay);
}

// Creates both canvases and returns bare pointers to objects that live in the scene, so the result
// is meant for wiring up the scene while it is being built; lasting links are stored as handles.
DrivingDisplay buildDrivingDisplay(platform::Scene& scene, GamePlay& gamePlay) {
  DrivingDisplay out;
  platform::Canvas* driving = platform::makeCanvas(scene, "GamePlayCanvas", 0);
  out.canvas = &driving->gameObject();
  // Needs out.canvas to be set already, since it is dereferenced here; out itself goes along so
  // that the timer panel can be recorded in it.
  buildDrivingControls(*out.canvas, gamePlay, out);
  gamePlay.GamePlayCanvas = out.canvas->handle();

  platform::Canvas* panels = platform::makeCanvas(scene, "GamePlayPanels", 10);
  out.panels = &panels->gameObject();
  // These cards get a canvas of their own because GamePlayCanvas is hidden as a whole, and
  // anything placed on it would vanish too.
  buildResultPanels(*out.panels, gamePlay);
  // On the panels canvas, so it stays up over the result cards (the rate-us reward saves there).
  addSaveNotice(*out.panels);
  addFrameRateOverlays(scene, *out.panels);
  return out;
}

}  // namespace scenes::gameplay
