#pragma once
// Internal: the recipes behind ClipLibrary, one function per clip, grouped by file:
// vehicle_recipes.cpp (engine, bus equipment, crash), world_recipes.cpp (ambiences, people)
// and music_recipes.cpp (music, jingles, interface sounds).

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform::recipes {

constexpr int kRate = AudioClip::kDefaultSampleRate;

std::vector<ClipPtr> vehicleClips(std::uint64_t seed);
std::vector<ClipPtr> worldClips(std::uint64_t seed);
std::vector<ClipPtr> musicClips(std::uint64_t seed);

}  // namespace platform::recipes
