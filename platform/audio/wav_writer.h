#pragma once
// Developer aid: write a clip as a 16-bit mono WAV file to listen to it.

#include <string>

#include "platform/audio/audio_clip.h"

namespace platform {

// False (and a logged error naming the file) when the file cannot be written.
bool writeWav(const std::string& path, const AudioClip& clip);

}  // namespace platform
