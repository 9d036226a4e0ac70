#include "scenes/parking/parking_tutorials.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/autopilot/parking_autopilot.h"
#include "game/play/outcome_components.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager2.h"
#include "game/vehicle/cars_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/shapes.h"
#include "platform/ui/widget_factory.h"

namespace scenes::parking {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using namespace platform::anchor;

// The look of the hints.
constexpr Color kAmber = platform::theme::kAccent;
constexpr Color kTagFace = Color::rgba8(255, 186, 40, 235);
constexpr Color kTagText = Color::rgba8(30, 24, 10);
constexpr Color kChevron = Color(1, 1, 1, 1);
constexpr float kMarkerSize = 52;   // the blinking disc on a pedal, reference units
constexpr float kMarkerInset = 10;  // from the pedal's bottom edge
constexpr float kTagHeight = 40;
constexpr float kTagGap = 46;  // from a control's top edge to its tag's bottom
constexpr Vec2 kArrowSize{44, 30};
constexpr float kArrowBob = 8;  // reference units an arrow moves up and down
constexpr float kArrowBob_s = 0.8f;
constexpr float kSideGap = 8;  // between a control, a side arrow and its tag
// The steering controls' area, bottom left (the two paddles' span; the wheel fits inside it),
// and the chevrons beside it.
constexpr Vec2 kSteerAreaAt{28, -30}, kSteerAreaSize{318, 150};
constexpr Vec2 kChevronsAt{370, -150};

// The course furniture of the lessons.
constexpr float kMarkSize_m = 3;  // the floor mark at a lesson zone
constexpr float kMarkLift_m = 0.03f;
constexpr float kSignalOffset_m = 4.5f;  // the level-4 signal stands beside the lane
constexpr float kSignalHeight_m = 3.6f;
constexpr float kSignalArm_m = 2.2f;

// Steering asked for by the paddles, the arrow keys or a tilted device beyond this.
constexpr float kTiltSteer_g = 0.1f;

GameObject* childNamed(GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (platform::Transform* t : parent->transform().children()) {
    if (t->gameObject().name() == name) return &t->gameObject();
  }
  return nullptr;
}

// An object laid out exactly over `target` (whose parents fill the canvas, as the driving
// display's groups do), to place hints around a control.
GameObject* over(GameObject& layer, GameObject& target, const std::string& name) {
  auto* frame = layer.scene().createObject(name, &layer.transform());
  auto& rt = platform::layoutOf(*frame);
  if (auto* src = target.getComponent<platform::RectTransform>()) {
    rt.anchorMin = src->anchorMin;
    rt.anchorMax = src->anchorMax;
    rt.pivot = src->pivot;
    rt.anchoredPosition = src->anchoredPosition;
    rt.size = src->size;
  }
  return frame;
}

platform::Image* image(GameObject& parent, const std::string& name, Color color, Vec2 anchor,
                       Vec2 position, Vec2 size, float radius) {
  auto* img = platform::makeImage(parent, name, color);
  platform::layoutOf(*img).place(anchor, position, size);
  img->cornerRadius = radius;
  img->raycastTarget = false;
  return img;
}

// Where a tag and its arrow sit: over the control pointing down, or beside it (to its right)
// pointing left.
enum class Side { Above, Right };

// A tag with a short caption: its bottom kTagGap over the top of `frame`, or beyond the arrow
// at the frame's right.
GameObject* tag(GameObject& frame, const std::string& name, const std::string& caption, float width,
                Side side) {
  platform::Image* face =
      side == Side::Above
          ? image(frame, name, kTagFace, kTop, {0, -kTagGap - kTagHeight}, {width, kTagHeight},
                  kTagHeight * 0.5f)
          : image(frame, name, kTagFace, kRight, {2 * kSideGap + kArrowSize.y + width, 0},
                  {width, kTagHeight}, kTagHeight * 0.5f);
  platform::placed::text(face->gameObject(), name + "Text", caption, 18, kCentre, {0, 0},
                         {width - 12, kTagHeight}, platform::TextAlign::Center, true, kTagText);
  return &face->gameObject();
}

// An arrow between a tag and its control, bobbing away from the control and back, in real time.
GameObject* arrow(GameObject& frame, const std::string& name, Side side) {
  auto* o = frame.scene().createObject(name, &frame.transform());
  auto* shapes = o->addComponent<platform::Shapes>();
  Vec2 rest, bobBy;
  if (side == Side::Above) {
    rest = {0, -kTagGap + 4};  // its tip just clear of the control
    bobBy = {0, -kArrowBob};
    platform::layoutOf(*o).place(kTop, rest, kArrowSize);
    shapes->addPolygon({{0, 0}, {kArrowSize.x, 0}, {kArrowSize.x * 0.5f, kArrowSize.y}}, kAmber);
  } else {
    const Vec2 size{kArrowSize.y, kArrowSize.x};
    rest = {kSideGap + size.x, 0};
    bobBy = {kArrowBob, 0};
    platform::layoutOf(*o).place(kRight, rest, size);
    shapes->addPolygon({{0, size.y * 0.5f}, {size.x, 0}, {size.x, size.y}}, kAmber);
  }
  auto* anim = o->addComponent<platform::ClipAnimation>();
  platform::Clip bob;
  bob.name = "Bob";
  bob.loop = true;
  bob.ease = platform::Ease::InOut;
  bob.move = {{0, rest}, {kArrowBob_s * 0.5f, rest + bobBy}, {kArrowBob_s, rest}};
  anim->addClip(bob);
  anim->playOnEnable = "Bob";
  anim->unscaledTime = true;
  return o;
}

// Four squares with a chevron each, lit in turn by the lesson: `glyph` points the way, and the
// squares are ordered so the light runs that way too.
GameObject* chevrons(GameObject& parent, const std::string& name, const char* glyph,
                     bool rightwards) {
  auto* row = image(parent, name, Color(0, 0, 0, 0), kBottomLeft, kChevronsAt, {244, 56}, 0);
  for (int i = 0; i < 4; ++i) {
    const int slot = rightwards ? i : 3 - i;
    auto* sq = image(row->gameObject(), name + std::to_string(i), kChevron, kLeft,
                     {slot * 62.0f, 0}, {56, 56}, 12);
    platform::placed::text(sq->gameObject(), "Glyph", glyph, 30, kCentre, {0, 0}, {56, 56},
                           platform::TextAlign::Center, true, kTagText);
  }
  return &row->gameObject();
}

// The lesson's spot on a pedal: a disc in the pedal's lower part, clear of its label (a settled
// lesson leaves it solid white).
platform::Image* marker(GameObject& layer, GameObject* control, const std::string& name) {
  if (!control) return nullptr;
  GameObject* frame = over(layer, *control, name + "Frame");
  float height = 0;
  if (auto* rt = control->getComponent<platform::RectTransform>()) height = rt->size.y;
  const float below = std::max(0.0f, height * 0.5f - kMarkerSize * 0.5f - kMarkerInset);
  return image(*frame, name, Color(1, 1, 1, 0), kCentre, {0, below}, {kMarkerSize, kMarkerSize},
               kMarkerSize * 0.5f);
}

CheckLine lineAt(GameObject* check) {
  CheckLine line;
  if (!check) return line;
  line.point = check->transform().position();
  line.direction = check->transform().forward();
  return line;
}

// Translucent squares on the ground at the lesson zones, so the player sees where they are.
GameObject* lessonMarks(platform::Scene& scene, GameObject& course, GameObject& zones) {
  auto* marks = scene.createObject("LessonMarks", &course.transform());
  auto mat = platform::Material::makeUnlit({1, 0.73f, 0.16f, 1}, "LessonMark");
  mat->setAlpha(0.35f);
  auto mesh = platform::meshes::plane(kMarkSize_m, kMarkSize_m);
  for (platform::Transform* z : zones.transform().children()) {
    auto* m = scene.createObject(z->gameObject().name() + "Mark", &marks->transform());
    m->transform().setLocalPosition(z->localPosition() + Vec3(0, kMarkLift_m, 0));
    m->addComponent<platform::MeshRenderer>(mesh, mat);
  }
  return marks;
}

// A signal post beside the lane at course 4's check; its arm (child 1) lifts after the
// slow-down.
GameObject* guideSignal(platform::Scene& scene, GameObject& course, GameObject& check) {
  auto* signal = scene.createObject("GuideSignal", &course.transform());
  const Vec3 right = check.transform().rotation() * platform::math::kRight;
  signal->transform().setPosition(check.transform().position() + right * kSignalOffset_m);
  signal->transform().setRotation(check.transform().rotation());
  auto* post = scene.createObject("Post", &signal->transform());
  post->transform().setLocalPosition({0, kSignalHeight_m * 0.5f, 0});
  post->addComponent<platform::MeshRenderer>(
      platform::meshes::box({0.22f, kSignalHeight_m, 0.22f}),
      platform::Material::make({0.35f, 0.37f, 0.4f, 1}, "SignalPost"));
  auto* arm = scene.createObject("Arm", &signal->transform());
  arm->transform().setLocalPosition({0, kSignalHeight_m - 0.2f, 0});
  auto* board = scene.createObject("Board", &arm->transform());
  board->transform().setLocalPosition({0, 0, -kSignalArm_m * 0.5f});
  board->addComponent<platform::MeshRenderer>(
      platform::meshes::box({0.12f, 0.32f, kSignalArm_m}),
      platform::Material::make({0.86f, 0.18f, 0.16f, 1}, "SignalArm"));
  return signal;
}

}  // namespace

void buildParkingTutorials(platform::Scene& scene) {
  GameObject* bus = scene.findAny("ParkingBus");
  GameObject* canvas = scene.findAny("ParkingCanvas");
  if (!bus || !canvas) return;
  auto* cars = scene.findObjectOfType<CarsController>(true);
  auto* next = scene.findObjectOfType<NextlevelManager>(true);
  platform::Ref<CarsController> carsRef = cars;
  platform::Ref<NextlevelManager> nextRef = next;

  GameObject* hints = platform::makeGroup(*canvas, "TutorialHints");
  GameObject* go = scene.findAny("Accelerate");
  GameObject* brake = scene.findAny("Brake");
  GameObject* direction = scene.findAny("Forward");

  // The lessons of course 1.
  GameObject* overlay = platform::makeGroup(*hints, "LessonOverlay");
  overlay->setActive(false);
  std::vector<platform::Ref<platform::Image>> lessonHints = {
      marker(*overlay, go, "LessonGo"), marker(*overlay, brake, "LessonBrake")};
  auto* park = image(*overlay, "LessonPark", Color(1, 1, 1, 0), kTop, {0, 84}, {300, 48}, 24);
  platform::placed::text(park->gameObject(), "LessonParkText", "STOP IN THE BAY", 22, kCentre,
                         {0, 0}, {290, 48}, platform::TextAlign::Center, true, kTagText);
  park->gameObject().setActive(false);
  lessonHints.push_back(park);
  for (auto [name, glyph, rightwards] :
       {std::tuple{"LessonSteerLeft", "<", false}, std::tuple{"LessonSteerRight", ">", true}}) {
    GameObject* row = chevrons(*overlay, name, glyph, rightwards);
    row->setActive(false);
    lessonHints.push_back(row->getComponent<platform::Image>());
  }

  GameObject* course1 = scene.findAny("Course 1");
  GameObject* zones = childNamed(course1, "Zones");
  if (zones) {
    GameObject* marks = lessonMarks(scene, *course1, *zones);
    for (platform::Transform* z : zones->transform().children()) {
      auto* lesson = z->gameObject().addComponent<TutorialManager>();
      lesson->Player = bus->handle();
      lesson->tutorialsGO = {overlay->handle(), marks->handle()};
      lesson->UI = lessonHints;
      lesson->touchDisabled = [nextRef] { return nextRef && nextRef->istouchDisable; };
    }
  }

  // The guided levels 1 to 4.
  struct Guide {
    GameObject* control;
    const char* name;
    const char* caption;
    float width;
    Side side;
  };
  GameObject* steerFrame = scene.createObject("GuideSteerFrame", &hints->transform());
  platform::layoutOf(*steerFrame).place(kBottomLeft, kSteerAreaAt, kSteerAreaSize);
  const Guide guides[4] = {{go, "GuideGo", "HOLD TO DRIVE", 170, Side::Above},
                           {direction, "GuideDirection", "TAP: D / R", 140, Side::Above},
                           {steerFrame, "GuideSteer", "STEER", 120, Side::Right},
                           {brake, "GuideBrake", "BRAKE", 120, Side::Above}};
  auto* guideObject = scene.createObject("ParkingTutorial");
  auto* guide = guideObject->addComponent<TutorialManager2>();
  for (const Guide& g : guides) {
    if (!g.control) {
      guide->UI.emplace_back();
      guide->Arrows.emplace_back();
      continue;
    }
    GameObject* frame = g.control == steerFrame
                            ? steerFrame
                            : over(*hints, *g.control, std::string(g.name) + "Frame");
    guide->UI.push_back(tag(*frame, g.name, g.caption, g.width, g.side)->handle());
    GameObject* a = arrow(*frame, std::string(g.name) + "Arrow", g.side);
    a->setActive(false);
    guide->Arrows.push_back(a->handle());
  }
  guide->Player = bus->handle();
  guide->steer = scene.findObjectOfType<platform::SteeringWheel>(true);
  guide->drivingDirection = [carsRef] { return carsRef ? carsRef->Direction : 1; };
  platform::Engine* engine = &scene.engine();
  // The parking autopilot stands in for a player who answers the steering hint at once; it
  // steers only where its path bends, so it would otherwise wait at the hold for ever.
  platform::Ref<autopilot::ParkingAutopilot> pilot =
      scene.findObjectOfType<autopilot::ParkingAutopilot>(true);
  guide->steeringRequested = [carsRef, engine, pilot] {
    if (pilot && pilot->isActiveAndEnabled()) return true;
    auto* c = carsRef.get();
    auto* input = engine->module<platform::Input>();
    if (c && (c->Left || c->Right)) return true;
    if (input && (input->key("Left") || input->key("Right"))) return true;
    const bool tilt = c && c->AssignedControl != 0 && c->AssignedControl != 1;
    return tilt && input && std::fabs(input->acceleration().x) > kTiltSteer_g;
  };
  guide->holdLine = lineAt(childNamed(childNamed(scene.findAny("Course 3"), "Checks"), "Check1"));
  GameObject* course4 = scene.findAny("Course 4");
  GameObject* check4 = childNamed(childNamed(course4, "Checks"), "Check1");
  guide->slowLine = lineAt(check4);
  if (course4 && check4) guide->obj = guideSignal(scene, *course4, *check4)->handle();

  // "?" shows every guide tag: the control legends.
  platform::Ref<TutorialManager2> guideRef = guide;
  auto* help = platform::placed::button(*canvas, "TutorialHelp", "?", Color::rgba8(24, 30, 42, 200),
                                        kTopLeft, {108, 28}, {56, 56});
  help->onClick.addListener([guideRef] {
    if (auto* g = guideRef.get()) g->Enable_UI();
  });
}

}  // namespace scenes::parking
