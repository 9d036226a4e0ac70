#pragma once
// The physics of a route bus in one place, so the scene builder and the tests build the same
// bus: a ~12 t body, one box collider for the shell and four ray-cast wheels on sprung
// suspension. Every number is in BusPhysicsTuning with its unit; assets/buses.json may
// override them (see bus_catalogue.h).
//
// Layout (bus object space, metres; origin on the ground under the middle of the bus, +Z is the
// front, +X the right side):
//   shell box   centred at bodyCenter, bodySize edge lengths, its bottom clear of the wheels
//   wheels      at (+-halfTrack, wheelTopY, frontAxleZ / rearAxleZ): the top of each wheel's
//               travel; the wheel centre hangs up to suspensionDistance below it
//   COM         child object named "COM" at centerOfMass (SimpleCarController copies its local
//               position into the body's centre of mass when it is created)

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

struct BusPhysicsTuning {
  float mass_kg = 12000;
  float angularDrag_perS = 0.3f;
  platform::Vec3 bodySize_m{2.5f, 2.6f, 11.5f};
  platform::Vec3 bodyCenter_m{0, 2.0f, 0};
  platform::Vec3 centerOfMass_m{0, 0.9f, 0};

  float halfTrack_m = 1.05f;
  float frontAxleZ_m = 3.6f;
  float rearAxleZ_m = -3.2f;
  float wheelTopY_m = 0.57f;  // puts the origin on the ground at rest

  float wheelRadius_m = 0.5f;
  float wheelMass_kg = 90;
  float suspensionDistance_m = 0.3f;
  float forceAppPointDistance_m = 0.3f;
  float wheelDampingRate_Nms = 2.0f;
  float rollingResistance = 0.010f;  // torque = this x load x radius
  float springStiffness_Npm = 400000;
  float springDamper_Nspm = 24000;
  float springTarget = 0.5f;  // fraction of travel, 0 extended .. 1 compressed
  float forwardFrictionStiffness = 1.0f;
  float sidewaysFrictionStiffness = 1.0f;
};

// The four wheel objects of a bus (each a child of the bus object), in the bus's own naming.
struct BusWheelObjects {
  platform::GameObject* frontRight = nullptr;
  platform::GameObject* frontLeft = nullptr;
  platform::GameObject* backRight = nullptr;
  platform::GameObject* backLeft = nullptr;
};

struct BusPhysicsParts {
  platform::RigidBody* body = nullptr;
  platform::BoxCollider* shell = nullptr;
  platform::WheelCollider* frontRight = nullptr;
  platform::WheelCollider* frontLeft = nullptr;
  platform::WheelCollider* backRight = nullptr;
  platform::WheelCollider* backLeft = nullptr;
  platform::GameObject* com = nullptr;
};

// Adds the RigidBody and the shell collider to the bus object, places the four wheel objects at
// their axle positions and gives each a tuned WheelCollider, and makes (or reuses) the "COM"
// child. A missing wheel object is skipped (its part stays nullptr). Call it before the bus's
// SimpleCarController is added, so the controller finds the body and springs when it wakes.
BusPhysicsParts buildBusPhysics(platform::GameObject& bus, const BusWheelObjects& wheels,
                                const BusPhysicsTuning& tuning = {});

// Gives one wheel the tuned radius, travel, spring and friction.
void tuneBusWheel(platform::WheelCollider& wheel, const BusPhysicsTuning& tuning);
