#pragma once
// RoadRules: the traffic signals of the city's junctions. Every junction of three or more arms
// (not a map edge) runs one two-group cycle: the arms running north-south (group 0) have green,
// then amber, then all red, then the east-west arms (group 1) do the same. Junctions are offset
// from one another along the cycle so the city does not switch at one instant. The lamps of the
// junctions' signal poles are switched to match. Traffic cars do not read the signals; the
// bus's rule breaks and the autopilot do.
//
// Times are game time (seconds): paused, the signals stand still.

#include <memory>
#include <vector>

#include "game/environment/road_network.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace rules {

enum class SignalLight { Green, Amber, Red };

struct SignalTiming {
  float green_s = 9;
  float amber_s = 4;
  float allRed_s = 1;
  float offset_s = 7;  // junction i's cycle starts i x offset_s later
  float cycle_s() const { return 2 * (green_s + amber_s + allRed_s); }
};

// A junction with signals: three or more arms, not the map's edge.
bool signalled(const world::Junction& junction);
// 0 for an arm running north-south, 1 for east-west (the arm's heading, away from the centre).
int signalGroup(float armHeadingDeg);
// The light an arm's group shows at a time.
SignalLight signalAt(const SignalTiming& timing, int junction, int group, double time_s);
const char* signalName(SignalLight light);

class RoadRules : public platform::Component {
 public:
  static RoadRules* Instance;

  std::shared_ptr<const world::RoadNetwork> network;
  SignalTiming timing;
  // One signal pole's three lamps (red, amber, green from the top).
  struct Pole {
    int junction = -1;
    int group = 0;
    platform::Ref<platform::MeshRenderer> red, amber, green;
  };
  std::vector<Pole> poles;
  std::shared_ptr<platform::Material> redOn, amberOn, greenOn, lampOff;

  // What the arm of a junction shows now; Green for a junction without signals.
  SignalLight light(int junction, float armHeadingDeg) const;

  void awake() override;
  void lateUpdate() override;  // the lamps
  void onDestroy() override;
};

}  // namespace rules
