/*
 * Each late update decides whether this stop's bay should glow, switches the highlight object to
 * match, and pulses the fill's opacity only while it is lit. The decision is recomputed from the
 * passenger system's current stop and this object's child zones, so no lit state is stored here.
 */
#include "game/guidance/bay_highlight.h"

#include <cmath>

#include "game/passengers/bus_stop.h"
#include "game/passengers/my_passenger_system.h"
#include "game/state/zone_tags.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

bool BayHighlight::lit() const {
  const MyPassengerSystem* system = MyPassengerSystem::Instance;
  const BusStop* mine = gameObject().getComponent<BusStop>();
  if (!system || !mine || system->currentStop() != mine) return false;
  // The stop's zone goes once the bus has stopped in it: the bay has done its job.
  for (const platform::Transform* child : transform().children()) {
    const platform::GameObject& o = child->gameObject();
    if (o.compareTag(zone_tags::BusStation) && !o.destroyPending()) return true;
  }
  return false;
}

void BayHighlight::lateUpdate() {
  platform::GameObject* h = highlight.get();
  if (!h) return;
  const bool on = lit();
  if (h->activeSelf() != on) h->setActive(on);
  if (!on) return;
  // Wraps the phase within one period, which must not be zero. The phase holds still while the bay
  // is dark.
  phase_s_ = std::fmod(phase_s_ + time().deltaTime(), pulsePeriod_s);
  if (platform::MeshRenderer* r = fill.get(); r && r->material) {
    // k runs 0, 1, 0 over a period: with the defaults, alpha is 0.18 at 0 s and 0.42 at 0.7 s.
    const float k = 0.5f - 0.5f * std::cos(2 * platform::math::kPi * phase_s_ / pulsePeriod_s);
    r->material->setAlpha(minAlpha + (maxAlpha - minAlpha) * k);
  }
}
