/*
 * Fills an object's existing detail group with its own renderer and those of its direct children,
 * and offers a small component that deactivates its object. Without a group, start() changes
 * nothing.
 */
#include "game/environment/lod_initializer.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"

void LodInitializer::start() {
  auto* group = gameObject().getComponent<platform::LodGroup>();
  if (!group) return;
  std::vector<platform::Ref<platform::MeshRenderer>> slots(kSlots);
  slots[0] = gameObject().getComponent<platform::MeshRenderer>();
  const platform::Transform& t = transform();
  const int children = static_cast<int>(t.childCount());
  if (children > kSlots - 1) {
    platform::log::warning(gameObject().name() + ": " + std::to_string(children) +
                           " children; only the first 9 join its detail levels");
  }
  // Slot 0 is the object's own, so child i goes to slot i + 1; with 12 children the loop stops
  // after slot 9.
  for (int i = 0; i < children && i + 1 < kSlots; ++i) {
    slots[i + 1] = t.child(i)->gameObject().getComponent<platform::MeshRenderer>();
  }
  std::vector<platform::LodLevel> levels = group->levels();
  // Levels beyond the second, if the group has them, are kept as they are.
  if (levels.size() < 2) levels.resize(2);
  levels[0] = {1.0f, slots};
  levels[1] = {val, slots};
  group->setLevels(std::move(levels));
  group->recalculateBounds();
}

void DisableXp::disable() {
  gameObject().setActive(false);
}
