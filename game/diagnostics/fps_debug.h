#pragma once
// FPSDebug: the frame-time overlay. One instance lives for the whole run (it moves itself into
// the persistent scene); a copy in a later scene removes its own object at once. It shows the
// last frame's time and rate as two lines, "16.7 msf" over "(60 FPS)", refreshed every 0.25 s
// of real time (paused or not; the first refresh 0.5 s after it starts), drawn through the
// interface's label matrix so it is laid out for a 1280 x 800 screen whatever the window size.
//
// Holding Escape, or three or more fingers, for 5 s of real time turns the label on when it
// was off; nothing in the game turns it off.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

class FPSDebug : public platform::Component {
 public:
  // "{ms} msf\n({fps} FPS)" for a frame of that many seconds: the time with at most one
  // decimal and no trailing zero, the rate rounded to a whole number. A frame of no length (or
  // less) has no rate: the answer is empty.
  static std::string displayText(float frameSeconds);
  // Sets the label matrix to window size / (screenWidth, screenHeight).
  static void autoResize(platform::UiSystem& ui, int screenWidth, int screenHeight);

  platform::LabelStyle fps_label;
  platform::Rect fps_rect{10, 400, 100, 100};  // virtual-screen units
  platform::Color font_color{1, 1, 1, 1};
  int font_size = 60;

  static bool show_;
  static constexpr float kRevealSeconds = 5;
  static constexpr float kRefreshSeconds = 0.25f;

  const std::string& text() const { return fps_s; }
  static FPSDebug* instance() { return instanceRef.get(); }

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onGui() override;

 private:
  float timer_ = 0;
  std::string fps_s;
  float fps = 60;
  float update_timer = 0.5f;
  static platform::Ref<FPSDebug> instanceRef;
};
