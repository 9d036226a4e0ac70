#pragma once
// The two frame-rate overlays every playable scene carries: the FPSDebug frame-time label (one
// for the whole run; the copy a later scene brings removes itself) and an FPSDisplay average
// in a small text at the bottom left of the canvas.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace scenes {

void addFrameRateOverlays(platform::Scene& scene, platform::GameObject& canvas);

}  // namespace scenes
