#pragma once
// The city's look in one place: colours (RGBA 0..1, soft low-poly tones), heights and spacings
// (metres) of everything the world builders make, and the shared materials. Tuning lives here,
// not in the builders.

#include <memory>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace scenes::world {

using platform::Vec3;
using platform::Vec4;

struct CityPalette {
  Vec4 asphalt{0.30f, 0.31f, 0.33f, 1};
  Vec4 highwayAsphalt{0.27f, 0.28f, 0.30f, 1};
  Vec4 white{0.95f, 0.95f, 0.92f, 1};
  Vec4 yellow{0.96f, 0.80f, 0.25f, 1};
  Vec4 kerbTop{0.74f, 0.74f, 0.72f, 1};
  Vec4 kerbSide{0.66f, 0.66f, 0.64f, 1};
  Vec4 pavement{0.63f, 0.63f, 0.62f, 1};
  Vec4 grass{0.42f, 0.58f, 0.31f, 1};
  Vec4 farGrass{0.45f, 0.60f, 0.35f, 1};
  Vec4 lotGround{0.52f, 0.58f, 0.44f, 1};
  Vec4 barrier{0.78f, 0.79f, 0.80f, 1};
  Vec4 barrierPost{0.55f, 0.56f, 0.58f, 1};
  Vec4 concrete{0.70f, 0.69f, 0.66f, 1};
};

struct CityDimensions {
  float kerbHeight_m = 0.15f;
  float markingLift_m = 0.012f;  // paint above the asphalt, clear of depth fighting
  float markingWidth_m = 0.15f;
  float dash_m = 3.0f, dashGap_m = 5.0f;
  float stopLineWidth_m = 0.45f;
  float highwayShoulder_m = 2.0f;  // asphalt beyond the kerb lane, drivable
  float highwayVerge_m = 8.0f;
  float barrierHeight_m = 0.8f;
  float lampSpacing_m = 28.0f;
  float treeSpacing_m = 28.0f;
  float groundMargin_m = 1500.0f;  // grass beyond the map, hidden by fog far off
};

struct CityStyle {
  CityPalette colors;
  CityDimensions dims;
};

const CityStyle& defaultCityStyle();

// Materials shared by every renderer of the city: one instance each, so pieces with the same
// mesh are drawn instanced and a change (night windows) shows everywhere at once.
struct CityMaterials {
  std::shared_ptr<platform::Material> ground;       // roads, pavements, grass: vertex coloured
  std::shared_ptr<platform::Material> markings;     // paint, vertex coloured
  std::shared_ptr<platform::Material> walls;        // building bodies and roofs, vertex coloured
  std::shared_ptr<platform::Material> windowsLit;   // window bands that glow at night
  std::shared_ptr<platform::Material> windowsDark;  // window bands that stay dark
  std::shared_ptr<platform::Material> metal;        // lamp posts, signal poles, barriers
  std::shared_ptr<platform::Material> lampGlow;     // lamp heads (emissive at night)
  std::shared_ptr<platform::Material> lightPool;    // night light under lamps (transparent)
  std::shared_ptr<platform::Material> trunk;
  std::shared_ptr<platform::Material> leaves[3];
  std::shared_ptr<platform::Material> wood;
  std::shared_ptr<platform::Material> glass;     // shelter panels (transparent)
  std::shared_ptr<platform::Material> signBlue;  // bus-stop sign plates
  std::shared_ptr<platform::Material> signalRed, signalGreen, signalOff;  // traffic lights
  std::shared_ptr<platform::Material> signalAmber;  // lit while a signal changes to red
  std::shared_ptr<platform::Material> props;        // vertex-coloured small props

  static CityMaterials make();
};

}  // namespace scenes::world
