/*
 * Slides the door leaves by moving one shared openness value towards the "isOpen" target each
 * frame.
 */
#include "game/vehicle/bus_door_animator.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

// A parameter that was never set reads false, so doors start out closing.
bool BusDoorAnimator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void BusDoorAnimator::update() {
  const float target = getBool("isOpen") ? 1.0f : 0.0f;
  // At 0.6 s, a 0.03 s frame moves openness by 0.05; zero or negative openSeconds finishes in one
  // frame.
  const float rate = openSeconds > 0 ? time().deltaTime() / openSeconds : 1.0f;
  openness_ = platform::math::moveTowards(openness_, target, rate);
  for (const Leaf& leaf : leaves) {
    if (auto* door = leaf.door.get()) {
      door->transform().setLocalPosition(leaf.closedLocalPosition +
                                         leaf.openLocalOffset * openness_);
    }
  }
}
