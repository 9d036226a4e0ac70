#include "scenes/menu/showroom.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "game/camera/garage_orbit.h"
#include "game/menu/showroom_turntable.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace scenes::menu {

namespace {

using platform::Mat4;
using platform::Vec3;
using platform::Vec4;
namespace meshes = platform::meshes;

constexpr float kWidth_m = 2.5f;
constexpr float kWheelRadius_m = 0.5f;
constexpr float kStageRadius_m = 7.0f;
constexpr float kTurn_degPerS = 14.0f;
constexpr float kStartYaw_deg = 215.0f;  // the bus first shows its front and door side
// The stage's top stands a little above the floor (so the two never fight for the same
// depth); its amber rim a little lower, still above the floor.
constexpr float kStageTop_m = 0.05f;
// Round the stage, the one stretch of floor a bus's shadow reaches: a 3 m bus under the
// showroom's light at 42 degrees throws it about 3.3 m past its 6.1 m corners.
constexpr float kShadowedFloorRadius_m = 11.0f;
constexpr float kOrbitHeight_m = 1.5f;     // the point the showroom camera circles
constexpr float kOrbitSideShift_m = 3.4f;  // camera left of its line of sight

Mat4 at(Vec3 p) {
  return glm::translate(Mat4(1), p);
}

// The colour goes into the box's own mesh and the part's colour stays white, which is why buses of
// different liveries can share one white material.
void box(std::vector<meshes::BatchPart>& parts, Vec3 centre, Vec3 size, Vec4 colour) {
  parts.push_back({meshes::box(size, colour), at(centre), Vec4(1)});
}

// Models the bus with y = 0 at the road, +z to the front and +x on the door side, centred on its
// length. Parts overlap on purpose, and trim stands a centimetre or so proud of what it covers, so
// that no two visible faces share a plane and flicker. The axles sit 2.3 m in from the ends, so a
// look must be well over 4.6 m long.
std::shared_ptr<platform::Mesh> busMesh(const gameplay::BusLook& look) {
  std::vector<meshes::BatchPart> parts;
  const float L = look.length_m;
  const float half = L * 0.5f;
  const Vec4 tyre{0.08f, 0.08f, 0.09f, 1};
  const Vec4 rim{0.72f, 0.74f, 0.78f, 1};
  const Vec4 lamp{1.0f, 0.95f, 0.78f, 1};
  const Vec4 tail{0.85f, 0.08f, 0.06f, 1};
  const Vec4 dark{0.12f, 0.13f, 0.15f, 1};
  const float sill = 0.32f;  // underside above the road
  const float belt = look.windows == gameplay::WindowLayout::Tall ? 1.25f : 1.45f;
  const float top = 3.0f;  // roof line
  // Lower body, window band, roof.
  box(parts, {0, sill + belt * 0.5f, 0}, {kWidth_m, belt, L}, look.body);
  // The glass fills what is left between the lower body and the 0.3 m roof slab: 3.0 - 0.32 - 1.45
  // - 0.3 = 0.93 m, or 1.13 m with Tall windows. Changing sill, belt or top therefore leaves no
  // gap.
  const float glassH = top - sill - belt - 0.3f;
  box(parts, {0, sill + belt + glassH * 0.5f, 0}, {kWidth_m - 0.04f, glassH, L - 0.3f}, look.glass);
  box(parts, {0, top - 0.15f, 0}, {kWidth_m, 0.3f, L}, look.roof);
  // Pillars between windows: broad for separate windows, slim for a band.
  int pillars = look.windows == gameplay::WindowLayout::Band ? 7 : 5;
  float pillarW = look.windows == gameplay::WindowLayout::Separate ? 0.45f : 0.14f;
  // Both ends are included, so 5 gives six pillars. For a 12 m bus they run from z = -5.4 to 5.4
  // in steps of 2.16. One box spans the full width and shows as a pillar on both sides.
  for (int i = 0; i <= pillars; ++i) {
    float z = -half + 0.6f + (L - 1.2f) * i / pillars;
    box(parts, {0, sill + belt + glassH * 0.5f, z}, {kWidth_m + 0.02f, glassH, pillarW}, look.body);
  }
  // Belt-line stripe and a dark skirt.
  box(parts, {0, sill + belt - 0.12f, 0}, {kWidth_m + 0.03f, 0.16f, L + 0.02f}, look.stripe);
  box(parts, {0, sill + 0.1f, 0}, {kWidth_m + 0.02f, 0.2f, L + 0.02f}, dark);
  // Roof details.
  switch (look.roofLine) {
    case gameplay::RoofLine::Flat:
      box(parts, {0, top + 0.17f, -half * 0.35f}, {1.6f, 0.34f, 2.6f}, look.roof);
      break;
    case gameplay::RoofLine::Rounded:
      box(parts, {0, top + 0.08f, 0}, {kWidth_m - 0.5f, 0.16f, L - 0.8f}, look.roof);
      break;
    case gameplay::RoofLine::RaisedRear:
      // The raised part covers 62% of the length, centred a tenth of the length behind the middle,
      // so it stops short of the tail by 9% of the length.
      box(parts, {0, top + 0.25f, -half * 0.2f}, {kWidth_m, 0.5f, L * 0.62f}, look.roof);
      box(parts, {0, top + 0.1f, -half * 0.2f}, {kWidth_m + 0.03f, 0.1f, L * 0.62f}, look.stripe);
      break;
  }
  // Front: windscreen, destination sign, lamps; rear: window and tail lamps.
  box(parts, {0, sill + belt + glassH * 0.5f, half + 0.01f}, {kWidth_m - 0.3f, glassH, 0.04f},
      look.glass);
  // Its face is 1 cm ahead of the windscreen's, whose top edge it overlaps.
  box(parts, {0, top - 0.35f, half + 0.02f}, {1.6f, 0.28f, 0.04f}, {1.0f, 0.62f, 0.1f, 1});
  for (float x : {-0.9f, 0.9f}) {
    box(parts, {x, sill + 0.45f, half + 0.02f}, {0.42f, 0.2f, 0.04f}, lamp);
    box(parts, {x, sill + 0.55f, -half - 0.02f}, {0.3f, 0.36f, 0.04f}, tail);
  }
  box(parts, {0, sill + belt + glassH * 0.5f, -half - 0.01f},
      {kWidth_m - 0.6f, glassH * 0.7f, 0.04f}, look.glass);
  // Doors on the right-hand side.
  for (float z : {half - 1.4f, look.rearDoor ? -0.4f : 99.0f}) {
    if (z > half) continue;
    box(parts, {kWidth_m * 0.5f + 0.01f, sill + 1.25f, z}, {0.04f, 2.3f, 1.2f}, look.glass);
  }
  // Wheels with wheel-arch shadows.
  const float axle = half - 2.3f;
  for (float z : {axle, -axle}) {
    for (float x : {-kWidth_m * 0.5f + 0.14f, kWidth_m * 0.5f - 0.14f}) {
      // The quarter turn about z lays the cylinder's axis across the bus. Centred one radius up,
      // the tyre just touches y = 0.
      Mat4 m = glm::rotate(at({x, kWheelRadius_m, z}), glm::radians(90.0f), Vec3(0, 0, 1));
      parts.push_back({meshes::cylinder(kWheelRadius_m, 0.34f, 14, tyre), m, Vec4(1)});
      // Scaling x by 1.04 and adding 2 cm of width brings the rim about 5 cm out past the tyre, on
      // either side.
      Mat4 h = glm::rotate(at({x * 1.04f, kWheelRadius_m, z}), glm::radians(90.0f), Vec3(0, 0, 1));
      parts.push_back({meshes::cylinder(0.27f, 0.36f, 10, rim), h, Vec4(1)});
    }
  }
  return meshes::merge(parts);
}

platform::GameObject* placeBus(platform::Scene& scene, const gameplay::BusLook& look,
                               platform::Transform* parent) {
  // Made on the first call and shared by every bus after that, so a change to it shows on them
  // all.
  static auto material = platform::Material::make(Vec4(1), "ShowroomBus");
  platform::GameObject* bus = scene.createObject(look.name, parent);
  bus->addComponent<platform::MeshRenderer>(busMesh(look), material);
  return bus;
}

// The turntable sits on the parent object, so the disc, the ring and whatever is later parented to
// it turn together.
platform::GameObject* stage(platform::Scene& scene, const char* name, Vec3 at) {
  auto* o = scene.createObject(name);
  o->transform().setLocalPosition(at);
  auto* disc = scene.createObject("Disc", &o->transform());
  disc->transform().setLocalPosition({0, kStageTop_m - 0.06f, 0});
  disc->addComponent<platform::MeshRenderer>(
      meshes::cylinder(kStageRadius_m, 0.12f, 48, Vec4(0.36f, 0.39f, 0.45f, 1)),
      platform::Material::make(Vec4(1), "Stage"));
  auto* ring = scene.createObject("Ring", &o->transform());
  ring->transform().setLocalPosition({0, kStageTop_m - 0.08f, 0});
  ring->addComponent<platform::MeshRenderer>(
      meshes::cylinder(kStageRadius_m + 0.35f, 0.12f, 48, Vec4(1.0f, 0.69f, 0.13f, 1)),
      platform::Material::makeUnlit(Vec4(1), "StageRing"));
  auto* turn = o->addComponent<ShowroomTurntable>();
  turn->degreesPerSecond = kTurn_degPerS;
  turn->yaw = kStartYaw_deg;
  return o;
}

}  // namespace

// The look is captured by value, so the template stays usable after the caller's look is gone.
// Each run builds a fresh mesh and a bus with no parent.
platform::Template displayBusTemplate(const gameplay::BusLook& look) {
  return {look.name, [look](platform::Scene& scene) { return placeBus(scene, look, nullptr); }};
}

Showroom buildShowroom(platform::Scene& scene, const std::vector<gameplay::BusLook>& looks) {
  Showroom room;
  auto& rs = platform::RenderSettings::of(scene);
  rs.sky.top = {0.10f, 0.14f, 0.24f};
  rs.sky.horizon = {0.36f, 0.42f, 0.55f};
  rs.sky.bottom = {0.10f, 0.11f, 0.14f};
  rs.ambientSky = {0.55f, 0.60f, 0.72f};
  rs.ambientGround = {0.22f, 0.22f, 0.26f};
  rs.fog = true;
  rs.fogColor = {0.16f, 0.20f, 0.30f};
  rs.fogStart = 30;
  rs.fogEnd = 120;

  // The floor fills most of the menu's screen. Only the patch round the stage looks the sun's
  // shadow up; elsewhere no shadow can fall, and on a software renderer the look-up over the
  // whole floor is a good part of the menu's frame. Neither casts: they are flat.
  const Vec4 floorColour(0.16f, 0.18f, 0.22f, 1);
  auto* floor = scene.createObject("ShowroomFloor");
  auto floorMaterial = platform::Material::make(Vec4(1), "Floor");
  floorMaterial->receivesShadows = false;
  floor
      ->addComponent<platform::MeshRenderer>(meshes::plane(220, 220, 1, floorColour), floorMaterial)
      ->castShadows = false;
  auto* shadowed = scene.createObject("ShowroomShadowedFloor", &floor->transform());
  // A centimetre over the floor: clear of it in depth, under the stage and its ring; flat, so
  // no rim shows where it ends.
  shadowed->transform().setLocalPosition({0, 0.01f, 0});
  shadowed
      ->addComponent<platform::MeshRenderer>(
          meshes::disc(kShadowedFloorRadius_m, 48, floorColour),
          platform::Material::make(Vec4(1), "Floor Round The Stage"))
      ->castShadows = false;

  auto* sun = scene.createObject("ShowroomLight");
  sun->transform().setEulerAngles({42, 150, 0});
  auto* light = sun->addComponent<platform::DirectionalLight>();
  light->intensity = 0.95f;

  // The camera orbits the stage: a drag spins it round the bus, the wheel or a pinch zooms.
  // It sits to the pivot's left and looks parallel to the pivot's line of sight, so the bus
  // stands right of centre, clear of the menu column, from every side.
  auto* orbitRoot = scene.createObject("ShowroomOrbit");
  orbitRoot->transform().setPosition({0, kOrbitHeight_m, 0});
  auto* pivot = scene.createObject("ShowroomPivot", &orbitRoot->transform());
  pivot->addComponent<PinchZoom>();
  auto* orbit = pivot->addComponent<GarageOrbit>();
  orbit->touchZoom = pivot->handle();
  orbit->startYaw = 21;
  orbit->startPitch = 12;
  orbit->startDistance = 18;
  orbit->distance = 18;
  orbit->distanceMin = 11;
  orbit->distanceMax = 26;
  orbit->yMinLimit = 2;  // never under the floor
  orbit->yMaxLimit = 55;
  auto* cam = scene.createObject("ShowroomCamera", &pivot->transform());
  cam->transform().setLocalPosition({-kOrbitSideShift_m, 0, 0});
  auto* camera = cam->addComponent<platform::Camera>();
  camera->fieldOfView = 42;

  room.holder = scene.createObject("BusesHolder");
  room.stage = stage(scene, "ShowroomStage", {0, 0, 0});
  orbit->target = room.stage->handle();
  room.stage->transform().setParent(&room.holder->transform(), false);
  for (const auto& look : looks) {
    auto* bus = placeBus(scene, look, &room.stage->transform());
    bus->transform().setLocalPosition({0, kStageTop_m, 0});
    bus->setActive(false);
    room.buses.push_back(bus);
  }
  room.catalogueStand = stage(scene, "CatalogueStand", {0, 0, 0});
  room.catalogueStand->setActive(false);
  return room;
}

}  // namespace scenes::menu
