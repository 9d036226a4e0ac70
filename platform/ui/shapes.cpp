/*
 * Builds the shape list while recycling point storage. clear() moves each shape's vector into
 * spare_, and next() takes one back per shape added, so refills reuse its capacity. Too few
 * points, or a radius not above zero, adds nothing.
 */
#include "platform/ui/shapes.h"

#include <utility>

namespace platform {

void Shapes::clear() {
  for (Shape& s : shapes_) spare_.push_back(std::move(s.points));
  shapes_.clear();
}

// The returned reference holds only until the next call, since emplace_back may move the list.
Shape& Shapes::next(Shape::Kind kind, std::span<const Vec2> points, Color color) {
  Shape& s = shapes_.emplace_back();
  if (!spare_.empty()) {
    s.points = std::move(spare_.back());
    spare_.pop_back();
  }
  s.points.assign(points.begin(), points.end());
  s.kind = kind;
  s.color = color;
  return s;
}

void Shapes::addPolyline(std::span<const Vec2> points, Color color, float thickness, bool closed) {
  if (points.size() < 2) return;
  Shape& s = next(Shape::Kind::Polyline, points, color);
  s.thickness = thickness;
  s.closed = closed;
}

void Shapes::addPolygon(std::span<const Vec2> points, Color color) {
  if (points.size() < 3) return;
  next(Shape::Kind::Polygon, points, color);
}

void Shapes::addCircle(Vec2 centre, float radius, Color color, float outlineThickness) {
  if (!(radius > 0)) return;
  Shape& s = next(Shape::Kind::Circle, std::span<const Vec2>(&centre, 1), color);
  s.radius = radius;
  s.thickness = outlineThickness;
}

}  // namespace platform
