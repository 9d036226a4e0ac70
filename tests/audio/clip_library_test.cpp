/*
 * Checks the generated sound clips as plain sample data, with no playback, and then the sample
 * rules of the clip type itself. Most tests read one shared library and measure its clips with
 * three helpers: the power at one frequency, the share of energy below a cutoff, and the loudest
 * sample. Tests that need another seed or want to add clips make their own library or call the
 * recipes directly. The last two tests build tiny clips by hand and use no library.
 */
#include "platform/audio/clip_library.h"

#include "platform/audio/clip_recipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace platform;

namespace {

const ClipLibrary& library() {
  return ClipLibrary::shared();
}

// Power of one frequency (Goertzel), per sample.
double toneEnergy(const AudioClip& clip, double hz) {
  const auto& x = clip.samples();
  const double w = 2 * std::numbers::pi * hz / clip.sampleRate();
  const double coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    double s = v + coeff * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // The raw sum grows with the square of the sample count, so dividing by that square makes clips
  // of different length comparable. A sine of amplitude 1 at hz gives about 0.25.
  return (s1 * s1 + s2 * s2 - coeff * s1 * s2) / (double(x.size()) * x.size());
}

// Share of the signal's energy that a one-pole low-pass at hz lets through.
double lowShare(const AudioClip& clip, double hz) {
  // Turns the cutoff into a smoothing factor. With 400 Hz at a rate of 22050, a is about 0.108, so
  // y covers 10.8 % of the gap to each new sample.
  const double a = 1 - std::exp(-2 * std::numbers::pi * hz / clip.sampleRate());
  double y = 0, low = 0, all = 0;
  for (float v : clip.samples()) {
    y += a * (v - y);
    low += y * y;
    all += double(v) * v;
  }
  // Silence gives 0 instead of a division by zero.
  return all > 0 ? low / all : 0;
}

// A NaN sample does not show up here: comparing it with m is false, so std::max keeps m. That is
// why the audibility test checks for finite values separately.
float peak(const AudioClip& clip) {
  float m = 0;
  for (float v : clip.samples()) m = std::max(m, std::abs(v));
  return m;
}

}  // namespace

TEST(ClipLibrary, EveryNamedClipExistsAndIsAudible) {
  namespace n = clip_names;
  struct Expect {
    const char* name;
    bool loop;
  } expected[] = {
      {n::kEngineLoop, true},
      {n::kEngineIdle, true},
      {n::kEngineCab, true},
      {n::kTransmission, true},
      {n::kBrakeHiss, true},
      {n::kHorn, true},
      {n::kIndicator, true},
      {n::kReverseBeep, true},
      {n::kFootsteps, true},
      {n::kWind, true},
      {n::kCityAmbience, true},
      {n::kCabAmbience, true},
      {n::kNightAmbience, true},
      {n::kRain, true},
      {n::kGasFill, true},
      {n::kMusic, true},
      {n::kMenuMusic, true},
      {n::kCardShuffle, true},
      {n::kEngineStart, false},
      {n::kEngineStop, false},
      {n::kAirRelease, false},
      {n::kGearShift, false},
      {n::kDoor, false},
      {n::kBusStopChime, false},
      {n::kCrash, false},
      {n::kJump, false},
      {n::kButtonClick, false},
      {n::kTick, false},
      {n::kBlockClick, false},
      {n::kUiIn, false},
      {n::kUiOut, false},
      {n::kSwipe, false},
      {n::kPurchase, false},
      {n::kNotifier, false},
      {n::kUpgrade, false},
      {n::kLevelCompleted, false},
      {n::kChallengeComplete, false},
  };
  // Each row must also be found below, so equal counts mean the library holds no clip that the
  // table leaves out. A new clip needs a row here.
  EXPECT_EQ(library().size(), std::size(expected));
  for (const Expect& e : expected) {
    ClipPtr c = library().get(e.name);
    // Asserts because the following lines dereference c.
    ASSERT_TRUE(c) << e.name;
    EXPECT_EQ(c->name(), e.name);
    EXPECT_FALSE(c->empty()) << e.name;
    EXPECT_EQ(c->loopable(), e.loop) << e.name;
    EXPECT_EQ(c->sampleRate(), AudioClip::kDefaultSampleRate);
    EXPECT_GT(peak(*c), 0.3f) << e.name << " is too quiet";
    EXPECT_LE(peak(*c), 1.0f) << e.name;
    for (float v : c->samples()) ASSERT_TRUE(std::isfinite(v)) << e.name;
  }
}

TEST(ClipLibrary, LoopsStartAndEndOnZeroWithoutAJumpAtTheSeam) {
  for (const std::string& name : library().names()) {
    const AudioClip& c = *library().get(name);
    if (!c.loopable()) continue;
    const auto& x = c.samples();
    // Stops here on a short clip, since front(), back() and the 99 % index below need enough
    // samples to mean anything.
    ASSERT_GT(x.size(), 1000u) << name;
    EXPECT_LT(std::abs(x.front()), 0.02f) << name;
    EXPECT_LT(std::abs(x.back()), 0.02f) << name;
    // The step across the seam must look like any other step inside the clip.
    std::vector<float> steps(x.size() - 1);
    for (std::size_t i = 1; i < x.size(); ++i) steps[i - 1] = std::abs(x[i] - x[i - 1]);
    // Partial sort that puts the 99th percentile step in its place. With 1000 steps that is index
    // 990, so the few sharper steps above it, such as clicks, do not set the limit.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    // The floor keeps a nearly still clip, whose usual step is close to zero, from failing over a
    // tiny seam.
    float typical = std::max(steps[steps.size() * 99 / 100], 1e-3f);
    // The two end checks are not enough: ends of 0.019 and -0.019 pass them but jump by 0.038.
    EXPECT_LE(std::abs(x.front() - x.back()), typical) << name;
  }
}

TEST(ClipLibrary, OneShotsBeginAndEndInSilence) {
  for (const std::string& name : library().names()) {
    const AudioClip& c = *library().get(name);
    if (c.loopable()) continue;
    EXPECT_LT(std::abs(c.samples().front()), 1e-3f) << name;
    EXPECT_LT(std::abs(c.samples().back()), 1e-3f) << name;
  }
}

TEST(ClipLibrary, SameSeedSameSounds) {
  ClipLibrary again(1);  // the shared library is seed 1 too
  // Asserts because the loop looks up each name in both libraries and dereferences both results.
  ASSERT_EQ(again.names(), library().names());
  for (const std::string& name : again.names()) {
    EXPECT_EQ(again.get(name)->samples(), library().get(name)->samples()) << name;
  }
}

TEST(ClipLibrary, OtherSeedOtherNoise) {
  // Both returns must deduce the same type, so a miss returns an empty ClipPtr and not nullptr.
  auto find = [](const std::vector<ClipPtr>& clips, const char* name) {
    for (const ClipPtr& c : clips) {
      if (c->name() == name) return c;
    }
    return ClipPtr();
  };
  auto vehiclesA = recipes::vehicleClips(7), vehiclesB = recipes::vehicleClips(8);
  auto worldA = recipes::worldClips(7), worldB = recipes::worldClips(8);
  EXPECT_NE(find(vehiclesA, clip_names::kEngineLoop)->samples(),
            find(vehiclesB, clip_names::kEngineLoop)->samples());
  EXPECT_NE(find(worldA, clip_names::kWind)->samples(), find(worldB, clip_names::kWind)->samples());
  // Pure tones have no noise in them and do not change.
  EXPECT_EQ(find(vehiclesA, clip_names::kHorn)->samples(),
            find(vehiclesB, clip_names::kHorn)->samples());
}

TEST(ClipLibrary, EngineLoopsAreLowRumbles) {
  // Most of the energy sits low even before pitching; the cab version is darker still.
  double outside = lowShare(*library().get(clip_names::kEngineLoop), 400);
  // lowShare is a ratio within one clip, so a difference in loudness between the clips does not
  // affect the comparison.
  double cab = lowShare(*library().get(clip_names::kEngineCab), 400);
  EXPECT_GT(outside, 0.5);
  EXPECT_GT(cab, outside);
  EXPECT_LT(lowShare(*library().get(clip_names::kBrakeHiss), 400), 0.05) << "hiss is high";
}

TEST(ClipLibrary, HornIsTwoTones) {
  const AudioClip& horn = *library().get(clip_names::kHorn);
  double low = toneEnergy(horn, 311), high = toneEnergy(horn, 370);
  double between = toneEnergy(horn, 340), below = toneEnergy(horn, 250);
  // A factor of 50 in power is about 7 in amplitude. Measuring at 340 Hz, between the tones, makes
  // one broad peak or plain noise fail.
  EXPECT_GT(low, 50 * between);
  EXPECT_GT(high, 50 * between);
  EXPECT_GT(low, 50 * below);
}

TEST(ClipLibrary, UnknownNamesReadAsMissing) {
  EXPECT_EQ(library().get("no_such_clip"), nullptr);
  EXPECT_EQ(library().get("Horn"), nullptr) << "names are exact";
  EXPECT_FALSE(library().contains(""));
}

TEST(ClipLibrary, AddReplacesByName) {
  ClipLibrary lib = library();  // a copy shares the clips
  std::size_t before = lib.size();
  // Of the three adds, the horn replaces an existing clip, "extra" is new and the null is ignored,
  // so the size grows by one.
  lib.add(AudioClip::fromFloat(clip_names::kHorn, 1000, {0.5f}));
  lib.add(AudioClip::fromFloat("extra", 1000, {0.5f}));
  lib.add(nullptr);
  EXPECT_EQ(lib.size(), before + 1);
  EXPECT_EQ(lib.get(clip_names::kHorn)->sampleCount(), 1u);
}

TEST(AudioClip, BadSamplesAndRatesFallBack) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The negative rate becomes the default, 2 and -3 are clamped to 1 and -1, and NaN becomes 0.
  // The vector comparison relies on that last step, as NaN never equals itself.
  AudioClip c("c", -5, {0.5f, 2.0f, -3.0f, nan});
  EXPECT_EQ(c.sampleRate(), AudioClip::kDefaultSampleRate);
  EXPECT_EQ(c.samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f}));
}

TEST(AudioClip, Pcm16RoundTrips) {
  const std::int16_t pcm[] = {0, 16384, -16384, 32767, -32768};
  ClipPtr c = AudioClip::fromPcm16("p", 8000, pcm);
  EXPECT_DOUBLE_EQ(c->length(), 5.0 / 8000);
  // Samples are scaled by 32768: 16384 / 32768 is 0.5, and -32768 lands exactly on -1.
  EXPECT_FLOAT_EQ(c->samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(c->samples()[4], -1.0f);
  std::vector<std::int16_t> back = c->toPcm16();
  EXPECT_EQ(back[0], 0);
  EXPECT_NEAR(back[1], 16384, 1);
  EXPECT_NEAR(back[2], -16384, 1);
  // The positive limit must come back exactly, while the negative one may be -32767 or -32768.
  EXPECT_EQ(back[3], 32767);
  EXPECT_LE(back[4], -32767);
}
