#include "game/autopilot/stop_target.h"

#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "game/state/zone_tags.h"
#include "game/state/global_values.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace autopilot {

namespace {
constexpr float kBayStopKmh = 10;  // BusContacts::stopSpeed_kmh
}  // namespace

std::optional<Target> careerStopTarget() {
  // Outside career levels the passenger system lives for one frame with its records loaded;
  // it must not send the bus to route 1's first stop meanwhile.
  if (VelstraPkg::MyGlobalValues::lvlmode != static_cast<int>(LevelMode::Career)) {
    return std::nullopt;
  }
  const MyPassengerSystem* system = MyPassengerSystem::Instance;
  if (!system) return std::nullopt;
  const BusStop* stop = system->currentStop();
  if (!stop) return std::nullopt;

  const platform::Transform& at = stop->transform();
  Target t;
  t.position = at.position();
  // The zone is what grades the stop; once it has (and is gone) the stop itself stands there.
  for (const platform::Transform* child : at.children()) {
    if (child->gameObject().compareTag(zone_tags::BusStation)) {
      t.position = child->position();
      t.position.y = at.position().y;
      break;
    }
  }
  t.headingDeg = at.eulerAngles().y;
  t.stop = true;
  // The bay grades where the bus first drops below its stop pace.
  t.passKmh = kBayStopKmh;
  t.id = system->levelIndex() * 1000 + system->stopCompleted();
  return t;
}

}  // namespace autopilot
