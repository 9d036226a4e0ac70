/*
 * Builds the parking yard and, on it, one object tree per course description. buildYard lays the
 * ground, four walls and three alternative floor markings. buildCourses turns each ParkingCourse
 * into a start, a bay, painted lane edges with pointers, obstacles, lesson zones and checks,
 * placed through the small helpers child, render and box. Repeated meshes and materials come from
 * one Kit, while the two bay materials belong to the returned CourseObjects. Courses are left
 * inactive, and the tutorials find them and their zones and checks by object name, so those names
 * must stay stable.
 */
#include "scenes/parking/parking_parts.h"

// Sections: materials / the yard / one course (start, bay, outline, obstacles, pointers,
// lesson zones, checks).

#include <cmath>
#include <string>

#include "game/environment/polyline.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/geometry.h"
#include "scenes/world/layers.h"

namespace scenes::parking {

using ::parking::CourseObstacle;
using ::parking::ObstacleKind;
using ::parking::ParkingCourse;
using platform::GameObject;
using platform::Vec3;
using platform::Vec4;
namespace meshes = platform::meshes;

namespace {

// ---- tuning (metres) -------------------------------------------------------------------------

constexpr float kYardHalf_m = ::parking::kParkingYardHalf_m;
constexpr float kWallHeight_m = 2.2f;
constexpr float kWallThickness_m = 1.0f;
constexpr float kBayWidth_m = 4.2f;
constexpr float kBayLength_m = 14.0f;
// The halves are small zones on the bay's long axis, kHalfOffset_m from its centre: a 11.5 m bus
// covers both only standing lengthwise in the bay (within about 1 m of its centre).
constexpr float kHalfOffset_m = 5.0f;
// With the offset above, a zone spans 4.7 to 5.3 m from the bay's centre. Half of an 11.5 m bus is
// 5.75 m, so the bus can stand 1.05 m off centre before it loses the farther zone.
constexpr float kHalfSize_m = 0.6f;
constexpr float kPointerSpacing_m = 9.0f;
// Straight-line distance to the bay's centre inside which no pointer is placed.
constexpr float kPointerClearOfBay_m = 12.0f;
constexpr float kLaneHalfWidth_m = 3.2f;  // painted course edges either side of the guide
constexpr float kZoneSize_m = 7.0f;       // lesson zones

// The position is in the parent's space, and the rotation is left for the caller to set
// afterwards.
GameObject* child(platform::Scene& s, GameObject& parent, const std::string& name,
                  const Vec3& local = Vec3(0)) {
  GameObject* o = s.createObject(name, &parent.transform());
  o->transform().setLocalPosition(local);
  return o;
}

void render(GameObject& o, std::shared_ptr<platform::Mesh> mesh,
            std::shared_ptr<platform::Material> mat) {
  o.addComponent<platform::MeshRenderer>(std::move(mesh), std::move(mat));
}

// Object origins lie on the ground, so callers pass a centre raised by half the height. The
// collider is returned so that a caller can turn it into a trigger.
platform::BoxCollider* box(GameObject& o, const Vec3& size, const Vec3& centre) {
  auto* c = o.addComponent<platform::BoxCollider>();
  c->setSize(size);
  c->setCenter(centre);
  return c;
}

std::shared_ptr<platform::Material> lit(const Vec4& c, const char* name) {
  return platform::Material::make(c, name);
}

// Unlit, so that ground markings keep their colour whatever the lighting.
std::shared_ptr<platform::Material> paint(const Vec4& c, const char* name) {
  return platform::Material::makeUnlit(c, name);
}

// ---- shared meshes ---------------------------------------------------------------------------

struct Kit {
  std::shared_ptr<platform::Mesh> cone, coneBand, car, carCabin, pointer;
  std::shared_ptr<platform::Material> coneMat, white, barrier, kerb, carMat[4], glass, line,
      pointerMat;
};

// Built on the first call and kept until the program ends, so every course shares the same meshes
// and materials. Changing one of these materials changes each object that uses it.
const Kit& kit() {
  static const Kit k = [] {
    Kit k;
    k.cone = meshes::cone(0.28f, 0.75f, 10);
    k.coneBand = meshes::cylinder(0.2f, 0.1f, 10);
    k.car = meshes::box({1.9f, 0.8f, 4.4f});
    k.carCabin = meshes::box({1.7f, 0.6f, 2.3f});
    // A flat chevron pointing +Z.
    k.pointer = meshes::extrude(
        {{-1.3f, -0.6f}, {0, 0.7f}, {1.3f, -0.6f}, {0.8f, -0.6f}, {0, 0.1f}, {-0.8f, -0.6f}},
        0.03f);
    k.coneMat = lit({1.0f, 0.42f, 0.08f, 1}, "Cone");
    k.white = lit({0.95f, 0.95f, 0.95f, 1}, "ConeBand");
    k.barrier = lit({0.9f, 0.78f, 0.12f, 1}, "Barrier");
    k.kerb = lit({0.62f, 0.62f, 0.6f, 1}, "Kerb");
    const Vec4 cars[4] = {{0.2f, 0.35f, 0.75f, 1},
                          {0.75f, 0.75f, 0.78f, 1},
                          {0.15f, 0.5f, 0.3f, 1},
                          {0.55f, 0.1f, 0.12f, 1}};
    for (int i = 0; i < 4; ++i) k.carMat[i] = lit(cars[i], "ParkedCar");
    k.glass = lit({0.15f, 0.2f, 0.28f, 1}, "CarGlass");
    k.line = paint({0.96f, 0.96f, 0.92f, 1}, "CourseLine");
    k.pointerMat = paint({1.0f, 0.85f, 0.1f, 1}, "Pointer");
    return k;
  }();
  return k;
}

// ---- obstacles -------------------------------------------------------------------------------

void obstacle(platform::Scene& s, GameObject& parent, const CourseObstacle& ob, int index) {
  const Kit& k = kit();
  const std::string name =
      std::string(::parking::obstacleKindName(ob.kind)) + std::to_string(index);
  GameObject* o = child(s, parent, name, {ob.pose.x, 0, ob.pose.z});
  o->transform().setLocalEulerAngles({0, ob.pose.headingDeg, 0});
  // The default for obstacles; the kerb case below replaces it.
  o->setLayer(scenes::layers::kBuildings);
  switch (ob.kind) {
    case ObstacleKind::Cone: {
      o->setTag("Enemy");
      render(*child(s, *o, "Body", {0, 0.375f, 0}), k.cone, k.coneMat);
      render(*child(s, *o, "Band", {0, 0.4f, 0}), k.coneBand, k.white);
      box(*o, {0.5f, 0.75f, 0.5f}, {0, 0.375f, 0});
      break;
    }
    case ObstacleKind::Barrier: {
      o->setTag("Enemy");
      // The length runs along local Z, so the pose's heading points along the barrier, not across
      // it.
      const Vec3 size{0.4f, 1.0f, ob.length_m};
      render(*child(s, *o, "Body", {0, 0.5f, 0}), meshes::box(size), k.barrier);
      box(*o, size, {0, 0.5f, 0});
      break;
    }
    case ObstacleKind::Car: {
      o->setTag("Enemy");
      // The index counts obstacles of every kind in the course, starting at 1, so the fifth
      // obstacle, if a car, gets colour 5 % 4 = 1.
      render(*child(s, *o, "Body", {0, 0.6f, 0}), k.car, k.carMat[index % 4]);
      render(*child(s, *o, "Cabin", {0, 1.3f, -0.2f}), k.carCabin, k.glass);
      // One box for the whole car: the body spans 0.2 to 1.0 m and the cabin 1.0 to 1.6 m, and the
      // collider also closes the gap beneath the body.
      box(*o, {1.9f, 1.6f, 4.4f}, {0, 0.8f, 0});
      break;
    }
    case ObstacleKind::Kerb: {
      // Low enough to mount: a kerb scuffs, it does not fail the level.
      o->setTag("Kerb");
      // Puts the kerb on the same layer as the yard's surface instead of the obstacle layer set
      // before the switch.
      o->setLayer(scenes::layers::kGround);
      const Vec3 size{0.5f, 0.15f, ob.length_m};
      render(*child(s, *o, "Body", {0, 0.075f, 0}), meshes::box(size), k.kerb);
      box(*o, size, {0, 0.075f, 0});
      break;
    }
  }
}

// ---- the bay ---------------------------------------------------------------------------------

GameObject* bay(platform::Scene& s, GameObject& course, const ParkingCourse& c,
                const CourseObjects& shared) {
  GameObject* b = child(s, course, "Bay", {c.bay.x, 0, c.bay.z});
  // Turns the bay's local Z, its long axis, to the heading; the frame and end zones below are laid
  // out in that local space.
  b->transform().setLocalEulerAngles({0, c.bay.headingDeg, 0});
  render(*child(s, *b, "BayFloor", {0, 0.02f, 0}), meshes::plane(kBayWidth_m, kBayLength_m, 1),
         shared.bayFloor);
  // Painted frame: two long sides, the far end and a stop bar.
  world::MeshAccumulator frame;
  // The side lines are centred on the bay's edges, so their outer faces are at 2.1 + 0.09 = 2.19
  // m. The end bars are 4.2 + 0.18 = 4.38 m wide to reach those faces and close the corners, and
  // are moved in by t / 2 to end flush at 7 m.
  const float hw = kBayWidth_m / 2, hl = kBayLength_m / 2, t = 0.18f;
  const Vec4 white(1);
  frame.box({-hw, 0.025f, 0}, {t, 0.01f, kBayLength_m}, 0, white);
  frame.box({hw, 0.025f, 0}, {t, 0.01f, kBayLength_m}, 0, white);
  frame.box({0, 0.025f, hl - t / 2}, {kBayWidth_m + t, 0.01f, t}, 0, white);
  frame.box({0, 0.025f, -hl + t / 2}, {kBayWidth_m + t, 0.01f, t}, 0, white);
  GameObject* outline = child(s, *b, "BayOutline");
  render(*outline, frame.finish("BayOutline"), shared.bayOutline);

  GameObject* zones = child(s, *b, "BayZones");
  const char* names[2] = {"End1", "End2"};
  // End1 lies towards the bay's heading and End2 behind it. Each zone's tag equals its name, which
  // tells the two triggers apart.
  const float offsets[2] = {kHalfOffset_m, -kHalfOffset_m};
  for (int i = 0; i < 2; ++i) {
    GameObject* h = child(s, *zones, names[i], {0, 0, offsets[i]});
    h->setTag(names[i]);
    h->setLayer(scenes::layers::kIgnoreRaycast);
    box(*h, {kHalfSize_m, 2.0f, kHalfSize_m}, {0, 1.0f, 0})->setIsTrigger(true);
  }
  return b;
}

// ---- the guide: painted edges and pointers ---------------------------------------------------

std::vector<std::vector<Vec3>> legs(const ParkingCourse& c) {
  // One polyline per run of the same drive direction.
  std::vector<std::vector<Vec3>> out;
  for (std::size_t i = 1; i < c.path.size(); ++i) {
    // A point's dir describes the segment that leads to it, so a new leg starts from the previous
    // point and neighbouring legs share the place where the direction changes. Directions 1, 1, 1,
    // -1, -1 give points 0 to 2 and 2 to 4. The first point's own dir has no effect.
    if (i == 1 || c.path[i].dir != c.path[i - 1].dir) {
      out.push_back({{c.path[i - 1].x, 0, c.path[i - 1].z}});
    }
    // There is always a leg to extend, because i == 1 opens one. A path with fewer than two points
    // never gets here and yields no legs.
    out.back().push_back({c.path[i].x, 0, c.path[i].z});
  }
  return out;
}

void guide(platform::Scene& s, GameObject& course, const ParkingCourse& c) {
  const Kit& k = kit();
  world::MeshAccumulator lines;
  for (const auto& leg : legs(c)) {
    if (leg.size() < 2) continue;
    // Edges are offset sideways from the line, so each leg gets its own strips: where the path
    // doubles back, left and right swap. Each strip is 0.24 m wide, here from 3.32 to 3.08 m off
    // the guide.
    lines.strip(leg, -kLaneHalfWidth_m - 0.12f, -kLaneHalfWidth_m + 0.12f, 0.015f, Vec4(1));
    lines.strip(leg, kLaneHalfWidth_m - 0.12f, kLaneHalfWidth_m + 0.12f, 0.015f, Vec4(1));
  }
  GameObject* outline = child(s, course, "Outline");
  if (!lines.empty()) render(*outline, lines.finish("CourseOutline"), k.line);

  GameObject* pointers = child(s, course, "Pointers");
  // Unlike the edges, the pointers follow the whole path as one line, so their spacing runs on
  // through changes of direction.
  std::vector<Vec3> all;
  for (const auto& p : c.path) all.push_back({p.x, 0, p.z});
  const ::world::Polyline line(all);
  const Vec3 bayCentre{c.bay.x, 0, c.bay.z};
  int n = 0;
  // Starts one spacing in and stops before the end: a 40 m path is sampled at 9, 18, 27 and 36 m.
  for (float d = kPointerSpacing_m; d < line.length(); d += kPointerSpacing_m) {
    const Vec3 at = line.pointAt(d);
    // Measured directly and not along the path, so an early stretch that passes close to the bay
    // loses its pointers too. Skipped places use up no number, and the names stay consecutive.
    if (platform::math::magnitude(at - bayCentre) < kPointerClearOfBay_m) continue;
    // The heading comes from a point up to 1 m further on, clamped to the path's end. It follows
    // the direction of travel, so on a reversing leg the pointer shows where the bus moves, not
    // where its nose points.
    const Vec3 ahead = line.pointAt(std::min(line.length(), d + 1.0f)) - at;
    GameObject* p = child(s, *pointers, "Pointer" + std::to_string(++n), {at.x, 0.02f, at.z});
    p->transform().setLocalEulerAngles({0, ::world::headingOf(ahead), 0});
    p->setTag("Pointer");
    p->setLayer(scenes::layers::kIgnoreRaycast);
    render(*p, k.pointer, k.pointerMat);
    box(*p, {2.0f, 2.0f, 2.0f}, {0, 1.0f, 0})->setIsTrigger(true);
  }
}

}  // namespace

// ---- the yard --------------------------------------------------------------------------------

Yard buildYard(platform::Scene& scene) {
  Yard y;
  GameObject* root = scene.createObject("Yard");
  // Entry 0 is the one the ground starts with; the other two are only returned.
  y.groundMats = {lit({0.33f, 0.34f, 0.36f, 1}, "YardAsphalt"),
                  lit({0.26f, 0.3f, 0.36f, 1}, "YardBlue"),
                  lit({0.46f, 0.41f, 0.33f, 1}, "YardSand")};
  // Reaches the outer faces of the walls: with a yard half of 50 m and 1 m walls, the side is 102
  // m.
  const float size = 2 * kYardHalf_m + 2 * kWallThickness_m;
  y.ground = child(scene, *root, "Ground");
  y.ground->setTag(scenes::layers::kGroundTag);
  y.ground->setLayer(scenes::layers::kGround);
  render(*y.ground, meshes::plane(size, size, 8), y.groundMats[0]);
  // The box is sunk by half its thickness so that its top matches the visible plane at height 0.
  box(*y.ground, {size, 1.0f, size}, {0, -0.5f, 0});

  GameObject* walls = child(scene, *root, "Walls");
  auto wallMat = lit({0.72f, 0.7f, 0.66f, 1}, "YardWall");
  // Half a thickness beyond the yard's edge, which puts the inner faces exactly at kYardHalf_m.
  // The walls run the full ground size and overlap at the corners, leaving no gap.
  const float h = kYardHalf_m + kWallThickness_m / 2;
  struct W {
    Vec3 at, size;
  };
  const W sides[4] = {{{0, 0, h}, {size, kWallHeight_m, kWallThickness_m}},
                      {{0, 0, -h}, {size, kWallHeight_m, kWallThickness_m}},
                      {{h, 0, 0}, {kWallThickness_m, kWallHeight_m, size}},
                      {{-h, 0, 0}, {kWallThickness_m, kWallHeight_m, size}}};
  int i = 0;
  for (const W& w : sides) {
    GameObject* o = child(scene, *walls, "Wall" + std::to_string(++i), w.at);
    o->setTag("Wall");
    o->setLayer(scenes::layers::kGround);
    render(*child(scene, *o, "Body", {0, kWallHeight_m / 2, 0}), meshes::box(w.size), wallMat);
    box(*o, w.size, {0, kWallHeight_m / 2, 0});
  }

  // The three level-group outlines: painted yard markings that set the groups apart.
  const Vec4 tints[3] = {{0.95f, 0.95f, 0.9f, 1}, {0.55f, 0.8f, 1.0f, 1}, {1.0f, 0.8f, 0.35f, 1}};
  for (int g = 0; g < 3; ++g) {
    world::MeshAccumulator m;
    const float e = kYardHalf_m - 3;
    const float t = 0.3f;
    // A border line inside the walls, then a group pattern in the corners.
    m.box({0, 0.01f, e}, {2 * e, 0.01f, t}, 0, Vec4(1));
    m.box({0, 0.01f, -e}, {2 * e, 0.01f, t}, 0, Vec4(1));
    m.box({e, 0.01f, 0}, {t, 0.01f, 2 * e}, 0, Vec4(1));
    m.box({-e, 0.01f, 0}, {t, 0.01f, 2 * e}, 0, Vec4(1));
    for (int c = 0; c < 4; ++c) {
      // The two low bits of c choose the corner's signs: 0 is (-, -), 1 is (+, -), 2 is (-, +) and
      // 3 is (+, +).
      const float sx = (c & 1) ? 1.f : -1.f, sz = (c & 2) ? 1.f : -1.f;
      // Group g gets g + 2 bars in each corner, so 2, 3 or 4, and the angle below turns them by 0,
      // 45 or 90 degrees.
      for (int k = 0; k <= g + 1; ++k) {
        const float off = 4.0f + 2.5f * static_cast<float>(k);
        m.box({sx * (e - off), 0.01f, sz * (e - 4)}, {t, 0.01f, 6}, static_cast<float>(45 * g),
              Vec4(1));
      }
    }
    GameObject* o = child(scene, *root, "LevelOutline" + std::to_string(g + 1));
    render(*o, m.finish("LevelOutline"), paint(tints[g], "LevelOutline"));
    // Only the first group's marking starts visible, matching the ground material chosen above.
    o->setActive(g == 0);
    y.outlines.push_back(o);
  }
  return y;
}

// ---- courses ---------------------------------------------------------------------------------

CourseObjects buildCourses(platform::Scene& scene, const std::vector<ParkingCourse>& all) {
  CourseObjects out;
  auto floor = platform::Material::makeUnlit({1, 0, 0, 0.45f}, "ParkArea");
  // The floor's alpha of 0.45 needs the transparent mode to blend with the asphalt.
  floor->mode = platform::RenderMode::Transparent;
  out.bayFloor = floor;
  // One instance of each bay material serves every course, so recolouring it recolours all bays.
  // bay() reads both from out, so they must be set before the loop.
  out.bayOutline = platform::Material::makeUnlit({1, 0, 0, 1}, "BaySprite");
  GameObject* root = scene.createObject("Courses");
  for (const ParkingCourse& c : all) {
    // The number is the course's level, not its place in the list. buildParkingTutorials looks up
    // courses 1, 3 and 4 by this name.
    GameObject* course = child(scene, *root, "Course " + std::to_string(c.level));
    // Child 0: the start, lifted so the wheels settle onto the yard.
    GameObject* start = child(scene, *course, "Start", {c.start.x, 0.15f, c.start.z});
    start->transform().setLocalEulerAngles({0, c.start.headingDeg, 0});
    // The bay must be created straight after the start to remain child 1.
    bay(scene, *course, c, out);  // child 1
    guide(scene, *course, c);
    GameObject* obstacles = child(scene, *course, "Obstacles");
    int n = 0;
    for (const CourseObstacle& ob : c.obstacles) obstacle(scene, *obstacles, ob, ++n);
    // Lesson zones and guided-level checks: placed here, given behaviour by the tutorials.
    GameObject* zones = child(scene, *course, "Zones");
    for (const auto& z : c.zones) {
      // The Zones parent has to stay at the course's origin, unrotated: lessonMarks copies these
      // local positions to marks under a different parent.
      GameObject* o = child(scene, *zones, z.name, {z.x, 0, z.z});
      o->setLayer(scenes::layers::kIgnoreRaycast);
      box(*o, {kZoneSize_m, 3.0f, kZoneSize_m}, {0, 1.5f, 0})->setIsTrigger(true);
    }
    GameObject* checks = child(scene, *course, "Checks");
    int k = 0;
    for (const auto& p : c.checks) {
      // A check has no collider; it is a point and a heading, which the tutorials read as position
      // and forward vector. Numbering starts at 1, so the first is Check1.
      GameObject* o = child(scene, *checks, "Check" + std::to_string(++k), {p.x, 0, p.z});
      o->transform().setLocalEulerAngles({0, p.headingDeg, 0});
    }
    course->setActive(false);
    // Handles keep the order of the input list, so an index here matches the same index in all.
    out.courses.push_back(course->handle());
  }
  return out;
}

}  // namespace scenes::parking
