/*
 * Passes text to SDL's clipboard and fails early when video is not initialised.
 */
#include "platform/input/clipboard.h"

#include <SDL2/SDL.h>

namespace platform {

bool setClipboardText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace platform
