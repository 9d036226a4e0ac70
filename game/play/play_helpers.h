#pragma once
// Internal helpers of game/play: null-safe show/hide and text writes, and the components a
// level controller talks to. Every helper tolerates a missing reference.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"

class AudioManager;

namespace play_detail {

inline void show(const platform::ObjectHandle& h, bool on) {
  if (auto* o = h.get()) o->setActive(on);
}
template <class T>
void showRef(const platform::Ref<T>& r, bool on) {
  if (auto* c = r.get()) c->gameObject().setActive(on);
}
inline bool shownSelf(const platform::ObjectHandle& h) {
  auto* o = h.get();
  return o && o->activeSelf();
}
inline void setText(const platform::Ref<platform::Text>& t, std::string value) {
  if (auto* c = t.get()) c->text = std::move(value);
}
// The Text on the object itself (or the first in its children).
inline void setObjectText(platform::GameObject* o, std::string value) {
  if (!o) return;
  if (auto* t = o->getComponentInChildren<platform::Text>(true)) t->text = std::move(value);
}
inline platform::Preferences& prefs() {
  return platform::Preferences::instance();
}

AudioManager* audio();

}  // namespace play_detail
