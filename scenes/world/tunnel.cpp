/*
 * Builds a straight concrete tunnel out of boxes over one stretch of the highway. The builder
 * picks the highway street, refuses a span that is empty or runs past its end, then places a root
 * at the span's middle, turned to the road's heading there. The walls, roof, portals, trigger
 * zones and lamps are children in that root's local frame: x across the road, y up from the centre
 * line, z along it. The two helpers make the boxes, one for visible pieces and one for invisible
 * triggers.
 */
#include "scenes/world/tunnel.h"

#include <string>

#include "game/camera/tunnel_cam_settings.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/city_style.h"
#include "scenes/world/layers.h"

namespace scenes::world {

namespace {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

constexpr float kWall_m = 0.9f;      // wall and roof thickness
constexpr float kSideRoom_m = 0.6f;  // beyond the shoulder to the wall's inner face
constexpr float kPortal_m = 2.4f;    // the face above each mouth
constexpr float kZoneDepth_m = 4;
constexpr float kLampEvery_m = 9;
const Vec4 kConcrete{0.55f, 0.54f, 0.52f, 1};
const Vec4 kPortalFace{0.42f, 0.40f, 0.38f, 1};
const Vec4 kLamp{1.0f, 0.86f, 0.55f, 1};

// Centre is local to the parent. The collider gets the same size as the mesh, so what is seen and
// what is hit agree; a piece that is not solid gets neither the collider nor the buildings layer.
GameObject* block(platform::Scene& scene, GameObject& parent, const std::string& name,
                  const Vec3& centre, const Vec3& size, const Vec4& colour, bool solid) {
  GameObject* o = scene.createObject(name, &parent.transform());
  o->transform().setLocalPosition(centre);
  o->addComponent<platform::MeshRenderer>(platform::meshes::box(size),
                                          platform::Material::make(colour, name));
  if (solid) {
    o->setLayer(layers::kBuildings);
    o->addComponent<platform::BoxCollider>()->setSize(size);
  }
  return o;
}

void zone(platform::Scene& scene, GameObject& parent, const std::string& name, float z,
          const Vec3& size) {
  GameObject* o = scene.createObject(name, &parent.transform());
  o->setTag(TunnelCamSettings::kZoneTag);
  o->setLayer(layers::kCameraZones);
  // Raised by half its height so that the box stands on the parent's floor instead of being sunk
  // halfway into it.
  o->transform().setLocalPosition({0, size.y * 0.5f, z});
  auto* box = o->addComponent<platform::BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(true);
}

}  // namespace

GameObject* buildHighwayTunnel(platform::Scene& scene, const ::world::RoadNetwork& net,
                               GameObject& highwayRoot, const TunnelSpan& span) {
  const ::world::Street* highway = nullptr;
  for (const auto& s : net.streets()) {
    if (s.highway) highway = &s;
  }
  // Checked before anything is created, so a refused span leaves the scene as it was. A span
  // ending exactly at the highway's length is accepted.
  if (!highway || span.to_m <= span.from_m || span.to_m > highway->centre.length()) return nullptr;

  // The span is laid on a straight piece: one frame at its middle, its length along z.
  const float mid = 0.5f * (span.from_m + span.to_m);
  // The default span of 240 to 330 m gives a middle of 285 and a length of 90, so local z runs
  // from -45 to 45.
  const float length = span.to_m - span.from_m;
  const CityDimensions& dims = defaultCityStyle().dims;
  // Distance from the centre line to a wall's inner face; the walls, roof, zones and lamps all
  // derive their x from it.
  const float inner = highway->halfWidth_m + dims.highwayShoulder_m + kSideRoom_m;
  const float h = span.clearance_m;

  GameObject* root = scene.createObject("Highway Tunnel", &highwayRoot.transform());
  root->transform().setPosition(highway->centre.pointAt(mid));
  root->transform().setEulerAngles({0, highway->centre.headingAt(mid), 0});

  const float wallX = inner + kWall_m * 0.5f;
  block(scene, *root, "Wall Left", {-wallX, h * 0.5f, 0}, {kWall_m, h, length}, kConcrete, true);
  block(scene, *root, "Wall Right", {wallX, h * 0.5f, 0}, {kWall_m, h, length}, kConcrete, true);
  // Wide enough to cover the tops of both walls, not just the gap between them.
  const float outer = 2 * (inner + kWall_m);
  block(scene, *root, "Roof", {0, h + kWall_m * 0.5f, 0}, {outer, kWall_m, length}, kConcrete,
        true);
  for (int end = 0; end < 2; ++end) {
    const float z = (end == 0 ? -0.5f : 0.5f) * length;
    block(scene, *root, end == 0 ? "Portal West" : "Portal East",
          {0, h + kWall_m + kPortal_m * 0.5f, z}, {outer + 1.2f, kPortal_m, 1.2f}, kPortalFace,
          false);
    // The zone is centred on the mouth, so half its depth, 2 m, lies outside the tunnel and 2 m
    // inside.
    zone(scene, *root, end == 0 ? "TunnelIn West" : "TunnelIn East", z,
         {2 * inner, h, kZoneDepth_m});
  }

  GameObject* lamps = scene.createObject("Tunnel Lamps", &root->transform());
  auto lampMesh = platform::meshes::box({0.5f, 0.12f, 2.4f});
  auto lampMaterial = platform::Material::makeUnlit(kLamp, "TunnelLamp");
  // Starts half a spacing in from the mouth. For a 90 m tunnel z goes from -40.5 to 40.5 in steps
  // of 9, which makes ten pairs of lamps.
  for (float z = -0.5f * length + kLampEvery_m * 0.5f; z < 0.5f * length; z += kLampEvery_m) {
    for (float side : {-1.0f, 1.0f}) {
      GameObject* lamp = scene.createObject("Lamp", &lamps->transform());
      lamp->transform().setLocalPosition({side * (inner - 1.5f), h - 0.1f, z});
      lamp->addComponent<platform::MeshRenderer>(lampMesh, lampMaterial);
    }
  }
  return root;
}

}  // namespace scenes::world
