#pragma once
// The motorbike templates: a low-poly motorbike and rider on four ray-cast wheels (two close
// pairs, one under each visible wheel), with a BikeTrafficHandler, three look-ahead sensors,
// brake lights and a looping engine sound. Every number is in MotorbikeModel with its unit.
//
// Object tree of one bike (bike space: origin on the ground under the middle, +Z the front):
//   <name>          tag "AICar" on layer 2 (ignored by ray casts): RigidBody that may only
//                   turn about the vertical (a bike has no flip recovery, so it must not fall
//                   over), the shell box the bus counts crashes with, BikeTrafficHandler,
//                   AudioSource
//     Body          tag "TrafficVehicle": the same box on the ray-cast layers
//     Model         frame, tank, seat, forks, head lamp; "Rider" (legs, body, arms, helmet)
//     BackLight     the brake lamp, shown during a stop
//     WC_FL WC_FR WC_BL WC_BR      WheelColliders
//     Wheel_F Wheel_B              the visible wheels, on the left colliders' pose
//     F_MidSensor F_LeftSensor F_RightSensor   ray origins at the front wheel

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/template.h"

struct MotorbikeModel {
  std::string name = "Roadster";
  platform::Vec4 paint{0.1f, 0.1f, 0.12f, 1};
  platform::Vec4 riderJacket{0.6f, 0.1f, 0.1f, 1};
  platform::Vec4 helmet{0.95f, 0.95f, 0.95f, 1};
  float length_m = 2.1f;
  float width_m = 0.8f;   // handlebars
  float height_m = 1.6f;  // top of the rider's helmet
  float mass_kg = 260;    // bike and rider
  float maxSpeed_kmh = 40;
  float maxSteerAngle_deg = 35;
  float sensorLength_m = 10;
  float sensorHeight_m = 0.7f;
  float sideSensorOffset_m = 0.45f;  // the side rays, either side of the middle one
  float wheelRadius_m = 0.32f;
  float wheelBase_m = 1.4f;
  float halfTrack_m = 0.25f;  // each wheel's pair of colliders sits this far either side
  float suspensionDistance_m = 0.15f;
  float springStiffness_Npm = 20000;
  float springDamper_Nspm = 2200;
  float springTarget = 0.5f;
  float tyreGrip = 2.2f;
  float shellClearance_m = 0.2f;
};

MotorbikeModel roadsterModel();
MotorbikeModel scooterModel();
MotorbikeModel tourerModel();
std::vector<MotorbikeModel> motorbikeModels();

platform::Template motorbikeTemplate(const MotorbikeModel& model);
std::vector<platform::Template> motorbikeTemplates();
