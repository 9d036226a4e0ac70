#pragma once
// Keeps a renderer on its baked light map when it is shown later than the bake (or copied into
// the scene): whenever its object is shown, the renderer gets `index` and the placement. The
// placement ends as `tilingOffset`, which is what a renderer carries after any re-bake;
// `scaleOffset` is the first bake's and is kept for tools.

#include "platform/core/component.h"
#include "platform/core/math.h"

class UpdateLightmaps : public platform::Component {
 public:
  int index = -1;
  platform::Vec4 scaleOffset{1, 1, 0, 0};
  platform::Vec4 tilingOffset{1, 1, 0, 0};

  void applyData();
  // Captures the renderer's current slot and placement (both offsets).
  void getData();

  void onEnable() override { applyData(); }
};
