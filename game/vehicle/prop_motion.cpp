/*
 * Animates props by game time: Rotation turns its object about a wandering axis, and Lights steps
 * two lamps through a repeating cycle.
 */
#include "game/vehicle/prop_motion.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace m = platform::math;

void Rotation::awake() {
  // The axis is timed from here, so its wander begins at zero however late the object appears.
  started_ = time().time();
}

void Rotation::lateUpdate() {
  const float t = static_cast<float>(time().time() - started_);
  const platform::Vec3 axis{m::pingPong(t * rotSpeedX, rotLengthX),
                            m::pingPong(t * rotSpeedY, rotLengthY),
                            m::pingPong(t * rotSpeedZ, rotLengthZ)};
  if (m::magnitude(axis) < 1e-6f) return;  // the first instant: no axis yet
  const platform::Quat turn = m::angleAxis(rotSpeedAll * time().deltaTime(), m::normalized(axis));
  transform().setLocalRotation(transform().localRotation() * turn);
}

void Lights::awake() {
  show(0);
  // Phase 0 is already showing, so the first change waits one whole phase; from 3 the modulo wraps
  // to 0.
  invokeRepeating(kSequence, kPhase_s, kPhase_s, [this] { show((phase_ + 1) % 4); });
}

void Lights::show(int phase) {
  phase_ = phase;
  const bool on0 = phase == 0 || phase == 2;
  const bool on1 = phase == 0 || phase == 1;
  if (auto* o = light0.get()) o->setActive(on0);
  if (auto* o = light1.get()) o->setActive(on1);
}
