#pragma once
// The minimap: a corner map of the streets around the bus that turns with it (the bus's arrow
// stays put, pointing up), with the route to the next stop drawn from the bus onwards, the
// stop marked (at the map's edge while it is farther away) and the traffic around the bus (the
// objects tagged trafficTag) as small outlines, since the chase camera hides what is right in
// front of the bus. Drawn into the platform::Shapes of
// its own widget object each late update, after the route guide has followed the bus.
//
// Map coordinates are the widget's reference units, (0, 0) at its top left, y down. The
// route's line as drawn (drawnRoute) and the stop's mark are kept for tests.
//
// The "Minimap" preference (int, 1 shows the map, the default; 0 hides it) is read when the
// level starts; setShown stores it and shows or hides the map at once.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/environment/road_network.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"

namespace platform {
class Shapes;
}
class RouteGuide;

class Minimap : public platform::Component {
 public:
  std::shared_ptr<const world::RoadNetwork> network;
  platform::Ref<RouteGuide> guide;
  platform::Ref<platform::Shapes> shapes;  // found on this object when unset

  // Layout (widget units) and scale.
  platform::Vec2 mapSize{240, 240};
  platform::Vec2 busPoint{120, 150};  // where the bus sits; more of the map lies ahead of it
  float unitsPerMetre = 0.8f;
  float routeWidth = 6;
  float routeSample_m = 3;  // spacing of the route line's points
  float stopRadius = 8;
  std::string trafficTag = "AICar";
  float carScale = 1.3f;  // cars are drawn this much larger than they are, to be seen

  // Colours.
  platform::Color lotColor = platform::Color::rgba8(46, 62, 54);
  platform::Color streetColor = platform::Color::rgba8(118, 126, 140);
  platform::Color highwayColor = platform::Color::rgba8(120, 112, 96);
  platform::Color routeColor = platform::Color::rgba8(64, 196, 255);
  platform::Color casingColor = platform::Color(0.05f, 0.1f, 0.2f, 0.8f);  // under the route
  platform::Color stopColor = platform::Color::rgba8(72, 220, 110);
  platform::Color busColor = platform::Color::rgba8(255, 196, 40);
  platform::Color outlineColor = platform::Color(1, 1, 1, 0.9f);
  platform::Color carColor = platform::Color::rgba8(236, 92, 80);

  void awake() override;
  void start() override;
  void lateUpdate() override;

  // Stores the preference and shows or hides the map.
  void setShown(bool on);

  // --- What is drawn (map coordinates) ------------------------------------------------------
  // The route from the bus's place on it onwards, up to where it first leaves the map; empty
  // when there is no route.
  const std::vector<platform::Vec2>& drawnRoute() const { return route_; }
  // The stop's mark: on it, or on the map's edge towards it; nullopt when there is no stop.
  std::optional<platform::Vec2> drawnStop() const { return stop_; }
  // True when the stop's mark sits on the stop itself (it is within the map).
  bool stopOnMap() const { return stopOnMap_; }
  // The traffic cars on the map: each a four-corner outline (front left first, clockwise).
  std::span<const std::vector<platform::Vec2>> drawnCars() const {
    return {cars_.data(), carsShown_};
  }
  // A world position on the map as it was last drawn.
  platform::Vec2 toMap(const glm::vec3& world) const;

 private:
  bool inside(platform::Vec2 p) const;
  void drawStreets(platform::Shapes& s) const;
  void drawRoute(platform::Shapes& s);
  void drawStop(platform::Shapes& s);
  void drawCars(platform::Shapes& s);
  void drawBus(platform::Shapes& s) const;

  glm::vec3 centre_{0};
  glm::vec3 forward_{0, 0, 1};
  glm::vec3 right_{1, 0, 0};
  std::vector<platform::Vec2> route_;
  std::optional<platform::Vec2> stop_;
  std::vector<std::vector<platform::Vec2>> cars_;  // the first carsShown_ are this frame's
  std::size_t carsShown_ = 0;
  mutable std::vector<platform::Vec2> scratch_;  // one street or junction piece at a time
  bool stopOnMap_ = false;
};
