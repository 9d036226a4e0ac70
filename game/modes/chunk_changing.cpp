#include "game/modes/chunk_changing.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preferences.h"

const char* sectionKeyFor(int section) {
  return section >= ChunkChanging::kSecondHalfFrom ? "chunkInfo2" : "chunkInfo";
}

void recordSectionReached(int section) {
  platform::Preferences::instance().setInt(sectionKeyFor(section), section);
}

void ChunkChanging::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("PlayerFollow")) return;
  recordSectionReached(A);
}
