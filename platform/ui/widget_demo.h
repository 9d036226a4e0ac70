#pragma once
// A screen that shows every widget kind in the common look, for screenshots and for eyeballing
// a change to the drawing code. Returns the canvas.
#include "platform/core/scene.h"

namespace platform {

class Canvas;

Canvas* buildWidgetDemo(Scene& scene);

}  // namespace platform
