/*
 * Supplies the default look and the shared material set of the city. Surfaces that carry their
 * colour in the mesh vertices get a white material; the others take their tint from here. A city
 * build makes one set, so changing a material changes every renderer that uses it.
 */
#include "scenes/world/city_style.h"

namespace scenes::world {

using platform::Material;

const CityStyle& defaultCityStyle() {
  // Built on the first call and shared from then on; the reference stays valid for the rest of the
  // run.
  static const CityStyle style;
  return style;
}

CityMaterials CityMaterials::make() {
  CityMaterials m;
  m.ground = Material::make(Vec4(1), "City Ground");
  m.markings = Material::make(Vec4(1), "Road Markings");
  m.walls = Material::make(Vec4(1), "Building Walls");
  m.windowsLit = Material::make(Vec4(0.42f, 0.52f, 0.62f, 1), "Windows Lit");
  m.windowsDark = Material::make(Vec4(0.36f, 0.44f, 0.54f, 1), "Windows Dark");
  m.metal = Material::make(Vec4(0.45f, 0.47f, 0.50f, 1), "Street Metal");
  m.lampGlow = Material::make(Vec4(0.95f, 0.93f, 0.85f, 1), "Lamp Glow");
  m.lightPool = Material::makeUnlit(Vec4(1.0f, 0.85f, 0.55f, 0.45f), "Lamp Light Pool");
  // The alpha of 0.45 needs the transparent mode to blend over the ground.
  m.lightPool->mode = platform::RenderMode::Transparent;
  m.trunk = Material::make(Vec4(0.45f, 0.34f, 0.25f, 1), "Tree Trunk");
  m.leaves[0] = Material::make(Vec4(0.38f, 0.62f, 0.32f, 1), "Leaves A");
  m.leaves[1] = Material::make(Vec4(0.47f, 0.68f, 0.33f, 1), "Leaves B");
  m.leaves[2] = Material::make(Vec4(0.33f, 0.55f, 0.36f, 1), "Leaves C");
  m.wood = Material::make(Vec4(0.66f, 0.50f, 0.34f, 1), "Bench Wood");
  m.glass = Material::make(Vec4(0.70f, 0.85f, 0.92f, 0.35f), "Shelter Glass");
  m.glass->mode = platform::RenderMode::Transparent;
  m.signBlue = Material::make(Vec4(0.16f, 0.42f, 0.72f, 1), "Stop Sign");
  // Unlit, so a signal keeps its full colour at night.
  m.signalRed = Material::makeUnlit(Vec4(0.95f, 0.18f, 0.15f, 1), "Signal Red");
  m.signalGreen = Material::makeUnlit(Vec4(0.25f, 0.90f, 0.40f, 1), "Signal Green");
  m.signalOff = Material::make(Vec4(0.18f, 0.18f, 0.20f, 1), "Signal Off");
  m.signalAmber = Material::makeUnlit(Vec4(1.0f, 0.68f, 0.12f, 1), "Signal Amber");
  m.props = Material::make(Vec4(1), "Street Props");
  return m;
}

}  // namespace scenes::world
