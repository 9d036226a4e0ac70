/*
 * Forwards a level lookup to one replaceable callback held at file scope, and answers with a
 * default record when that yields nothing.
 */
#include "game/play/career_levels.h"

#include <string>
#include <utility>

#include "platform/core/log.h"

namespace {
CareerLevelProvider gProvider;
bool gFallbackLogged = false;
}  // namespace

void setCareerLevelProvider(CareerLevelProvider provider) {
  gProvider = std::move(provider);
}
bool hasCareerLevelProvider() {
  return static_cast<bool>(gProvider);
}

CareerLevelRecord careerLevelRecord(int levelIndex) {
  if (gProvider) {
    if (auto record = gProvider(levelIndex)) return *record;
  }
  // The flag is never reset, so a later miss for another level stays silent too.
  if (!gFallbackLogged) {
    gFallbackLogged = true;
    platform::log::warning("career level " + std::to_string(levelIndex + 1) +
                           " has no level record; using 90 s and 5 crashes");
  }
  return CareerLevelRecord{};
}
