#pragma once
// What the preference store is told about the game's keys when the app opens the save: the
// type each key is read as (an entry stored as another type is skipped alone at load), and how
// a change meets one that another copy of the game saved meanwhile.

#include "platform/prefs/preferences.h"

// "Coins" adds this game's earnings (within the key's range, 0 to kMaxCoins) and spending to what
// the file holds at save time; the unlock counts, unlock flags and bus upgrade levels keep the
// higher value; every other key is this game's value.
platform::PrefMerge prefMergeRule(std::string_view key);

platform::PrefSchema gamePrefSchema();
