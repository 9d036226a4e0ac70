#pragma once
// Keeps the guidance arrow lying in the current stop's bay, a little short of its centre so the
// bus pulls up over it. Placed on the career routes' "RouteArrow"; it follows the stop the
// passenger system is on after every other component has moved for the frame.

#include "platform/core/component.h"

class StopArrowPlacer : public platform::Component {
 public:
  float shortOfCentre_m = 4.0f;
  float lift_m = 0.06f;
  void lateUpdate() override;
};
