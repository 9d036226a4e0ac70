#pragma once
// The traffic car templates: low-poly physics cars on four ray-cast wheels, each with a
// Vehicle_TrafficHandler, three look-ahead sensors, a spawn safety zone, wheel models and a
// looping engine sound. Every number is in TrafficCarModel with its unit.
//
// Object tree of one car (car space: origin on the ground under the middle, +Z the front):
//   <name>            tag "AICar" on layer 2 (ignored by ray casts): RigidBody, the shell box
//                     the bus counts crashes with, Vehicle_TrafficHandler, AudioSource
//     Body            tag "TrafficVehicle": the same box on the ray-cast layers, so traffic
//                     sensors see "TrafficVehicle" while the bus's contacts read "AICar"
//     Model           the visible body (lower box, cabin, windows, lights)
//     WC_FL WC_FR WC_BL WC_BR      WheelColliders at the top of each wheel's travel, each with
//                                  a WheelColliderToTransform moving its wheel model
//     Wheel_FL ... Wheel_BR        wheel models
//     F_MidSensor F_LeftSensor F_RightSensor   ray origins just ahead of the front bumper
//     SafetyCollider  AISafetyCollider with a trigger box a little larger than the car; hidden

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/template.h"

struct TrafficCarModel {
  std::string name = "Car";
  platform::Vec3 size_m{1.8f, 1.45f, 4.4f};  // width, roof height, length
  float cabinLength = 0.55f;                 // share of the length under the roof
  float cabinHeight = 0.45f;                 // share of the height above the waist
  platform::Vec4 color{0.8f, 0.1f, 0.1f, 1};
  float mass_kg = 1200;
  // The model's top speed; the driver keeps to the lane's pace below it.
  int maxSpeed_kmh = 120;
  // What the driver allows itself: sideways pull in a bend, well inside what the tyres hold
  // (about 2 g at tyreGrip 2.2), and the braking it plans with.
  float cornerAccel_mps2 = 3.5f;
  float plannedBrake_mps2 = 3.0f;
  int maxSteerAngle_deg = 45;
  float sensorLength_m = 10;     // a little over the stopping distance from top speed
  float sensorHeight_m = 0.85f;  // above the ground: below a bus's floor line is not enough
  // The side rays tilted down by this much (degrees). A car that braked for a vehicle keeps its
  // braking drag until a ray meets something else; on an open road with nothing beside it, side
  // rays that reach the road surface a little short of their length give it that something.
  float sideSensorPitch_deg = 0;
  float wheelRadius_m = 0.32f;
  float wheelInset_m = 0.75f;  // axle distance from either end of the car
  float suspensionDistance_m = 0.2f;
  float springStiffness_Npm = 75000;
  float springDamper_Nspm = 7000;
  float tyreGrip = 2.2f;  // friction curve stiffness, both directions
  // What a tyre spinning or locked still pulls, as a share of its peak: the driver keeps its
  // drive torque under this, so it also sets how briskly a car pulls away.
  float tyreSlideGrip = 0.8f;
  float springTarget = 0.5f;
  float shellClearance_m = 0.3f;  // ground to the bottom of the shell box
  // The shell boxes reach this far above the roof, unseen. Two cars put inside each other (a
  // car a burst shows for the first time has no spawn safety period) are pushed apart along
  // the lane or sideways by the shortest way out; with boxes only as tall as the car that way
  // was up, and one car ended on the other's roof and rode along on it.
  float shellHeadroom_m = 2.0f;
  platform::Vec3 safetyMargin_m{0.4f, 0.2f, 1.0f};  // added to the size for the safety zone
};

// The models the game ships: small to large, slow to fast.
TrafficCarModel hatchbackModel();
TrafficCarModel sedanModel();
TrafficCarModel taxiModel();
TrafficCarModel vanModel();
TrafficCarModel pickupModel();
TrafficCarModel estateModel();
std::vector<TrafficCarModel> trafficCarModels();

// A template building one car of the model. The meshes and materials of a model are made once
// and shared by every copy (the renderer draws them instanced).
platform::Template trafficCarTemplate(const TrafficCarModel& model);
platform::Template hatchbackCar();
platform::Template sedanCar();
platform::Template taxiCar();
platform::Template vanCar();
platform::Template pickupCar();
platform::Template estateCar();
std::vector<platform::Template> trafficCarTemplates();

// The layer of the shell box that carries "AICar" (the ray casts' ignore layer).
inline constexpr int kTrafficShellLayer = 2;
