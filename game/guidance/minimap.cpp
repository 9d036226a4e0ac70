/*
 * Redraws the whole map from scratch each late update. It first takes the bus's position and
 * heading as the frame that toMap uses, then adds streets, route, cars, stop and bus in that
 * order, so the bus's arrow goes in last. The route and stop come from the route guide, the
 * streets from the network, and the cars from a tag lookup in the scene. Positions pass through
 * toMap, and what leaves the map is culled, cut at the edge or, for the stop, pulled back to it.
 */
#include "game/guidance/minimap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/guidance/route_guide.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/simple_car_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/shapes.h"

namespace {

platform::Vec2 lerp2(platform::Vec2 a, platform::Vec2 b, float t) {
  return a + (b - a) * t;
}

}  // namespace

void Minimap::awake() {
  if (!shapes) shapes = gameObject().getComponent<platform::Shapes>();
}

void Minimap::start() {
  if (getPref(pref::kMinimap) == 0) gameObject().setActive(false);
}

void Minimap::setShown(bool on) {
  setPref(pref::kMinimap, on ? 1 : 0);
  gameObject().setActive(on);
}

platform::Vec2 Minimap::toMap(const glm::vec3& p) const {
  // The offset from the bus is split into parts along its right and its forward; the forward part
  // is subtracted because map y grows downwards. With the defaults, a point 50 m straight ahead
  // lands at (120, 150 - 50 * 0.8) = (120, 110).
  const glm::vec3 d = p - centre_;
  return {busPoint.x + glm::dot(d, right_) * unitsPerMetre,
          busPoint.y - glm::dot(d, forward_) * unitsPerMetre};
}

bool Minimap::inside(platform::Vec2 p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= mapSize.x && p.y <= mapSize.y;
}

void Minimap::lateUpdate() {
  platform::Shapes* s = shapes.get();
  if (!s) return;
  // Everything from the last frame is dropped before the early return below, so without a network
  // or a bus the map is blank and the drawn-item getters report nothing.
  s->clear();
  route_.clear();
  carsShown_ = 0;
  stop_.reset();
  stopOnMap_ = false;
  const SimpleCarController* car = SimpleCarController::Instance;
  if (!network || !car) return;
  const platform::Transform& at = car->transform();
  centre_ = at.position();
  centre_.y = 0;
  // Going through the heading leaves only the bus's turn, not its pitch or roll, in the map's
  // axes.
  forward_ = world::headingVector(world::headingOf(at.forward()));
  right_ = world::rightOf(forward_);

  drawStreets(*s);
  drawRoute(*s);
  drawCars(*s);
  drawStop(*s);
  drawBus(*s);
}

void Minimap::drawStreets(platform::Shapes& s) const {
  // Anything whose points all lie farther than this from the bus is off the map.
  const float reach_m = std::hypot(mapSize.x, mapSize.y) / unitsPerMetre;
  // Tests only the given points, so extra_m must cover how much closer the shape can come between
  // or around them. With the defaults the reach is about 339 / 0.8 = 424 m.
  auto near = [&](std::span<const glm::vec3> pts, float extra_m) {
    for (const glm::vec3& p : pts) {
      const glm::vec2 d(p.x - centre_.x, p.z - centre_.z);
      if (glm::length(d) < reach_m + extra_m) return true;
    }
    return false;
  };
  // The blocks between the streets, a shade lighter than the ground around the city.
  for (const world::Lot& lot : network->lots()) {
    // A lot's 2D y is the world's z. The corners go round the rectangle in order, as a polygon's
    // outline must.
    const std::array<glm::vec3, 4> corners = {
        glm::vec3{lot.min.x, 0, lot.min.y}, glm::vec3{lot.max.x, 0, lot.min.y},
        glm::vec3{lot.max.x, 0, lot.max.y}, glm::vec3{lot.min.x, 0, lot.max.y}};
    if (!near(corners, 0)) continue;
    std::array<platform::Vec2, 4> poly;
    for (std::size_t i = 0; i < corners.size(); ++i) poly[i] = toMap(corners[i]);
    s.addPolygon(poly, lotColor);
  }
  const auto& streets = network->streets();
  for (const world::Segment& seg : network->segments()) {
    const auto& pts = seg.centre.points();
    // No spot on the centre line is farther from one of its points than the line's length, so a
    // long street with distant ends is still kept.
    if (!near(pts, seg.centre.length())) continue;
    std::vector<platform::Vec2>& line = scratch_;
    line.clear();
    for (const glm::vec3& p : pts) line.push_back(toMap(p));
    const bool highway = seg.street >= 0 && streets[static_cast<std::size_t>(seg.street)].highway;
    s.addPolyline(line, highway ? highwayColor : streetColor, 2 * seg.halfWidth_m * unitsPerMetre);
  }
  for (const world::Junction& j : network->junctions()) {
    // Only the centre is tested; the 30 m allows for the surface around it.
    if (!near(std::span<const glm::vec3>(&j.centre, 1), 30)) continue;
    for (const auto& piece : j.surface) {
      std::vector<platform::Vec2>& poly = scratch_;
      poly.clear();
      for (const glm::vec2& p : piece) poly.push_back(toMap({p.x, 0, p.y}));
      s.addPolygon(poly, streetColor);
    }
  }
}

void Minimap::drawRoute(platform::Shapes& s) {
  const RouteGuide* g = guide.get();
  if (!g || !g->hasRoute()) return;
  const world::Polyline& path = g->track().path();
  const float end = path.length();
  // Steps from the bus's place on the route and clamps the last step to the end, so the final
  // point is exact. routeSample_m must be above zero for the loop to advance.
  for (float a = g->track().along();; a = std::min(end, a + routeSample_m)) {
    const platform::Vec2 p = toMap(path.pointAt(a));
    if (!inside(p)) {
      // End the line on the map's edge.
      if (!route_.empty()) {
        const platform::Vec2 q = route_.back();
        // Bisects between the last point inside, q, and the first outside, p. lo stays on the
        // inside, so the added point never falls off the map.
        float lo = 0, hi = 1;
        for (int i = 0; i < 12; ++i) {
          const float mid = 0.5f * (lo + hi);
          (inside(lerp2(q, p, mid)) ? lo : hi) = mid;
        }
        route_.push_back(lerp2(q, p, lo));
      }
      break;
    }
    route_.push_back(p);
    if (a >= end) break;
  }
  if (route_.size() >= 2) {
    // The casing goes in first and 3 units wider, leaving 1.5 units showing on each side.
    s.addPolyline(route_, casingColor, routeWidth + 3);
    s.addPolyline(route_, routeColor, routeWidth);
  } else {
    route_.clear();
  }
}

void Minimap::drawStop(platform::Shapes& s) {
  const RouteGuide* g = guide.get();
  if (!g || !g->hasStop()) return;
  platform::Vec2 p = toMap(g->stopPosition());
  stopOnMap_ = inside(p);
  if (!stopOnMap_) {
    // On the edge, on the line from the bus towards the stop.
    const platform::Vec2 from = busPoint;
    // The same bisection, from the bus, so busPoint must lie inside the map. The span can be long,
    // hence more halvings: 800 units shrink to about 0.01.
    float lo = 0, hi = 1;
    for (int i = 0; i < 16; ++i) {
      const float mid = 0.5f * (lo + hi);
      (inside(lerp2(from, p, mid)) ? lo : hi) = mid;
    }
    p = lerp2(from, p, lo);
    // Pulls the mark's centre one radius back from the edge towards the bus.
    const platform::Vec2 inward = glm::normalize(from - p) * stopRadius;
    p += inward;
  }
  stop_ = p;
  s.addCircle(p, stopRadius, stopColor);
  s.addCircle(p, stopRadius, outlineColor, 2);
}

void Minimap::drawCars(platform::Shapes& s) {
  for (platform::GameObject* car : scene().objectsTagged(trafficTag)) {
    if (!car->activeInHierarchy()) continue;
    const platform::Transform& t = car->transform();
    glm::vec3 centre = t.position();
    glm::vec2 half(0.95f, 2.2f);  // metres, a small car
    if (const auto* shell = car->getComponent<platform::BoxCollider>()) {
      centre = t.transformPoint(shell->center());
      half = glm::vec2(shell->size().x, shell->size().z) * 0.5f;
    }
    // half holds half the width in x and half the length in y. The default car, 1.9 by 4.4 m, is
    // drawn as about 2.5 by 5.7 m.
    half *= carScale;
    // The centre alone decides, so a car at the edge is drawn whole or not at all.
    if (!inside(toMap(centre))) continue;
    const glm::vec3 f = world::headingVector(world::headingOf(t.forward()));
    const glm::vec3 r = world::rightOf(f);
    const std::array<platform::Vec2, 4> outline = {
        toMap(centre + f * half.y - r * half.x), toMap(centre + f * half.y + r * half.x),
        toMap(centre - f * half.y + r * half.x), toMap(centre - f * half.y - r * half.x)};
    s.addPolygon(outline, carColor);
    s.addPolyline(outline, outlineColor.withAlpha(0.6f), 1, true);
    // The outlines' storage is kept from frame to frame (carsShown_ of them are this frame's).
    if (carsShown_ == cars_.size()) cars_.emplace_back();
    cars_[carsShown_++].assign(outline.begin(), outline.end());
  }
}

void Minimap::drawBus(platform::Shapes& s) const {
  const platform::Vec2 c = busPoint;
  // Fixed map units, with the tip at y - 10, which is up; the streets turn instead of the arrow.
  const std::array<platform::Vec2, 3> arrow = {c + platform::Vec2(0, -10), c + platform::Vec2(7, 8),
                                               c + platform::Vec2(-7, 8)};
  s.addPolygon(arrow, busColor);
  s.addPolyline(arrow, outlineColor, 1.5f, true);
}
