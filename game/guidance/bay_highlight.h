#pragma once
// Lights up the next stop's bay in the world: on the stop's object (next to its BusStop), it
// shows the `highlight` object (a glowing outline and a translucent fill on the bay, a marker
// post, built by the scene) while this stop is the one the bus is sent to and the bus has not
// yet stopped in it, and pulses the fill's opacity between minAlpha and maxAlpha.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class MeshRenderer;
}

class BayHighlight : public platform::Component {
 public:
  platform::ObjectHandle highlight;
  platform::Ref<platform::MeshRenderer> fill;  // pulsed; may be unset
  float minAlpha = 0.18f;
  float maxAlpha = 0.42f;
  float pulsePeriod_s = 1.4f;

  void lateUpdate() override;
  bool lit() const;

 private:
  float phase_s_ = 0;
};
