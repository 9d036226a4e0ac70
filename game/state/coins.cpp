#include "game/state/coins.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/state/pref_keys.h"
#include "platform/prefs/preferences.h"

int saturatingAdd(long long a, long long b) {
  // Both are within int when they come from the game, but a caller's long long may not be.
  a = std::clamp<long long>(a, INT_MIN, INT_MAX);
  b = std::clamp<long long>(b, INT_MIN, INT_MAX);
  return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}

int addToCounter(std::string_view key, long long delta, int absentValue) {
  // One read and one write of the store: the place to swap in an atomic add of the store.
  auto& prefs = platform::Preferences::instance();
  const PrefKey* k = findPrefKey(key);
  long long current = prefs.getInt(key, absentValue);
  int next = saturatingAdd(current, delta);
  if (k && k->type == platform::PrefType::Int) {
    // A store without the table's read rule may hand back a value outside the range.
    long long from = clampToRange(*k, current);
    next = clampToRange(*k, static_cast<long long>(saturatingAdd(from, delta)));
  }
  prefs.setInt(key, next);
  return next;
}

int addToCounter(const IntPrefKey& key, long long delta) {
  return addToCounter(key.name, delta, key.defaultValue);
}

int addToCounter(const IntPrefKey& key, long long delta, int absentValue) {
  return addToCounter(key.name, delta, absentValue);
}

int addToCounter(const IntPrefKeyFamily& family, int busIndex, long long delta) {
  return addToCounter(busKey(family, busIndex), delta, family.defaultValue);
}

int addCoins(long long delta) {
  return addToCounter(pref::kCoins, delta);
}
