#pragma once
// Level of detail by screen height. Each level lists renderers and the smallest screen-relative
// height (0..1: the group's size over the height the view covers at its distance) at which the
// level is still used. The renderer picks, each frame, the first level whose threshold the
// group reaches; the group's other renderers are hidden, and below the last threshold the whole
// group is culled. A renderer may sit in several levels (same mesh at every size).
//
// Levels should be ordered from the largest threshold down; setLevels keeps them as given.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Camera;
class MeshRenderer;

struct LodLevel {
  float screenRelativeHeight = 0;            // 0..1
  std::vector<Ref<MeshRenderer>> renderers;  // missing entries (empty slots) are skipped
};

class LodGroup : public Component {
 public:
  const std::vector<LodLevel>& levels() const { return levels_; }
  int levelCount() const { return static_cast<int>(levels_.size()); }
  void setLevels(std::vector<LodLevel> levels);

  // Bounds of the group in its own space: a centre point and the largest extent, from the
  // world boxes of all renderers in all levels. Called by setLevels; call again after the
  // renderers moved or changed mesh.
  void recalculateBounds();
  Vec3 localReferencePoint{0};
  float size = 1;  // metres in local space

  // The group's screen-relative height seen from the camera (bias multiplies it).
  float relativeHeight(const Camera& camera, float bias = 1) const;
  // The level used at that height, or -1 when the group is culled.
  int selectLevel(float relativeHeight) const;
  // The level the renderer chose last frame (-1 culled or never drawn).
  int currentLevel() const { return currentLevel_; }
  void setCurrentLevel(int level) { currentLevel_ = level; }

  // Listed with its scene while live, which is how the renderer finds it each frame.
  void onEnable() final;
  void onDisable() final;

 private:
  std::vector<LodLevel> levels_;
  int currentLevel_ = -1;
};

}  // namespace platform
