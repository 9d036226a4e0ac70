// Quality levels and the software-renderer check, with no GL context.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"

namespace {

using platform::isSoftwareRenderer;
using platform::qualitySettings;

// On a software renderer level 1 falls back to the values of level 0, while level 2 keeps its 4
// samples and per-pixel lighting.
TEST(QualityLevels, SamplesAndLightingByLevelAndRenderer) {
  struct Case {
    int level;
    bool software;
    int samples;
    bool perPixel;
    float lodBias;
  };
  const Case cases[] = {
      {0, false, 0, false, 0.7f},  {1, false, 4, false, 1},   {2, false, 4, true, 1},
      {0, true, 0, false, 0.7f},   {1, true, 0, false, 0.7f}, {2, true, 4, true, 1},
      {-3, false, 0, false, 0.7f}, {9, true, 4, true, 1},  // out of range: the nearest level
  };
  // Levels outside the range are clamped before use: -3 gives the settings of level 0 and 9 those
  // of level 2.
  for (const Case& c : cases) {
    const platform::QualitySettings q = qualitySettings(c.level, c.software);
    EXPECT_EQ(q.msaaSamples, c.samples) << "level " << c.level << " software " << c.software;
    EXPECT_EQ(q.perPixelLighting, c.perPixel) << "level " << c.level;
    EXPECT_FLOAT_EQ(q.lodBias, c.lodBias) << "level " << c.level << " software " << c.software;
  }
  EXPECT_EQ(qualitySettings(platform::kDefaultQualityLevel, true).msaaSamples, 0)
      << "the default level never multisamples on a software renderer";
}

TEST(QualityLevels, SoftwareRenderersAreKnownByTheirGlRendererName) {
  struct Case {
    const char* name;
    bool software;
  };
  // Matching has to ignore case, as both llvmpipe and LLVMPIPE count. Looking for "LLVM" alone
  // would be wrong, since the radeonsi name contains it and is a hardware driver. An empty name
  // counts as hardware.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"Mesa DRI swrast", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 630 (CFL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSoftwareRenderer(c.name), c.software) << c.name;
}

}  // namespace
