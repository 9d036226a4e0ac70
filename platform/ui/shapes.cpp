/*
 * Collects the shapes to draw and drops input that cannot form one: a line needs two points, a
 * polygon three and a circle a positive radius. Each accepted shape is appended, so the order of
 * calls decides what covers what.
 */
#include "platform/ui/shapes.h"

#include <utility>

namespace platform {

void Shapes::addPolyline(std::vector<Vec2> points, Color color, float thickness, bool closed) {
  if (points.size() < 2) return;
  Shape s;
  s.kind = Shape::Kind::Polyline;
  s.points = std::move(points);
  s.color = color;
  s.thickness = thickness;
  s.closed = closed;
  shapes_.push_back(std::move(s));
}

void Shapes::addPolygon(std::vector<Vec2> points, Color color) {
  if (points.size() < 3) return;
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.points = std::move(points);
  s.color = color;
  shapes_.push_back(std::move(s));
}

void Shapes::addCircle(Vec2 centre, float radius, Color color, float outlineThickness) {
  // Written as a negation so that a NaN radius is dropped too.
  if (!(radius > 0)) return;
  Shape s;
  s.kind = Shape::Kind::Circle;
  s.points = {centre};
  s.color = color;
  s.radius = radius;
  s.thickness = outlineThickness;
  shapes_.push_back(std::move(s));
}

}  // namespace platform
