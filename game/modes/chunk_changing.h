#pragma once
// ChunkChanging: the marker of one endless-road section. When the bus's follow marker (an object
// tagged "PlayerFollow") enters its trigger zone, the section number A is stored: under
// "chunkInfo2" from section kSecondHalfFrom on, under "chunkInfo" below it. Each key keeps the
// last section passed in its half of the road, across restarts.
//
// The recycled highway renumbers a section each time it moves it ahead (highway_sections.h), so
// A counts sections from the start of the run and the keys follow the bus for as long as it
// drives.

#include "game/state/pref_keys.h"
#include "platform/core/component.h"

class ChunkChanging : public platform::Component {
 public:
  int A = 0;  // the section number

  void onTriggerEnter(platform::Collider& other) override;

  static constexpr int kSecondHalfFrom = 20;
};

// What a marker stores for section `section` (also for tests): the key its half of the road uses.
const IntPrefKey& sectionKeyFor(int section);
void recordSectionReached(int section);
