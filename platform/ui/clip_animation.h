#pragma once
// Short keyframed clips that move, scale and fade the widget they sit on (through its
// RectTransform: anchoredPosition, scale, alpha), played by name. A clip runs in game time
// unless unscaledTime is set, so a game-time clip stands still while the time scale is 0.
// A clip that is not looping ends on its last frame: the final values are applied and
// onClipEnd runs once. Events placed inside a clip run as the clip passes their time.
//
// The clip advances in update(), so it only runs while its object is shown.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_event.h"

namespace platform {

enum class Ease { Linear, InOut, Out };

struct Keyframe2 {
  float time = 0;  // seconds from the clip's start
  Vec2 value{0};
};
struct Keyframe1 {
  float time = 0;
  float value = 0;
};
struct ClipEventKey {
  float time = 0;
  std::string name;
};

struct Clip {
  std::string name;
  // Seconds; 0 means the time of the last keyframe or event.
  float duration = 0;
  std::vector<Keyframe2> move;   // anchored positions
  std::vector<Keyframe2> scale;  // scales
  std::vector<Keyframe1> fade;   // alphas
  std::vector<ClipEventKey> events;
  Ease ease = Ease::Linear;  // between each pair of keyframes
  bool loop = false;

  float length() const;
};

class ClipAnimation : public Component {
 public:
  bool unscaledTime = false;
  // A clip to start whenever the object is shown (empty for none).
  std::string playOnEnable;

  // (clip name)
  UiEvent<const std::string&> onClipEnd;
  // (clip name, event name)
  UiEvent<const std::string&, const std::string&> onClipEvent;

  void addClip(Clip clip);  // replaces a clip of the same name
  bool hasClip(const std::string& name) const;
  // Starts the clip from its beginning (applying its first frame at once). onEnd, if given,
  // runs once when this playing ends, after onClipEnd. Returns false (and logs) for an unknown
  // name.
  bool play(const std::string& name, std::function<void()> onEnd = {});
  void stop();
  bool isPlaying() const { return playing_ >= 0; }
  std::string currentClip() const;
  float clipTime() const { return time_; }

  void update() override;
  void onEnable() override;

 private:
  void apply(const Clip& clip, float t);
  std::vector<Clip> clips_;
  int playing_ = -1;
  int generation_ = 0;  // changes whenever a clip starts or stops
  float time_ = 0;
  float lastEventTime_ = -1;
  std::function<void()> onEnd_;
};

}  // namespace platform
