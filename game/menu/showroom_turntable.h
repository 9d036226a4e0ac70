#pragma once
// Turns its object slowly about the vertical axis: the showroom floor with the bus on show.

#include "platform/core/component.h"

class ShowroomTurntable : public platform::Component {
 public:
  float degreesPerSecond = 12;
  float yaw = 0;  // degrees, the turn so far

  void update() override;
};
