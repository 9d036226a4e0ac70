// The colour-blind look's pairs of states, as seen with typical vision and with each common
// kind of colour blindness: each pair differs in lightness by a clear contrast, where the
// normal look's red and green (or cyan on grey) do not.

#include <gtest/gtest.h>

#include "game/modes/triggering.h"
#include "platform/render/material.h"
#include "tests/game/modes/parking_yard_fixture.h"
#include "tests/support/colour_vision.h"

namespace {

using platform::Color;
using testsupport::worstContrast;

// Below this lightness contrast two marks are told apart by hue alone.
constexpr float kMinContrast = 2.5f;
// The parking yard's asphalt, under the see-through bay floor.
constexpr Color kAsphalt = Color::rgba8(70, 72, 76);

Color over(const Color& c, const Color& ground) {
  return {c.a * c.r + (1 - c.a) * ground.r, c.a * c.g + (1 - c.a) * ground.g,
          c.a * c.b + (1 - c.a) * ground.b, 1};
}

TEST(ColourBlindLook, TheBayStatesDifferInLightnessForEveryVision) {
  const Color looking = over(Triggering::bayColour(false, true), kAsphalt);
  const Color parked = over(Triggering::bayColour(true, true), kAsphalt);
  EXPECT_GE(worstContrast(looking, parked), kMinContrast);
  // The normal look needs the hue: red and green at the same opacity.
  EXPECT_LT(worstContrast(over(Triggering::bayColour(false, false), kAsphalt),
                          over(Triggering::bayColour(true, false), kAsphalt)),
            kMinContrast);
}

TEST(ColourBlindLook, TheYardsBayIsPaintedInTheSafeLookWhenTheSaveAsksForIt) {
  parking_test::Yard y;
  Triggering& bay = y.triggering();
  bay.ParkArea = platform::Material::makeUnlit({1, 1, 1, 1}, "bay floor");
  bay.sprite = platform::Material::makeUnlit({1, 1, 1, 1}, "bay outline");
  y.prefs.setInt("ColourBlind", 1);
  bay.start();  // as a level started with the setting on
  auto rgba = [](const platform::Material& m) {
    return Color(m.color.r, m.color.g, m.color.b, m.color.a);
  };
  const Color looking = Triggering::bayColour(false, true);
  EXPECT_EQ(rgba(*bay.ParkArea), looking);
  EXPECT_EQ(rgba(*bay.sprite), looking.withAlpha(1)) << "the outline is opaque";
  y.busAt(9);
  y.bus->transform().setPosition({0, 0.05f, 0});  // over both halves
  y.frames(1);
  ASSERT_EQ(bay.state(), Triggering::State::Parked);
  EXPECT_EQ(rgba(*bay.ParkArea), Triggering::bayColour(true, true));
}

TEST(ColourBlindLook, TheContrastMeasureTellsLightnessFromHue) {
  // Same lightness, different hue: no contrast; black on white: the most there is.
  EXPECT_NEAR(contrastRatio(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f)), 1.0f, 1e-4f);
  EXPECT_NEAR(contrastRatio(Color(0, 0, 0), Color(1, 1, 1)), 21.0f, 0.01f);
  // Deuteranopia sees pure red and a dark green alike though they differ in hue.
  const Color red(0.8f, 0.1f, 0.1f), green(0.2f, 0.45f, 0.1f);
  EXPECT_LT(contrastRatio(testsupport::seenWith(testsupport::Vision::Deuteranopia, red),
                          testsupport::seenWith(testsupport::Vision::Deuteranopia, green)),
            1.5f);
}

}  // namespace
