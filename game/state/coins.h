#pragma once
// Every stored counter changes here: the coin balance and the unlock and upgrade counters. A
// change saturates at the key's range in the key table (coins at kMaxCoins, career unlocks at
// the last route, upgrades at the top level) and never wraps, whatever the stored value or the
// delta; a stored value already outside the range counts from its nearest bound.

#include <string_view>

// Adds delta (negative to spend) to the int key's stored value, reading an absent key as
// absentValue; stores and returns the result inside the key's range. A key outside the table
// is kept within int.
int addToCounter(std::string_view key, long long delta, int absentValue = 0);

// addToCounter("Coins", delta).
int addCoins(long long delta, int absentBalance = 0);

// a + b without overflow, within int.
int saturatingAdd(long long a, long long b);
