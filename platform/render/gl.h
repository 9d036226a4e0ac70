#pragma once
// Internal: the GL declarations the renderer uses. Functions come from libOpenGL (glvnd), which
// exports every core entry point, so no loader is needed. Only platform/render includes this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
