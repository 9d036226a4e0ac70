#pragma once
// What a lighting set changes beside its light maps and sky: fog, the ground half of the
// ambient light, the look of shared materials (lit windows at night), and how well tyres hold
// on the streets (snow). It sits on a set's light rig and applies all of it whenever the rig
// is shown, so installing a set and showing its rig is the whole switch.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace platform {
class Collider;
class MeshRenderer;
}  // namespace platform

class LightRigLook : public platform::Component {
 public:
  struct MaterialLook {
    std::shared_ptr<platform::Material> material;
    platform::Vec4 color{1};
    platform::Vec3 emission{0};
  };

  bool fog = true;
  platform::Vec3 fogColor{0.80f, 0.86f, 0.92f};
  float fogStart_m = 140, fogEnd_m = 950;
  platform::Vec3 ambientGround{0.44f, 0.42f, 0.38f};
  std::vector<MaterialLook> materials;

  // The drivable surfaces (roads, pavements, grass) and the grip they get under this set,
  // 0..1 of dry asphalt.
  std::vector<platform::Ref<platform::Collider>> surfaces;
  float surfaceGrip = 1;

  // Renderers this look draws (enables) or leaves out (disables): the snow cover's white
  // copies stand in for the pavements and lots they cover.
  std::vector<platform::Ref<platform::MeshRenderer>> shown, hidden;

  void onEnable() override;
};
