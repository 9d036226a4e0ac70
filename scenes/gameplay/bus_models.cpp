#include "scenes/gameplay/bus_models.h"

// Sections: looks / mesh kit / the shared meshes of one look / the template.

#include <cmath>
#include <memory>

#include "game/camera/hood_cam.h"
#include "game/environment/night_lamps.h"
#include "game/modes/over_take_counter.h"
#include "game/play/bus_contacts.h"
#include "game/vehicle/bus_door_animator.h"
#include "game/vehicle/bus_physics.h"
#include "game/vehicle/simple_car_controller.h"
#include "game/vehicle/wheel_collider_to_transform.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/layers.h"

namespace scenes::gameplay {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using platform::Vec4;
namespace math = platform::math;
namespace meshes = platform::meshes;

// ---- looks -------------------------------------------------------------------------------------

const std::vector<BusLook>& busLooks() {
  static const std::vector<BusLook> looks = {
      // City bus: red with a white roof and a yellow belt stripe, one long window band.
      {.name = "CityBus",
       .length_m = 11.5f,
       .body = {0.80f, 0.10f, 0.09f, 1},
       .roof = {0.94f, 0.94f, 0.92f, 1},
       .stripe = {1.00f, 0.78f, 0.12f, 1},
       .glass = {0.14f, 0.22f, 0.30f, 1},
       .roofLine = RoofLine::Flat,
       .windows = WindowLayout::Band},
      // Low-floor bus: shorter, green and cream, separate windows, rounded roof edges.
      {.name = "LowFloorBus",
       .length_m = 10.6f,
       .body = {0.12f, 0.55f, 0.30f, 1},
       .roof = {0.96f, 0.92f, 0.78f, 1},
       .stripe = {0.96f, 0.92f, 0.78f, 1},
       .glass = {0.12f, 0.20f, 0.24f, 1},
       .roofLine = RoofLine::Rounded,
       .windows = WindowLayout::Separate},
      // Coach: longest, deep blue and silver, tall windows and a raised rear deck.
      {.name = "Coach",
       .length_m = 12.4f,
       .body = {0.10f, 0.22f, 0.55f, 1},
       .roof = {0.78f, 0.80f, 0.84f, 1},
       .stripe = {0.30f, 0.75f, 0.95f, 1},
       .glass = {0.10f, 0.14f, 0.20f, 1},
       .roofLine = RoofLine::RaisedRear,
       .windows = WindowLayout::Tall},
  };
  return looks;
}

BusPhysicsTuning physicsFor(const BusLook& look, const BusPhysicsTuning& base) {
  BusPhysicsTuning t = base;
  const float baseLength = base.bodySize_m.z > 0.1f ? base.bodySize_m.z : 11.5f;
  const float k = look.length_m / baseLength;
  t.bodySize_m.z = look.length_m;
  t.frontAxleZ_m = base.frontAxleZ_m * k;
  t.rearAxleZ_m = base.rearAxleZ_m * k;
  return t;
}

namespace {

// ---- mesh kit ----------------------------------------------------------------------------------

// Boxes and other shapes gathered into one merged mesh with vertex colours.
class Kit {
 public:
  void box(const Vec3& centre, const Vec3& size, const Vec4& color,
           const Vec3& eulerDeg = Vec3(0)) {
    parts_.push_back({unitBox(), math::trs(centre, math::euler(eulerDeg), size), color});
  }
  void add(std::shared_ptr<platform::Mesh> mesh, const Vec3& centre, const Vec3& eulerDeg,
           const Vec4& tint = Vec4(1)) {
    parts_.push_back({std::move(mesh), math::trs(centre, math::euler(eulerDeg), Vec3(1)), tint});
  }
  std::shared_ptr<platform::Mesh> finish() const { return meshes::merge(parts_); }
  bool empty() const { return parts_.empty(); }

 private:
  static std::shared_ptr<platform::Mesh> unitBox() {
    static const std::shared_ptr<platform::Mesh> box = meshes::box(Vec3(1), Vec4(1));
    return box;
  }
  std::vector<meshes::BatchPart> parts_;
};

constexpr float kHalfWidth = 1.25f;
constexpr float kFloorY = 0.70f;  // underside of the body
constexpr float kArchTopY = 1.15f;
constexpr float kArchHalfLength = 0.72f;

const Vec4 kDark{0.10f, 0.10f, 0.11f, 1};
const Vec4 kTrim{0.22f, 0.23f, 0.25f, 1};
const Vec4 kChrome{0.72f, 0.74f, 0.76f, 1};
const Vec4 kRearLamp{0.45f, 0.05f, 0.05f, 1};

// Heights that depend on the window layout.
struct Lines {
  float belt;       // bottom of the windows
  float windowTop;  // top of the windows
  float roof;       // top of the roof band
};

// All a window layout decides: the heights, and the pillars between the windows.
struct WindowShape {
  Lines lines;
  float pillarSpacing;  // between pillar centres
  float pillarWidth;
};

const WindowShape& windowShape(WindowLayout layout) {
  static constexpr WindowShape kBand{{1.55f, 2.75f, 3.20f}, 2.2f, 0.16f};
  static constexpr WindowShape kSeparate{{1.60f, 2.70f, 3.15f}, 1.5f, 0.42f};
  static constexpr WindowShape kTall{{1.40f, 2.95f, 3.30f}, 1.9f, 0.22f};
  switch (layout) {
    case WindowLayout::Separate:
      return kSeparate;
    case WindowLayout::Tall:
      return kTall;
    case WindowLayout::Band:
      break;
  }
  return kBand;
}

Lines linesFor(const BusLook& look) {
  return windowShape(look.windows).lines;
}

struct Doors {
  float frontZ;  // centre of the front door opening
  float rearZ;   // centre of the rear door opening
  float width;   // opening width
};

Doors doorsFor(const BusLook& look, const BusPhysicsTuning& physics) {
  const float half = look.length_m / 2;
  Doors d;
  d.width = 1.2f;
  d.frontZ = (half + physics.frontAxleZ_m + kArchHalfLength) / 2;  // between axle and nose
  d.rearZ = (physics.frontAxleZ_m + physics.rearAxleZ_m) / 2 - 0.4f;
  return d;
}

// Pillar positions (z of their centres) and width along the window band.
std::vector<float> pillars(const BusLook& look, const Doors& doors, float& width) {
  const float half = look.length_m / 2;
  const float spacing = windowShape(look.windows).pillarSpacing;
  width = windowShape(look.windows).pillarWidth;
  std::vector<float> zs;
  for (float z = -half + 0.35f; z < half - 1.3f; z += spacing) zs.push_back(z);
  zs.push_back(half - 1.05f);  // the windscreen pillar
  (void)doors;
  return zs;
}

// ---- the shared meshes of one look -------------------------------------------------------------

struct BusMeshes {
  std::shared_ptr<platform::Mesh> body, glass, sign;
  std::shared_ptr<platform::Mesh> headLamps, brakeLamps, tailLamps, reverseLamps, leftLamps,
      rightLamps;
  std::shared_ptr<platform::Mesh> doorLeaf;  // one leaf, centred
  std::shared_ptr<platform::Mesh> wheel;     // axis along x
  std::shared_ptr<platform::Mesh> steering;  // rim and spokes in the x-y plane
  std::shared_ptr<platform::Mesh> seats;
  std::vector<std::shared_ptr<platform::Mesh>> figures;  // p1 .. p7, each at its seat
  std::shared_ptr<platform::Mesh> dashboard;
  std::shared_ptr<platform::Mesh> cabFrame;  // what the cab view sees of the bus from inside
  Lines lines;
  Doors doors;
  float doorLeafWidth = 0.6f;
  std::vector<Vec3> figureSeats;
};

void bodyShell(Kit& k, const BusLook& look, const BusPhysicsTuning& ph, const Lines& ln,
               const Doors& doors) {
  const float half = look.length_m / 2;
  const float w = kHalfWidth * 2;
  const float lowH = ln.belt - kFloorY;
  const float fz = ph.frontAxleZ_m, rz = ph.rearAxleZ_m;
  // Lower body in pieces around the wheel arches, so the wheels show through.
  auto lower = [&](float z0, float z1, float y0) {
    if (z1 - z0 < 0.01f) return;
    k.box({0, (y0 + ln.belt) / 2, (z0 + z1) / 2}, {w, ln.belt - y0, z1 - z0}, look.body);
  };
  lower(-half, rz - kArchHalfLength, kFloorY);
  lower(rz - kArchHalfLength, rz + kArchHalfLength, kArchTopY);
  lower(rz + kArchHalfLength, fz - kArchHalfLength, kFloorY);
  lower(fz - kArchHalfLength, fz + kArchHalfLength, kArchTopY);
  lower(fz + kArchHalfLength, half, kFloorY);
  // Dark wheel-well liners inside the wheels, so nothing shows through the arches.
  for (float z : {fz, rz}) {
    k.box({0, (kFloorY + kArchTopY) / 2 + 0.05f, z}, {1.5f, kArchTopY - kFloorY + 0.1f, 1.5f},
          kDark);
    k.box({0, kArchTopY + 0.01f, z}, {w - 0.02f, 0.04f, kArchHalfLength * 2}, kDark);
  }
  (void)lowH;
  // Belt stripe and a darker skirt line.
  k.box({0, ln.belt - 0.12f, 0}, {w + 0.02f, 0.14f, look.length_m - 0.06f}, look.stripe);
  k.box({0, kFloorY + 0.06f, 0}, {w + 0.02f, 0.12f, look.length_m - 0.3f}, kTrim);
  // Window band: pillars between the glass, full-length header above it.
  float pillarWidth = 0.2f;
  // Side posts only, so the inside stays open when the glass is see-through.
  for (float z : pillars(look, doors, pillarWidth)) {
    for (float side : {-1.0f, 1.0f}) {
      k.box({side * (kHalfWidth - 0.06f), (ln.belt + ln.windowTop) / 2, z},
            {0.12f, ln.windowTop - ln.belt, pillarWidth}, look.roof * Vec4(0.92f, 0.92f, 0.92f, 1));
    }
  }
  // Rear window frame: corner posts and a header, the glass shows between them.
  for (float side : {-1.0f, 1.0f}) {
    k.box({side * (kHalfWidth - 0.12f), (ln.belt + ln.windowTop) / 2, -half + 0.06f},
          {0.24f, ln.windowTop - ln.belt, 0.14f}, look.body);
  }
  k.box({0, ln.belt + 0.06f, -half + 0.06f}, {w, 0.12f, 0.14f}, look.body);
  // Roof band.
  k.box({0, (ln.windowTop + ln.roof) / 2, 0}, {w, ln.roof - ln.windowTop, look.length_m},
        look.roof);
  switch (look.roofLine) {
    case RoofLine::Flat:
      k.box({0, ln.roof + 0.16f, -half * 0.35f}, {1.7f, 0.32f, 2.6f}, kChrome);
      k.box({0, ln.roof + 0.33f, -half * 0.35f}, {1.5f, 0.04f, 2.3f}, kTrim);
      break;
    case RoofLine::Rounded:
      k.box({0, ln.roof + 0.08f, 0}, {w - 0.36f, 0.16f, look.length_m - 0.5f}, look.roof);
      k.box({0, ln.roof + 0.2f, 0}, {w - 0.9f, 0.1f, look.length_m - 1.2f}, look.roof);
      break;
    case RoofLine::RaisedRear: {
      const float deckLength = look.length_m * 0.66f;
      const float deckZ = -half + deckLength / 2;
      k.box({0, ln.roof + 0.2f, deckZ}, {w, 0.4f, deckLength}, look.roof);
      k.box({0, ln.roof + 0.2f, deckZ + deckLength / 2 - 0.3f}, {w, 0.38f, 0.6f}, look.stripe,
            {-20, 0, 0});
      break;
    }
  }
  // Belt-line stripe along the roof edge in the stripe colour.
  k.box({0, ln.windowTop + 0.05f, 0}, {w + 0.02f, 0.08f, look.length_m - 0.1f}, look.stripe);
  // Front: bumper, grille, lamp housings, number plate.
  k.box({0, kFloorY + 0.18f, half + 0.06f}, {w + 0.04f, 0.34f, 0.16f}, kTrim);
  k.box({0, kFloorY + 0.55f, half + 0.02f}, {1.1f, 0.3f, 0.06f}, kDark);
  for (float x : {-0.85f, 0.85f}) {
    k.box({x, kFloorY + 0.55f, half + 0.02f}, {0.48f, 0.26f, 0.06f}, kChrome);
  }
  k.box({0, kFloorY + 0.2f, half + 0.15f}, {0.52f, 0.12f, 0.02f}, Vec4(0.95f, 0.95f, 0.9f, 1));
  // Rear: bumper, dim lamp housings, engine grille.
  k.box({0, kFloorY + 0.18f, -half - 0.06f}, {w + 0.04f, 0.34f, 0.16f}, kTrim);
  k.box({0, kFloorY + 0.7f, -half - 0.01f}, {1.2f, 0.35f, 0.04f}, kDark);
  for (float x : {-0.95f, 0.95f}) {
    k.box({x, kFloorY + 0.6f, -half - 0.02f}, {0.34f, 0.5f, 0.05f}, kRearLamp);
  }
  // Door openings: dark recesses the leaves slide across.
  auto recess = [&](float z) {
    k.box({kHalfWidth + 0.005f, (kFloorY + 0.1f + ln.windowTop) / 2, z},
          {0.02f, ln.windowTop - kFloorY - 0.1f, doors.width + 0.1f}, kDark);
  };
  recess(doors.frontZ);
  if (look.rearDoor) recess(doors.rearZ);
  // Mirrors on arms at the front corners.
  for (float side : {-1.0f, 1.0f}) {
    k.box({side * (kHalfWidth + 0.18f), ln.windowTop - 0.05f, half - 0.2f}, {0.36f, 0.05f, 0.05f},
          kTrim);
    k.box({side * (kHalfWidth + 0.34f), ln.windowTop - 0.35f, half - 0.2f}, {0.08f, 0.5f, 0.22f},
          kTrim);
  }
  // Interior floor and cab dashboard base (seen through the glass at a stop).
  k.box({0, ln.belt + 0.005f, 0}, {w - 0.1f, 0.01f, look.length_m - 0.4f},
        Vec4(0.3f, 0.3f, 0.32f, 1));
}

BusMeshes buildMeshes(const BusLook& look, const BusPhysicsTuning& ph) {
  BusMeshes m;
  m.lines = linesFor(look);
  m.doors = doorsFor(look, ph);
  const Lines& ln = m.lines;
  const float half = look.length_m / 2;

  Kit body;
  bodyShell(body, look, ph, ln, m.doors);
  m.body = body.finish();

  // One glass box spanning the window band and the windscreen, just inside the pillars.
  Kit glass;
  glass.box({0, (ln.belt + ln.windowTop) / 2, 0},
            {kHalfWidth * 2 - 0.04f, ln.windowTop - ln.belt, look.length_m - 0.04f}, Vec4(1));
  // The windscreen goes lower than the side windows.
  glass.box({0, (kFloorY + 0.75f + ln.windowTop) / 2, half - 0.02f},
            {kHalfWidth * 2 - 0.2f, ln.windowTop - kFloorY - 0.75f, 0.04f}, Vec4(1));
  m.glass = glass.finish();

  Kit sign;
  sign.box({0, ln.windowTop + (ln.roof - ln.windowTop) / 2, half + 0.01f},
           {1.7f, (ln.roof - ln.windowTop) * 0.7f, 0.04f}, Vec4(1));
  sign.box({kHalfWidth + 0.01f, ln.windowTop + (ln.roof - ln.windowTop) / 2, m.doors.frontZ - 1.5f},
           {0.03f, (ln.roof - ln.windowTop) * 0.6f, 1.2f}, Vec4(1));
  sign.box({0, ln.windowTop + (ln.roof - ln.windowTop) / 2, -half - 0.01f},
           {0.9f, (ln.roof - ln.windowTop) * 0.6f, 0.04f}, Vec4(1));
  m.sign = sign.finish();

  auto lampPair = [&](float x0, float x1, float y, float z, const Vec3& size) {
    Kit k;
    k.box({x0, y, z}, size, Vec4(1));
    k.box({x1, y, z}, size, Vec4(1));
    return k.finish();
  };
  m.headLamps = lampPair(-0.85f, 0.85f, kFloorY + 0.55f, half + 0.06f, {0.4f, 0.2f, 0.03f});
  m.brakeLamps = lampPair(-0.95f, 0.95f, kFloorY + 0.72f, -half - 0.05f, {0.28f, 0.2f, 0.03f});
  // The night's tail lamps: where the brake lamps are, a hair further in, so a brake lamp
  // coming on shows over them.
  m.tailLamps = lampPair(-0.95f, 0.95f, kFloorY + 0.72f, -half - 0.04f, {0.28f, 0.2f, 0.03f});
  m.reverseLamps = lampPair(-0.95f, 0.95f, kFloorY + 0.45f, -half - 0.05f, {0.24f, 0.12f, 0.03f});
  auto indicators = [&](float side) {
    Kit k;
    const float x = side * (kHalfWidth - 0.12f);
    k.box({x, kFloorY + 0.3f, half + 0.15f}, {0.22f, 0.12f, 0.03f}, Vec4(1));
    k.box({x, kFloorY + 0.98f, -half - 0.05f}, {0.22f, 0.16f, 0.03f}, Vec4(1));
    k.box({side * (kHalfWidth + 0.02f), kFloorY + 0.45f, ph.frontAxleZ_m - 1.1f},
          {0.03f, 0.1f, 0.25f}, Vec4(1));
    return k.finish();
  };
  m.leftLamps = indicators(-1);
  m.rightLamps = indicators(1);

  m.doorLeafWidth = m.doors.width / 2;
  {
    Kit k;
    const float h = ln.windowTop - kFloorY - 0.15f;
    k.box({0, 0, 0}, {0.05f, h, m.doorLeafWidth}, kTrim);
    k.box({0.03f, 0.18f, 0}, {0.02f, h * 0.7f, m.doorLeafWidth - 0.12f}, look.glass);
    k.box({0.04f, -0.1f, 0}, {0.02f, 0.05f, m.doorLeafWidth - 0.1f}, kChrome);
    m.doorLeaf = k.finish();
  }
  {
    Kit k;
    k.add(meshes::cylinder(ph.wheelRadius_m, 0.32f, 14, Vec4(0.08f, 0.08f, 0.08f, 1)), Vec3(0),
          {0, 0, 90});
    k.add(meshes::cylinder(ph.wheelRadius_m * 0.58f, 0.34f, 10, Vec4(0.75f, 0.76f, 0.78f, 1)),
          Vec3(0), {0, 0, 90});
    k.box({0, 0, 0}, {0.35f, 0.08f, ph.wheelRadius_m * 0.9f}, Vec4(0.35f, 0.35f, 0.36f, 1));
    m.wheel = k.finish();
  }
  {
    Kit k;
    // A rim of eight short boxes and a three-spoke cross, all in the wheel's own x-y plane.
    for (int i = 0; i < 8; ++i) {
      const float a = glm::radians(i * 45.0f);
      k.box({0.22f * std::sin(a), 0.22f * std::cos(a), 0}, {0.18f, 0.04f, 0.04f}, kDark,
            {0, 0, -i * 45.0f + 90});
    }
    k.box({0, 0, 0}, {0.42f, 0.04f, 0.03f}, kTrim);
    k.box({0, -0.1f, 0}, {0.04f, 0.2f, 0.03f}, kTrim);
    k.box({0, 0, 0.04f}, {0.09f, 0.09f, 0.04f}, look.stripe);
    m.steering = k.finish();
  }
  // Seats in pairs either side of the aisle, from behind the front door to the back.
  {
    Kit k;
    const Vec4 seatColor{0.18f, 0.26f, 0.52f, 1};
    const float y = ln.belt;
    int seat = 0;
    const float zStart = m.doors.frontZ - m.doors.width / 2 - 0.7f;
    for (float z = zStart; z > -half + 0.6f; z -= 0.95f) {
      if (look.rearDoor && std::abs(z - m.doors.rearZ) < m.doors.width / 2 + 0.3f) continue;
      for (float x : {-0.85f, -0.4f, 0.4f, 0.85f}) {
        k.box({x, y + 0.22f, z}, {0.42f, 0.1f, 0.42f}, seatColor);
        k.box({x, y + 0.52f, z - 0.2f}, {0.42f, 0.55f, 0.08f}, seatColor);
        // Riders spread over the bus: two seats of every three taken, front first.
        if (m.figureSeats.size() < 7 && seat++ % 3 != 1) m.figureSeats.push_back({x, y + 0.27f, z});
      }
    }
    m.seats = k.finish();
  }
  const Vec4 shirts[7] = {{0.85f, 0.3f, 0.2f, 1},  {0.2f, 0.5f, 0.8f, 1}, {0.9f, 0.8f, 0.3f, 1},
                          {0.3f, 0.65f, 0.35f, 1}, {0.6f, 0.3f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1},
                          {0.25f, 0.25f, 0.3f, 1}};
  const Vec4 skins[3] = {{0.93f, 0.76f, 0.62f, 1}, {0.62f, 0.42f, 0.3f, 1}, {0.8f, 0.6f, 0.45f, 1}};
  for (std::size_t i = 0; i < m.figureSeats.size(); ++i) {
    Kit k;
    k.box({0, 0.32f, 0}, {0.34f, 0.48f, 0.22f}, shirts[i % 7]);
    k.box({0, 0.04f, 0.18f}, {0.3f, 0.12f, 0.34f}, Vec4(0.2f, 0.22f, 0.3f, 1));
    k.add(meshes::sphere(0.12f, 5, 8, skins[i % 3]), {0, 0.7f, 0}, Vec3(0));
    m.figures.push_back(k.finish());
  }
  {
    Kit k;
    k.box({0, 0, 0}, {kHalfWidth * 2 - 0.2f, 0.3f, 0.5f}, kDark);
    k.box({-0.75f, 0.16f, -0.05f}, {0.5f, 0.02f, 0.3f}, Vec4(0.2f, 0.8f, 0.9f, 1));
    m.dashboard = k.finish();
  }
  {
    // Seen from the driver's seat the shell shows no face (each faces outwards), so the cab
    // view gets its own frame: windscreen pillars, header, sill, a ceiling and the side walls
    // under the windows, for the front few metres the view can see.
    const Lines& ln = m.lines;
    const float half = look.length_m / 2;
    const float depth = std::min(4.5f, look.length_m / 2);
    const float pillarH = ln.windowTop - ln.belt;
    const Vec4 frame = kTrim;
    Kit k;
    for (float side : {-1.0f, 1.0f}) {
      k.box({side * (kHalfWidth - 0.09f), (ln.belt + ln.windowTop) / 2, half - 0.14f},
            {0.18f, pillarH, 0.22f}, frame);
      k.box({side * (kHalfWidth - 0.04f), (kFloorY + ln.belt) / 2, half - depth / 2},
            {0.08f, ln.belt - kFloorY, depth}, kDark);
    }
    k.box({0, (ln.windowTop + ln.roof) / 2, half - 0.16f},
          {kHalfWidth * 2 - 0.1f, ln.roof - ln.windowTop, 0.26f}, frame);
    k.box({0, ln.belt - 0.05f, half - 0.1f}, {kHalfWidth * 2 - 0.1f, 0.1f, 0.2f}, frame);
    k.box({0, ln.windowTop + 0.06f, half - depth / 2}, {kHalfWidth * 2 - 0.1f, 0.04f, depth},
          Vec4(0.85f, 0.85f, 0.82f, 1));
    m.cabFrame = k.finish();
  }
  return m;
}

// ---- the template ------------------------------------------------------------------------------

GameObject* child(platform::Scene& s, GameObject& parent, const char* name,
                  const Vec3& pos = Vec3(0)) {
  GameObject* o = s.createObject(name, &parent.transform());
  o->transform().setLocalPosition(pos);
  o->setLayer(parent.layer());
  return o;
}

void render(GameObject& o, std::shared_ptr<platform::Mesh> mesh,
            std::shared_ptr<platform::Material> material) {
  o.addComponent<platform::MeshRenderer>(std::move(mesh), std::move(material));
}

std::shared_ptr<platform::Material> lamp(const Vec4& color, const char* name) {
  auto m = platform::Material::makeUnlit(color, name);
  m->receivesFog = false;
  return m;
}

struct SharedLook {
  BusLook look;
  BusPhysicsTuning physics;
  BusControllerTuning controller;
  BusMeshes meshes;
  std::shared_ptr<platform::Material> paint, sign, head, brake, tail, reverse, amber, interior;
  FitDriver fitDriver;
};

GameObject* buildBus(platform::Scene& s, const SharedLook& L) {
  const BusLook& look = L.look;
  const BusMeshes& M = L.meshes;
  const float half = look.length_m / 2;

  GameObject* root = s.createObject(look.name);
  root->setTag("PlayerFollow");
  root->setLayer(scenes::layers::kVehicles);

  GameObject* bodyCar = child(s, *root, "BodyCar");
  GameObject* busMesh = child(s, *bodyCar, "BusMesh");
  render(*busMesh, M.body, L.paint);
  auto glassMaterial = platform::Material::make(look.glass, "BusGlass");
  render(*child(s, *busMesh, "Glass"), M.glass, glassMaterial);
  render(*child(s, *busMesh, "Sign"), M.sign, L.sign);

  // Doors: two leaves per opening, sliding apart along the side.
  auto* doors = root->addComponent<BusDoorAnimator>();
  doors->openSeconds = 0.6f;
  auto door = [&](const char* name, float z, float dir) {
    const Vec3 closed{kHalfWidth + 0.035f, (kFloorY + M.lines.windowTop) / 2 + 0.05f, z};
    GameObject* leaf = child(s, *bodyCar, name, closed);
    render(*leaf, M.doorLeaf, L.paint);
    doors->leaves.push_back({leaf->handle(), closed, {0.09f, 0, dir * M.doorLeafWidth * 0.92f}});
  };
  const float q = M.doorLeafWidth / 2;
  door("FrontDoorL", M.doors.frontZ + q, 1);
  door("FrontDoorR", M.doors.frontZ - q, -1);
  if (look.rearDoor) {
    door("RearDoorL", M.doors.rearZ + q, 1);
    door("RearDoorR", M.doors.rearZ - q, -1);
  }

  auto lampGroup = [&](const char* name, std::shared_ptr<platform::Mesh> mesh,
                       std::shared_ptr<platform::Material> mat) {
    GameObject* g = child(s, *bodyCar, name);
    render(*g, std::move(mesh), std::move(mat));
    g->setActive(false);
    return g;
  };
  GameObject* leftLights = lampGroup("LeftLights", M.leftLamps, L.amber);
  GameObject* rightLights = lampGroup("RightLights", M.rightLamps, L.amber);
  GameObject* headLights = lampGroup("HeadLights", M.headLamps, L.head);
  GameObject* brakeLights = lampGroup("BrakeLights", M.brakeLamps, L.brake);
  GameObject* reverseLights = lampGroup("ReverseLights", M.reverseLamps, L.reverse);
  // After dark the head lamps come on with the light they throw on the road ahead and a red
  // glow behind (flat on the road, so on the root rather than the rolling body).
  GameObject* headBeam = nullptr;
  {
    auto* night = root->addComponent<NightLamps>();
    night->nightOnly.push_back(headLights->handle());
    night->nightOnly.push_back(lampGroup("TailLights", M.tailLamps, L.tail)->handle());
    auto pool = [&](const char* name, std::shared_ptr<platform::Mesh> mesh, Vec4 colour) {
      auto mat = platform::Material::makeUnlit(colour, name);
      mat->mode = platform::RenderMode::Transparent;
      GameObject* g = child(s, *root, name);
      render(*g, std::move(mesh), std::move(mat));
      g->setActive(false);
      night->nightOnly.push_back(g->handle());
      return g;
    };
    headBeam = pool("HeadBeam", headBeamMesh(kHalfWidth * 0.75f, half, 16), {1, 0.94f, 0.76f, 1});
    pool("TailGlow", tailGlowMesh(kHalfWidth * 0.8f, -half), {1, 0.1f, 0.06f, 1});
  }

  GameObject* steering =
      child(s, *bodyCar, "Steering", {-0.72f, M.lines.belt + 0.55f, half - 0.75f});
  steering->transform().setLocalEulerAngles({51.369f, 0, 0});
  render(*child(s, *steering, "Rim"), M.steering, L.interior);

  GameObject* seats = child(s, *bodyCar, "PassengerAndSeats");
  render(*child(s, *seats, "Seats"), M.seats, L.interior);
  std::vector<GameObject*> figures;
  for (std::size_t i = 0; i < M.figures.size(); ++i) {
    const std::string name = "p" + std::to_string(i + 1);
    GameObject* p = s.createObject(name, &seats->transform());
    p->transform().setLocalPosition(M.figureSeats[i]);
    p->setLayer(root->layer());
    render(*p, M.figures[i], L.interior);
    figures.push_back(p);
  }
  seats->setActive(false);

  GameObject* hud = child(s, *bodyCar, "HudPanel", {0, M.lines.belt + 0.3f, half - 0.45f});
  render(*hud, M.dashboard, L.interior);
  render(*child(s, *hud, "CabFrame", {0, -(M.lines.belt + 0.3f), 0.45f}), M.cabFrame, L.interior);
  hud->setActive(false);

  // The cab view: the driver's eyes, behind the wheel, a little down the road.
  GameObject* cabCam = child(s, *bodyCar, "CabCam", {-0.72f, M.lines.belt + 0.85f, half - 1.3f});
  cabCam->transform().setLocalEulerAngles({5, 0, 0});
  {
    auto* cam = cabCam->addComponent<platform::Camera>();
    cam->fieldOfView = 68;
    cam->nearClip = 0.1f;
    cam->setEnabled(false);
  }

  // Wheels: physics wheels first (placed by buildBusPhysics), visible wheels beside them.
  const char* physNames[4] = {"WheelColl_FR", "WheelColl_FL", "WheelColl_BR", "WheelColl_BL"};
  const char* wheelNames[4] = {"Wheel_FR", "Wheel_FL", "Wheel_BR", "Wheel_BL"};
  GameObject* phys[4];
  GameObject* visible[4];
  for (int i = 0; i < 4; ++i) phys[i] = child(s, *root, physNames[i]);
  BusPhysicsParts parts = buildBusPhysics(*root, {phys[0], phys[1], phys[2], phys[3]}, L.physics);
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = phys[i]->transform().localPosition() -
                   Vec3(0, L.physics.suspensionDistance_m * (1 - L.physics.springTarget), 0);
    visible[i] = child(s, *root, wheelNames[i], p);
    render(*child(s, *visible[i], "Tyre"), M.wheel, L.paint);
    // The visible wheel rides on its physics wheel every physics step.
    phys[i]->addComponent<WheelColliderToTransform>()->WheelTransform = visible[i]->handle();
  }

  // Bus-stop cameras: one looking back along the kerb at the front door, one at the rear door.
  GameObject* pickRoot = child(s, *root, "PickCams");
  std::vector<GameObject*> pickCams;
  auto pickCam = [&](const char* name, const Vec3& pos, const Vec3& lookAt) {
    GameObject* c = child(s, *pickRoot, name, pos);
    c->transform().setLocalRotation(math::lookRotation(lookAt - pos));
    auto* cam = c->addComponent<platform::Camera>();
    cam->fieldOfView = 55;
    cam->depth = 2;
    c->setActive(false);
    pickCams.push_back(c);
  };
  // Close to the side, inside the kerbside trees and lamp posts, looking along the bus.
  pickCam("PickCam1", {2.7f, 2.5f, M.doors.frontZ + 5.5f}, {kHalfWidth, 1.5f, M.doors.frontZ - 1});
  pickCam("PickCam2", {2.9f, 2.9f, M.doors.rearZ - 6.0f},
          {kHalfWidth, 1.4f, (M.doors.rearZ + M.doors.frontZ) / 2});

  GameObject* overtake = child(s, *root, "OvertakeCollider", {0, 1.5f, 0});
  overtake->setLayer(scenes::layers::kIgnoreRaycast);
  auto* zone = overtake->addComponent<platform::BoxCollider>();
  zone->setIsTrigger(true);
  zone->setSize({9, 3, look.length_m + 8});
  overtake->addComponent<OverTakeCounter>();
  overtake->setActive(false);

  // Walking paths from the kerb through each door to the aisle (root objects of waypoint
  // lists). The kerb end stays close to the bus: behind a bay cut into the pavement there is
  // little pavement left before the building lots.
  GameObject* paths = child(s, *root, "PassengerPaths");
  std::vector<platform::ObjectHandle> walkPaths;
  auto path = [&](const char* name, float z, float aisleDir) {
    GameObject* p = child(s, *paths, name);
    const float inside = kFloorY + 0.2f;
    const Vec3 points[4] = {{kHalfWidth + 1.3f, 0, z},
                            {kHalfWidth + 0.3f, 0, z},
                            {kHalfWidth - 0.5f, inside, z},
                            {0, inside, z + aisleDir * 1.2f}};
    for (int i = 0; i < 4; ++i) child(s, *p, ("Waypoint" + std::to_string(i)).c_str(), points[i]);
    walkPaths.push_back(p->handle());
  };
  path("FrontDoorPath", M.doors.frontZ, -1);
  if (look.rearDoor) path("RearDoorPath", M.doors.rearZ, 1);

  if (L.fitDriver) {
    BusDriverParts driver;
    driver.root = root;
    driver.physics = parts;
    for (int i = 0; i < 4; ++i) driver.visibleWheels[i] = visible[i];
    driver.steering = steering;
    driver.bodyCar = bodyCar;
    driver.brakeLights = brakeLights;
    driver.reverseLights = reverseLights;
    L.fitDriver(driver);
    return root;
  }
  auto* bus = root->addComponent<SimpleCarController>();
  applyControllerTuning(*bus, L.controller);
  {
    // The cab view looks into the bend, up to 15 degrees at full lock.
    auto* hood = cabCam->addComponent<HoodCam>();
    hood->YMinLimit = -15;
    hood->YMaxLimit = 15;
    hood->lerpSpeed = 4;
    hood->steeringInput = [ref = platform::Ref<SimpleCarController>(bus)] {
      const SimpleCarController* b = ref.get();
      return b ? b->m_horizontalInput : 0.0f;
    };
  }
  bus->COM = parts.com ? parts.com->handle() : platform::ObjectHandle{};
  bus->WheelColl_FR = parts.frontRight;
  bus->WheelColl_FL = parts.frontLeft;
  bus->WheelColl_BR = parts.backRight;
  bus->WheelColl_BL = parts.backLeft;
  bus->Wheel_FR = visible[0]->handle();
  bus->Wheel_FL = visible[1]->handle();
  bus->Wheel_BR = visible[2]->handle();
  bus->Wheel_BL = visible[3]->handle();
  bus->r_body = parts.body;
  bus->Steering = steering->handle();
  bus->BodyCar = bodyCar->handle();
  bus->LeftLights = leftLights->handle();
  bus->RightLights = rightLights->handle();
  bus->HeadLights = headLights->handle();
  bus->HeadBeam = headBeam->handle();
  bus->BrakeLights = brakeLights->handle();
  bus->ReverseLights = reverseLights->handle();
  bus->DoorAnimator = doors;
  for (GameObject* c : pickCams) bus->PickCams.push_back(c->handle());
  bus->PassengerAndSeats = seats->handle();
  bus->BusMesh = busMesh->handle();
  bus->HudPanel = hud->handle();
  bus->CabCam = cabCam->handle();
  platform::ObjectHandle* slots[7] = {&bus->p1, &bus->p2, &bus->p3, &bus->p4,
                                      &bus->p5, &bus->p6, &bus->p7};
  for (std::size_t i = 0; i < figures.size() && i < 7; ++i) *slots[i] = figures[i]->handle();
  bus->currentGlass = glassMaterial;
  bus->WaypointsForPassengers = walkPaths;
  bus->OvertakeCollider = overtake->handle();
  // After the controller: the contacts find it on their own object when created.
  root->addComponent<BusContacts>()->car = bus;
  return root;
}

}  // namespace

platform::Template makeBusTemplate(const BusLook& look, const BusCatalogue& catalogue, int busNo,
                                   FitDriver fitDriver) {
  auto shared = std::make_shared<SharedLook>();
  shared->fitDriver = std::move(fitDriver);
  shared->look = look;
  shared->physics = physicsFor(look, catalogue.physics);
  shared->controller = controllerTuningFor(catalogue, busNo);
  shared->meshes = buildMeshes(look, shared->physics);
  shared->paint = platform::Material::make(Vec4(1), "BusPaint");
  shared->interior = platform::Material::make(Vec4(1), "BusInterior");
  shared->sign = lamp({1.0f, 0.62f, 0.1f, 1}, "BusSign");
  shared->head = lamp({1.0f, 0.97f, 0.85f, 1}, "HeadLamp");
  shared->brake = lamp({1.0f, 0.08f, 0.05f, 1}, "BrakeLamp");
  shared->tail = lamp({0.72f, 0.04f, 0.03f, 1}, "TailLamp");
  shared->reverse = lamp({0.95f, 0.97f, 1.0f, 1}, "ReverseLamp");
  shared->amber = lamp({1.0f, 0.6f, 0.05f, 1}, "IndicatorLamp");
  return platform::Template{look.name,
                            [shared](platform::Scene& s) { return buildBus(s, *shared); }};
}

std::vector<platform::Template> makeBusTemplates(const BusCatalogue& catalogue) {
  std::vector<platform::Template> out;
  const auto& looks = busLooks();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    out.push_back(makeBusTemplate(looks[i], catalogue, static_cast<int>(i)));
  }
  return out;
}

}  // namespace scenes::gameplay
