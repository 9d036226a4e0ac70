#pragma once
// CrashContacts: which traffic vehicles the bus is touching, so that one collision counts as one
// crash. Physics reports every collider pair that starts or stops touching: a traffic car has a
// shell and a sensed body, so it makes two pairs with the bus, and a scrape makes and breaks
// them several times a second. Here a contact with a vehicle (the object of its body) lasts
// while any of its pairs touches. A contact counts at most once, and only when the cool-down
// since the vehicle's last counted crash has run out: a bus that bounces off a car and touches
// it again straight away has still had one collision.
//
// Owned by BusContacts; pure bookkeeping (no scene access), times in game seconds.

#include <vector>

#include "platform/core/handle.h"

class CrashContacts {
 public:
  // A collider pair with `vehicle` started touching at now_s. `hard`: the bus was fast enough
  // for a crash. Answers whether this is a counted crash.
  bool touch(const platform::ObjectHandle& vehicle, double now_s, bool hard);
  // A collider pair with `vehicle` stopped touching. Unknown vehicles are ignored.
  void release(const platform::ObjectHandle& vehicle);
  // Forgets every contact and cool-down (the bus left the world, or a new level).
  void clear() { contacts_.clear(); }

  // Collider pairs touching `vehicle` now.
  int pairsTouching(const platform::ObjectHandle& vehicle) const;

  double coolDown_s = 1.0;

 private:
  struct Contact {
    platform::ObjectHandle vehicle;
    int pairs = 0;
    // This contact has had its say: it counted, or it began inside the cool-down.
    bool decided = false;
    bool everCounted = false;
    double lastCrash_s = 0;
  };
  Contact* find(const platform::ObjectHandle& vehicle);
  void forgetSettled(double now_s);

  std::vector<Contact> contacts_;
};
