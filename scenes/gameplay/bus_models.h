#pragma once
// The garage buses as template objects: low-poly city buses made from boxes, cylinders and
// spheres, each carrying the bus physics (game/vehicle/bus_physics.h) and a SimpleCarController
// wired to every part it drives. The three looks differ in livery, length, roof line and window
// layout; their drive numbers all come from the bus catalogue (assets/buses.json).
//
// Object tree of one bus (names are what the game and the tests look up):
//   <root>  tag "PlayerFollow", layer vehicles; RigidBody, shell BoxCollider, SimpleCarController,
//           BusDoorAnimator
//     BodyCar                 the part that rolls in turns
//       BusMesh               body shell (one merged mesh); children Glass (currentGlass), Sign
//       FrontDoor{L,R}, RearDoor{L,R}   door leaves that slide open
//       LeftLights, RightLights, HeadLights, BrakeLights, ReverseLights   lamps (hidden)
//       Steering              the cab steering wheel (rest pose pitched 51.369 degrees)
//       PassengerAndSeats     seats and seated figures p1 .. p7 (hidden until a stop)
//       HudPanel              the cab dashboard (hidden); child CabFrame, the cab seen from inside
//       CabCam                the cab view's camera (disabled) with its HoodCam
//     WheelColl_FR/FL/BR/BL   physics wheels;  Wheel_FR/FL/BR/BL  visible wheels
//     COM                     centre of mass
//     PickCams/PickCam1, PickCam2   bus-stop cameras outside the doors (hidden)
//     OvertakeCollider        trigger around the bus (hidden)
//     PassengerPaths/FrontDoorPath, RearDoorPath   walking paths from the kerb to each door
//
// Units: metres, degrees. The bus's origin is on the ground under its middle; +Z is the front,
// +X the right-hand side, where the doors are (traffic keeps to the right).

#include <functional>
#include <string>
#include <vector>

#include "game/vehicle/bus_catalogue.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace scenes::gameplay {

enum class RoofLine {
  Flat,        // flat roof with an air-conditioning pod
  Rounded,     // stepped, rounded-looking roof edges
  RaisedRear,  // coach: a raised deck over the rear two thirds
};

enum class WindowLayout {
  Band,      // one long glass band with slim pillars
  Separate,  // separate windows between broad pillars
  Tall,      // deep coach windows with a low belt line
};

struct BusLook {
  std::string name;
  float length_m = 11.5f;
  platform::Vec4 body{0.85f, 0.12f, 0.1f, 1};   // lower body
  platform::Vec4 roof{0.95f, 0.95f, 0.93f, 1};  // roof band
  platform::Vec4 stripe{1, 0.75f, 0.1f, 1};     // belt-line stripe
  platform::Vec4 glass{0.16f, 0.24f, 0.32f, 1};
  RoofLine roofLine = RoofLine::Flat;
  WindowLayout windows = WindowLayout::Band;
  bool rearDoor = true;
};

// The three garage buses, in bus-number order.
const std::vector<BusLook>& busLooks();

// The physics of one look: the catalogue's tuning with the shell and axles fitted to its length.
BusPhysicsTuning physicsFor(const BusLook& look, const BusPhysicsTuning& base);

// The parts a driver component is wired to, for a bus driven by something other than the route
// bus's SimpleCarController (the parking bus).
struct BusDriverParts {
  platform::GameObject* root = nullptr;
  BusPhysicsParts physics;
  platform::GameObject* visibleWheels[4] = {};  // FR, FL, BR, BL
  platform::GameObject* steering = nullptr;
  platform::GameObject* bodyCar = nullptr;
  platform::GameObject* brakeLights = nullptr;
  platform::GameObject* reverseLights = nullptr;
};
using FitDriver = std::function<void(const BusDriverParts&)>;

// A template of bus busNo in the given look. Meshes are built once and shared by every copy;
// each copy gets its own glass material, so fading one bus's windows leaves the others alone.
// With fitDriver given it wires the driver instead of the SimpleCarController and BusContacts.
platform::Template makeBusTemplate(const BusLook& look, const BusCatalogue& catalogue, int busNo,
                                   FitDriver fitDriver = {});

// One template per garage bus (busLooks() order), for LevelInitializer::Cars.
std::vector<platform::Template> makeBusTemplates(const BusCatalogue& catalogue);

}  // namespace scenes::gameplay
