#include "game/vehicle/crash_contacts.h"

#include <algorithm>

CrashContacts::Contact* CrashContacts::find(const platform::ObjectHandle& vehicle) {
  for (Contact& c : contacts_) {
    if (c.vehicle == vehicle) return &c;
  }
  return nullptr;
}

void CrashContacts::forgetSettled(double now_s) {
  // A vehicle no longer touched and out of its cool-down is a stranger again; one that is gone
  // from the scene can never end its contact, so it is dropped as well.
  std::erase_if(contacts_, [&](const Contact& c) {
    if (!c.vehicle) return true;
    return c.pairs == 0 && (!c.everCounted || now_s - c.lastCrash_s >= coolDown_s);
  });
}

bool CrashContacts::touch(const platform::ObjectHandle& vehicle, double now_s, bool hard) {
  if (!vehicle) return false;
  forgetSettled(now_s);
  Contact* c = find(vehicle);
  if (!c) {
    contacts_.push_back({vehicle});
    c = &contacts_.back();
  }
  c->pairs += 1;
  if (c->decided) return false;
  if (c->everCounted && now_s - c->lastCrash_s < coolDown_s) {
    // Touching again too soon: still the collision that counted.
    c->decided = true;
    return false;
  }
  // A touch too slow to count leaves the contact open: the bus may still push on into the car.
  if (!hard) return false;
  c->decided = true;
  c->everCounted = true;
  c->lastCrash_s = now_s;
  return true;
}

void CrashContacts::release(const platform::ObjectHandle& vehicle) {
  Contact* c = find(vehicle);
  if (!c || c->pairs == 0) return;
  c->pairs -= 1;
  if (c->pairs == 0) c->decided = false;
}

int CrashContacts::pairsTouching(const platform::ObjectHandle& vehicle) const {
  for (const Contact& c : contacts_) {
    if (c.vehicle == vehicle) return c.pairs;
  }
  return 0;
}
