/*
 * Keeps one record per traffic car inside the trigger zone and adds one overtake to GamePlay when
 * a car is left behind. Entering creates the record, staying can only raise its wasAhead flag, and
 * leaving reads the flag, drops the record and decides. Positions and directions are measured
 * against bus(), so they follow the zone's parent.
 */
#include "game/modes/over_take_counter.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "game/play/game_play.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace {
constexpr const char* kTrafficTag = "TrafficVehicle";
}  // namespace

const platform::Transform& OverTakeCounter::bus() const {
  const platform::Transform* parent = transform().parent();
  return parent ? *parent : transform();
}

// The offset's height is dropped, so one vehicle standing higher than the other does not affect
// the answer. With the bus facing +Z, a car 3 m further along gives 3 and is ahead; one exactly
// level gives 0 and is not.
bool OverTakeCounter::ahead(const platform::GameObject& car) const {
  const platform::Transform& b = bus();
  glm::vec3 off = car.transform().position() - b.position();
  off.y = 0;
  return glm::dot(off, b.forward()) > 0;
}

OverTakeCounter::Inside* OverTakeCounter::find(const platform::GameObject& car) {
  for (Inside& i : inside_) {
    if (i.car.get() == &car) return &i;
  }
  return nullptr;
}

void OverTakeCounter::onTriggerEnter(platform::Collider& other) {
  platform::GameObject& car = other.gameObject();
  if (!car.compareTag(kTrafficTag)) return;
  // Forget cars gone from the scene meanwhile.
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                               [](const Inside& i) { return i.car.get() == nullptr; }),
                inside_.end());
  if (Inside* i = find(car)) {
    i->wasAhead = i->wasAhead || ahead(car);
    return;
  }
  inside_.push_back({car.handle(), ahead(car)});
}

void OverTakeCounter::onTriggerStay(platform::Collider& other) {
  platform::GameObject& car = other.gameObject();
  if (!car.compareTag(kTrafficTag)) return;
  if (Inside* i = find(car)) i->wasAhead = i->wasAhead || ahead(car);
}

void OverTakeCounter::onTriggerExit(platform::Collider& other) {
  platform::GameObject& car = other.gameObject();
  if (!car.compareTag(kTrafficTag)) return;
  Inside* i = find(car);
  // Copied before the erase, which leaves i dangling. A car without a record counts as never
  // ahead.
  const bool wasAhead = i && i->wasAhead;
  if (i) inside_.erase(inside_.begin() + (i - inside_.data()));
  // Hidden inside the zone (returned to the pool): it left nothing behind.
  if (!car.activeInHierarchy()) return;
  const bool sameWay = glm::dot(bus().forward(), car.transform().forward()) > 0;
  if (!sameWay || !wasAhead || ahead(car)) return;
  if (GamePlay* gp = GamePlay::instance) gp->OverTakeAmountDone += 1;
}
