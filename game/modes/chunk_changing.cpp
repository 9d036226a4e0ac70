/*
 * Turns the bus marker's entry into a numbered trigger into one stored integer. The number itself
 * picks the key: 19 goes to kChunkInfo, 20 to kChunkInfo2, and the other key keeps its value.
 */
#include "game/modes/chunk_changing.h"

#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preferences.h"

const IntPrefKey& sectionKeyFor(int section) {
  return section >= ChunkChanging::kSecondHalfFrom ? pref::kChunkInfo2 : pref::kChunkInfo;
}

void recordSectionReached(int section) {
  setPref(sectionKeyFor(section), section);
}

void ChunkChanging::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("PlayerFollow")) return;
  recordSectionReached(A);
}
