#pragma once
// Route guidance a player can follow in a career level: the way from the bus to the next
// stop's bay along the lane graph, re-planned when the stop changes or the bus leaves it (not
// every frame), with the driving display's two read-outs it feeds: the turn cue ("turn right in
// 80 m" from turnCueRange_m before each turn until it is taken, "bus stop in 60 m" near the
// stop) and the distance to the stop ("STOP 240 m"). The minimap draws the same route.
//
// Runs in late update, after the bus has moved. Outside career levels, before the first stop
// shows and after the last one is served there is no route: both read-outs are empty and
// their panels hidden.

#include <memory>
#include <optional>
#include <string>

#include "game/environment/road_network.h"
#include "game/guidance/route_track.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Shapes;
class Text;
}  // namespace platform

class RouteGuide : public platform::Component {
 public:
  static RouteGuide* Instance;

  std::shared_ptr<const world::RoadNetwork> network;
  // Read-outs: the texts written and the panels shown while they say something (any may be
  // unset).
  platform::Ref<platform::Text> turnCueText;
  platform::ObjectHandle turnCuePanel;
  // Beside the cue: a bent arrow for a turn, a stop's round mark near the stop; drawn in a
  // square of iconSize units.
  platform::Ref<platform::Shapes> turnCueIcon;
  float iconSize = 44;
  platform::Ref<platform::Text> stopDistanceText;
  platform::ObjectHandle stopDistancePanel;

  // Tuning (metres, seconds).
  float turnCueRange_m = 150;  // a turn's cue shows from this far before its junction
  float stopCueRange_m = 150;  // the stop's cue, once no turn is left before it
  float cueStep_m = 10;        // cue distances are rounded to this
  float distanceCoarseFrom_m = 100;
  float distanceCoarseStep_m = 10;  // the stop distance, at and above distanceCoarseFrom_m
  float offRoute_m = 9;             // farther than this from the route ...
  float offRouteFor_s = 1.0f;       // ... for this long, and the route is planned afresh
  float retryPlan_s = 1.0f;         // when no route could be planned, try again after this

  void awake() override;
  void onDestroy() override;
  void lateUpdate() override;

  // --- Read-outs ----------------------------------------------------------------------------
  bool hasRoute() const { return !track_.empty(); }
  const guidance::RouteTrack& track() const { return track_; }
  // Metres along the route to the next stop; nullopt when there is no route.
  std::optional<float> nextStopDistance_m() const;
  // The cue shown now, "" for none.
  const std::string& turnCue() const { return cue_; }
  // The next stop's bay centre (valid while hasStop()).
  bool hasStop() const { return bay_ >= 0; }
  glm::vec3 stopPosition() const { return stopPosition_; }
  int replans() const { return replans_; }

 private:
  void plan(const glm::vec3& bus, float headingDeg);
  void updateReadouts();
  void clearRoute();
  void drawIcon();

  guidance::RouteTrack track_;
  std::string stopKey_;  // which stop the route leads to
  int bay_ = -1;
  glm::vec3 stopPosition_{0};
  float offRouteTime_s_ = 0;
  float retryIn_s_ = 0;
  int replans_ = 0;
  std::string cue_;
  world::Turn cueTurn_ = world::Turn::None;  // None with a stop cue or none
  std::string iconFor_;                      // the cue kind the icon shows
};
