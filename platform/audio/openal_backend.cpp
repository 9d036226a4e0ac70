// OpenAL Soft device. Game space is left-handed (Z forward) and OpenAL's is right-handed
// (-Z forward), so every position and direction has its Z negated on the way in; that mirror
// keeps "right of the listener" on the right.
//
// Several AudioSystems may live at once (tests make one per engine); each backend owns its
// own context and makes it current before touching OpenAL.

#include <AL/al.h>
#include <AL/alc.h>

#ifdef CITYBUS_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"

namespace platform::audio_detail {
namespace {

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    current();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  ~OpenAlBackend() override {
    current();
    for (ALuint s : sources_) alDeleteSources(1, &s);
    for (ALuint b : buffers_) alDeleteBuffers(1, &b);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }

  BufferId createBuffer(const AudioClip& clip) override {
    current();
    if (clip.empty()) return 0;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    std::vector<std::int16_t> pcm = clip.toPcm16();
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers_.push_back(b);
    return b;
  }

  VoiceId createVoice() override {
    current();
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    sources_.push_back(s);
    return s;
  }
  void destroyVoice(VoiceId v) override {
    current();
    auto it = std::find(sources_.begin(), sources_.end(), v);
    if (it == sources_.end()) return;
    ALuint s = v;
    alSourceStop(s);
    alDeleteSources(1, &s);
    sources_.erase(it);
  }

  void setBuffer(VoiceId v, BufferId b) override {
    current();
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(b));
  }
  void setParams(VoiceId v, const VoiceParams& p) override {
    current();
    alSourcef(v, AL_GAIN, p.gain);
    alSourcef(v, AL_PITCH, std::max(p.pitch, 0.0f));
    alSourcei(v, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
      alSourcei(v, AL_SOURCE_RELATIVE, AL_FALSE);
      alSource3f(v, AL_POSITION, p.position.x, p.position.y, -p.position.z);
      alSourcef(v, AL_REFERENCE_DISTANCE, p.minDistance);
      alSourcef(v, AL_MAX_DISTANCE, p.maxDistance);
      alSourcef(v, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
      alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(v, AL_POSITION, 0, 0, 0);
      alSourcef(v, AL_ROLLOFF_FACTOR, 0.0f);
    }
  }
  void play(VoiceId v) override {
    current();
    alSourcePlay(v);
  }
  void pause(VoiceId v) override {
    current();
    if (state(v) == VoiceState::Playing) alSourcePause(v);
  }
  void stop(VoiceId v) override {
    current();
    alSourceRewind(v);
  }
  VoiceState state(VoiceId v) override {
    current();
    ALint st = AL_STOPPED;
    alGetSourcei(v, AL_SOURCE_STATE, &st);
    if (st == AL_PLAYING) return VoiceState::Playing;
    if (st == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Stopped;
  }
  double offset(VoiceId v) override {
    current();
    ALfloat sec = 0;
    alGetSourcef(v, AL_SEC_OFFSET, &sec);
    return sec;
  }
  void setOffset(VoiceId v, double seconds) override {
    current();
    alGetError();
    alSourcef(v, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    alGetError();  // out of range: the device keeps its position
  }
  void setListener(const Vec3& p, const Vec3& f, const Vec3& u, float gain) override {
    current();
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, gain);
  }

 private:
  void current() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> sources_;
  std::vector<ALuint> buffers_;
};

#ifdef CITYBUS_HAVE_ALSA
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// Opens the default device without the several stderr lines OpenAL Soft and ALSA print when a
// machine has no sound card: AudioSystem reports a missing device in one line of its own.
ALCdevice* openDeviceQuietly() {
  // A player who set a log level to chase a sound problem keeps it.
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
#ifdef CITYBUS_HAVE_ALSA
  // OpenAL Soft loads the same libasound, so its probing goes through this handler. Only the
  // opening is quieted: errors of a device that plays still reach stderr.
  snd_lib_error_set_handler(&ignoreAlsaMessage);
#endif
  ALCdevice* device = alcOpenDevice(nullptr);
#ifdef CITYBUS_HAVE_ALSA
  snd_lib_error_set_handler(nullptr);
#endif
  return device;
}

}  // namespace

std::unique_ptr<AudioBackend> makeOpenAlBackend() {
  ALCdevice* device = openDeviceQuietly();
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform::audio_detail
