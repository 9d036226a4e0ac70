#pragma once
// Keeps a visible wheel on its physics wheel: put it on the object that carries the
// WheelCollider and point WheelTransform at the wheel mesh. The pose is copied every physics
// step, so it is exact at the rate the wheel moves. Every bus (route and parking) and every
// traffic car carries one per wheel.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/wheel_collider.h"

class WheelColliderToTransform : public platform::Component {
 public:
  platform::ObjectHandle WheelTransform;

  void start() override;
  void fixedUpdate() override;

 private:
  platform::Ref<platform::WheelCollider> WC;
};
