#pragma once
// CamRot: the drifting orbit view of the route scenes. The camera circles its target and keeps
// circling on its own: a swipe across the upper 80 % of the screen (a finger, or the mouse
// dragged) speeds the drift up in the swipe's direction, and when the finger lifts the extra
// speed dies away but the slow drift goes on the way the last swipe went. Up and down swipes
// tilt it between yMinLimit and yMaxLimit degrees. Two fingers spreading apart, or the mouse
// wheel rolled away, bring it closer, never nearer than distanceMin nor further than
// distanceMax.
//
// It works only while the camera on its own object is switched on; each time the view comes on
// it starts from behind the target. Like the chase camera it comes in at once in front of a
// building between it and the target and eases back out when the way clears.
//
// Units: degrees, metres, reference-screen units for touches (1280 x 800, y down).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
struct Touch;
}

class CamRot : public platform::Component {
 public:
  struct Area {  // reference units, origin top left, y down
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(platform::Vec2 p) const {
      return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
  };

  platform::ObjectHandle target;
  platform::Vec3 targetOffset{0};  // the point looked at, above the target's origin (world)
  float distanceMin = 10;
  float distanceMax = 15;
  float distanceInitial = 12.5f;
  float scrollSpeed = 1;  // metres per wheel notch
  int yMinLimit = -40;
  int yMaxLimit = 80;
  Area TouchArea;
  platform::Vec2 startPos{0};
  bool left = false, right = false, upperLeft = false, upperRight = false, move = false;
  float x1 = 0;  // swipe speed added to the drift, -5..5
  // True while a driving control holds the finger; such touches never steer the view.
  std::function<bool()> touchBlocked;

  // Walls between the target and the camera (0: none).
  std::uint32_t wallMask = 0;
  float wallRadius_m = 0.3f;
  float wallMargin_m = 0.2f;
  float wallMinDistance_m = 2;
  float returnSpeed_mps = 6;

  float yaw() const { return x_; }
  float pitch() const { return y_; }
  float distanceCurrent() const { return distanceCurrent_; }
  // Distance from the target the camera sits at after the wall pull-in.
  float placedDistance() const { return placed_; }
  // The view is on (its camera enabled).
  bool active() const;

  // The pinch of two touches this frame: their distance now minus their distance one frame
  // ago (positive when the fingers spread). 0 with fewer than two.
  static float pinchAmount(const std::vector<platform::Touch>& touches);

  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  void fitTouchArea();
  void readTouches();
  void place();
  float x_ = 0, y_ = 0;  // yaw and pitch
  float distanceCurrent_ = 12.5f;
  float placed_ = 0;
  bool wasActive_ = false;
};
