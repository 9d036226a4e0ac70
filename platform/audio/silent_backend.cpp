// The silent device: no sound, but the same transport a real device has, so headless runs and
// tests see sources start, advance in real time scaled by pitch, loop, and stop at their end.

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform::audio_detail {
namespace {

// Each clip is reduced to its length, and each voice to a state and an offset in seconds. play(),
// pause() and stop() take effect at once, while playback time passes only in advance(). Calls
// naming an unknown voice change nothing, and queries for one report Stopped and 0.
class SilentBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }

  BufferId createBuffer(const AudioClip& clip) override {
    lengths_.push_back(clip.length());
    // Ids are the list position plus one: the first clip gets 1, which leaves 0 to mean no buffer
    // in setBuffer().
    return static_cast<BufferId>(lengths_.size());
  }

  VoiceId createVoice() override {
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
  }
  void destroyVoice(VoiceId v) override { voices_.erase(v); }

  void setBuffer(VoiceId v, BufferId b) override {
    if (Voice* voice = find(v)) {
      voice->state = VoiceState::Stopped;
      voice->offset = 0;
      // An id past the end gets length 0 yet still counts as a buffer, so play() accepts it and
      // the next advance() stops it.
      voice->length = (b > 0 && b <= lengths_.size()) ? lengths_[b - 1] : 0;
      voice->hasBuffer = b != 0;
    }
  }
  void setParams(VoiceId v, const VoiceParams& p) override {
    if (Voice* voice = find(v)) voice->params = p;
  }
  // Resumes a paused voice at its offset, and starts a stopped one from wherever setOffset() left
  // it.
  void play(VoiceId v) override {
    Voice* voice = find(v);
    if (!voice || !voice->hasBuffer) return;
    if (voice->state == VoiceState::Stopped && voice->offset >= voice->length) voice->offset = 0;
    voice->state = VoiceState::Playing;
  }
  void pause(VoiceId v) override {
    Voice* voice = find(v);
    if (voice && voice->state == VoiceState::Playing) voice->state = VoiceState::Paused;
  }
  void stop(VoiceId v) override {
    if (Voice* voice = find(v)) {
      voice->state = VoiceState::Stopped;
      voice->offset = 0;
    }
  }
  VoiceState state(VoiceId v) override {
    Voice* voice = find(v);
    return voice ? voice->state : VoiceState::Stopped;
  }
  double offset(VoiceId v) override {
    Voice* voice = find(v);
    return voice ? voice->offset : 0;
  }
  void setOffset(VoiceId v, double seconds) override {
    Voice* voice = find(v);
    // The negated test refuses NaN as well as negatives. The end itself is out of range: a 2 s
    // clip takes 1.9 but not 2.
    if (!voice || !(seconds >= 0) || seconds >= voice->length) return;
    voice->offset = seconds;
  }
  void setListener(const Vec3&, const Vec3&, const Vec3&, float) override {}

  void advance(double seconds) override {
    if (!(seconds > 0)) return;
    for (auto& [id, v] : voices_) {
      if (v.state != VoiceState::Playing) continue;
      // A zero length has to end here, since fmod by zero below would give a looping voice a NaN
      // offset.
      if (v.length <= 0) {
        v.state = VoiceState::Stopped;
        continue;
      }
      v.offset += seconds * v.params.pitch;
      if (v.offset < v.length) continue;
      if (v.params.loop) {
        // Keeps the overshoot, even across several laps: offset 5.5 in a 2 s loop becomes 1.5.
        v.offset = std::fmod(v.offset, v.length);
      } else {
        v.state = VoiceState::Stopped;
        v.offset = 0;
      }
    }
  }

 private:
  struct Voice {
    VoiceParams params;
    VoiceState state = VoiceState::Stopped;
    double offset = 0;
    double length = 0;
    bool hasBuffer = false;
  };
  Voice* find(VoiceId v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
  }

  std::vector<double> lengths_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() {
  return std::make_unique<SilentBackend>();
}

}  // namespace platform::audio_detail
