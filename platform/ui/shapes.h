#pragma once
// A widget that draws vector shapes inside its rect: polylines, filled convex polygons and
// circles, given in the widget's own reference units with (0, 0) at the rect's top left and y
// growing downwards (a 240 x 240 widget spans 0..240 on both axes). The owner refills the list
// whenever what it shows changes; the interface draws it as it stands, clipped to the rect, in
// list order (later shapes on top), after the widget's Image if it has one.
//
// The shapes are plain data, so a test can read exactly what is drawn without a window.
// Refilling every frame allocates nothing once the list has been this long before: clear()
// keeps the points' storage for the next shapes.
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"

namespace platform {

struct Shape {
  enum class Kind { Polyline, Polygon, Circle };
  Kind kind = Kind::Polyline;
  std::vector<Vec2> points;  // Circle: one point, the centre
  Color color{1, 1, 1, 1};
  float thickness = 1;  // reference units: a polyline's width, a circle's outline (0 fills)
  float radius = 0;     // Circle only
  bool closed = false;  // Polyline only: joins the last point back to the first
};

class Shapes : public Component {
 public:
  bool clipToRect = true;

  void clear();
  void addPolyline(std::span<const Vec2> points, Color color, float thickness, bool closed = false);
  // Convex, in either winding; concave outlines draw wrongly.
  void addPolygon(std::span<const Vec2> points, Color color);
  void addPolyline(std::initializer_list<Vec2> points, Color color, float thickness,
                   bool closed = false) {
    addPolyline(std::span<const Vec2>(points.begin(), points.size()), color, thickness, closed);
  }
  void addPolygon(std::initializer_list<Vec2> points, Color color) {
    addPolygon(std::span<const Vec2>(points.begin(), points.size()), color);
  }
  void addCircle(Vec2 centre, float radius, Color color, float outlineThickness = 0);
  const std::vector<Shape>& shapes() const { return shapes_; }

 private:
  Shape& next(Shape::Kind kind, std::span<const Vec2> points, Color color);
  std::vector<Shape> shapes_;
  std::vector<std::vector<Vec2>> spare_;  // points storage of cleared shapes
};

}  // namespace platform
