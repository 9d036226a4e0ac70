#pragma once
// Every stored counter changes here: the coin balance and the unlock and upgrade counters. A
// change saturates at the key's range in the key table (coins at kMaxCoins, career unlocks at
// the last route, upgrades at the top level) and never wraps, whatever the stored value or the
// delta; a stored value already outside the range counts from its nearest bound.

#include <string_view>

#include "game/state/pref_keys.h"

// Adds delta (negative to spend) to the int key's stored value, reading an absent key as
// absentValue; stores and returns the result inside the key's range. A key outside the table
// is kept within int.
int addToCounter(std::string_view key, long long delta, int absentValue = 0);
// The same for a key of the table; an absent key counts from its default unless the caller
// knows better (a count it already holds).
int addToCounter(const IntPrefKey& key, long long delta);
int addToCounter(const IntPrefKey& key, long long delta, int absentValue);
// One bus's key of a family ("TorqueLevel3").
int addToCounter(const IntPrefKeyFamily& family, int busIndex, long long delta);

// addToCounter(pref::kCoins, delta): an absent balance is no coins.
int addCoins(long long delta);

// a + b without overflow, within int.
int saturatingAdd(long long a, long long b);
