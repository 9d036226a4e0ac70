/*
 * Finds the rig's camera and pivot once, by searching the children in order and stopping at the
 * first camera.
 */
#include "game/camera/pivot_based_camera_rig.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

void PivotBasedCameraRig::awake() {
  platform::Camera* camera = nullptr;
  for (platform::Transform* child : transform().children()) {
    camera = child->gameObject().getComponentInChildren<platform::Camera>(true);
    if (camera) break;
  }
  // Without a camera, both handles keep their earlier values.
  if (!camera) return;
  m_Cam = camera->gameObject().handle();
  if (platform::Transform* parent = camera->transform().parent()) {
    m_Pivot = parent->gameObject().handle();
  }
}
