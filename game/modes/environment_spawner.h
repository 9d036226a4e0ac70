#pragma once
// EnvironmentSpawner: keeps one scenery object alive across scene loads. The first copy of a run
// stores itself in Instance and moves its object to the persistent scene; a copy made by a later
// load of the same scene removes its own object at once.
//
// The endless scene gives it an empty object: scenery kept across loads would also stand in the
// menu and every other scene the player goes to next.

#include "platform/core/component.h"

class EnvironmentSpawner : public platform::Component {
 public:
  static EnvironmentSpawner* Instance;

  void awake() override;
  void onDestroy() override;
};
