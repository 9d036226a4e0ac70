#pragma once
// The sun's shadow: one depth map drawn from the sun over a square around the part of the
// world the camera looks at, then looked up by every lit surface. Its size and reach come from
// the quality level (none at the lowest). The maths are here, free of GL, so they can be
// tested; the renderer owns the map itself.
//
// Static surfaces carry the sun's shadow in their baked light too (its alpha is the share of the
// sun that reached them when baked); the map only takes away that share, so the shadows of
// moving things fall on them and nothing is shaded twice.

#include "platform/core/math.h"

namespace platform {

struct ShadowSettings {
  int size = 0;         // texels across the map; 0 for no shadows
  float radius_m = 60;  // half the side of the square it covers
  float depth_m = 400;  // how far back along the sun it takes casters in
};
ShadowSettings shadowSettings(int qualityLevel, bool softwareRenderer);

// The sun's view-projection for a map of `size` texels covering a square of `radius` around
// `focus`, lightDir the way the light travels. The square's centre is moved in whole texels of
// the map, so a moving camera does not make the shadows' edges crawl.
Mat4 shadowViewProjection(const Vec3& lightDir, const Vec3& focus, float radius, float depth,
                          int size);

// Where the map is centred: ahead of the eye along the view, on the ground, so the near half
// of the picture (where shadows show) falls in it.
Vec3 shadowFocus(const Vec3& eye, const Vec3& forward, float radius);

}  // namespace platform
