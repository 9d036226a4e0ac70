#pragma once
// Sets up a building's or prop's level-of-detail group from its own meshes: the object's own
// renderer and those of its direct children (at most 9), the same renderers at every level,
// shown down to `val` of the screen height and culled below it. Runs once, on the first frame.

#include "platform/core/component.h"

class LodInitializer : public platform::Component {
 public:
  static constexpr int kSlots = 10;
  // Screen-height fraction below which the object is no longer drawn.
  float val = 0.1f;

  void start() override;
};

// Hides its own object when asked (scene set-up switches optional dressing off with it).
class DisableXp : public platform::Component {
 public:
  void disable();
};
