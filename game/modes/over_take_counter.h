#pragma once
// OverTakeCounter: the trigger zone around the bus (on its "OvertakeCollider" child, shown only
// in a challenge) that counts overtakes into GamePlay::OverTakeAmountDone.
//
// A car counts when it leaves the zone going the bus's way (the forward directions' dot product
// above 0) and it is left behind: it was ahead of the bus's middle at some moment inside the zone
// and leaves behind it. Oncoming cars, a car that pulls away ahead, a car trailing at the zone's
// rear edge and a car returned to the pool (hidden inside the zone) count nothing.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class OverTakeCounter : public platform::Component {
 public:
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
  void onDisable() override { inside_.clear(); }

 private:
  struct Inside {
    platform::ObjectHandle car;
    bool wasAhead = false;
  };
  // The bus: the zone's parent (the zone's own object when it has none).
  const platform::Transform& bus() const;
  bool ahead(const platform::GameObject& car) const;
  Inside* find(const platform::GameObject& car);
  std::vector<Inside> inside_;
};
