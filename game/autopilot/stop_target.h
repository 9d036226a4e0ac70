#pragma once
// Where the autopilot goes in a career level: the stop the passenger system has made current,
// its bay centre and the bay's direction of travel. Nothing once the last stop is served or
// outside career levels, so the autopilot cruises then.

#include <optional>

#include "game/autopilot/autopilot.h"

namespace autopilot {

// Reads MyPassengerSystem::Instance each call. The id changes with every stop of every level.
std::optional<Target> careerStopTarget();

}  // namespace autopilot
