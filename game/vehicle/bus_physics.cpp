/*
 * Builds the bus's physics from one tuning record: a rigid body, a box shell, four wheel colliders
 * and a centre-of-mass marker. The caller gets pointers to the parts, which belong to their scene
 * objects.
 */
#include "game/vehicle/bus_physics.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"

void tuneBusWheel(platform::WheelCollider& wheel, const BusPhysicsTuning& t) {
  wheel.radius = t.wheelRadius_m;
  wheel.mass = t.wheelMass_kg;
  wheel.suspensionDistance = t.suspensionDistance_m;
  wheel.forceAppPointDistance = t.forceAppPointDistance_m;
  wheel.wheelDampingRate = t.wheelDampingRate_Nms;
  wheel.rollingResistance = t.rollingResistance;
  // The collider sits at its object's origin, so the position set by buildBusPhysics alone decides
  // where the wheel is.
  wheel.center = platform::Vec3(0);
  wheel.suspensionSpring.spring = t.springStiffness_Npm;
  wheel.suspensionSpring.damper = t.springDamper_Nspm;
  wheel.suspensionSpring.targetPosition = t.springTarget;
  wheel.forwardFriction.stiffness = t.forwardFrictionStiffness;
  wheel.sidewaysFriction.stiffness = t.sidewaysFrictionStiffness;
}

BusPhysicsParts buildBusPhysics(platform::GameObject& bus, const BusWheelObjects& wheels,
                                const BusPhysicsTuning& t) {
  BusPhysicsParts parts;

  parts.body = bus.getComponent<platform::RigidBody>();
  if (!parts.body) parts.body = bus.addComponent<platform::RigidBody>();
  parts.body->setMass(t.mass_kg);
  parts.body->setAngularDrag(t.angularDrag_perS);

  // The body and wheels are reused when present, but a shell is added on each call, so build once
  // per bus.
  parts.shell = bus.addComponent<platform::BoxCollider>();
  parts.shell->setSize(t.bodySize_m);
  parts.shell->setCenter(t.bodyCenter_m);

  // A missing wheel object yields a null wheel in the result. Reparenting comes first because the
  // position and rotation set next are relative to the bus.
  auto place = [&](platform::GameObject* object, float x, float z) -> platform::WheelCollider* {
    if (!object) return nullptr;
    if (object->transform().parent() != &bus.transform()) {
      object->transform().setParent(&bus.transform(), false);
    }
    object->transform().setLocalPosition(platform::Vec3(x, t.wheelTopY_m, z));
    object->transform().setLocalRotation(platform::math::identity());
    auto* wheel = object->getComponent<platform::WheelCollider>();
    if (!wheel) wheel = object->addComponent<platform::WheelCollider>();
    tuneBusWheel(*wheel, t);
    return wheel;
  };
  // Right is +x and left is -x: a half track of 1 m puts the front wheels at x 1 and -1.
  parts.frontRight = place(wheels.frontRight, t.halfTrack_m, t.frontAxleZ_m);
  parts.frontLeft = place(wheels.frontLeft, -t.halfTrack_m, t.frontAxleZ_m);
  parts.backRight = place(wheels.backRight, t.halfTrack_m, t.rearAxleZ_m);
  parts.backLeft = place(wheels.backLeft, -t.halfTrack_m, t.rearAxleZ_m);

  // An existing "COM" child is reused and moved. Marker and body take the same value, so they
  // agree until one is changed alone.
  platform::Transform* com = bus.transform().find("COM");
  parts.com = com ? &com->gameObject() : bus.scene().createObject("COM", &bus.transform());
  parts.com->transform().setLocalPosition(t.centerOfMass_m);
  parts.body->setCenterOfMass(t.centerOfMass_m);
  return parts;
}
