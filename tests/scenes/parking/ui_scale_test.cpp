// The interface scale in the parking yard: at 150 % its driving display and result cards (shown
// or not) stay inside the 1280 x 800 frame; at 75 % every text stays readable.

#include "tests/scenes/parking/tutorial_scene_fixture.h"
#include "tests/support/ui_frame_check.h"

namespace {

TEST(UiScaleParking, EveryCardStaysInsideTheFrameAndEveryTextReadable) {
  parking_tutorial_test::Game g;
  g.openLevel(1, 1);
  g.ui->setUiScale(1.5f);
  for (const char* card : {"", "PausePanel", "LevelPanel", "WinPanel", "LosePanel"}) {
    SCOPED_TRACE(card);
    platform::GameObject* o = *card ? g.engine.activeScene().findAny(card) : nullptr;
    if (*card) {
      ASSERT_NE(o, nullptr);
      o->setActive(true);
    }
    g.frames(1);
    EXPECT_EQ(testsupport::widgetsOutsideFrame(*g.ui), std::vector<std::string>{})
        << testsupport::joined(testsupport::widgetsOutsideFrame(*g.ui));
    if (o) o->setActive(false);
  }
  g.ui->setUiScale(0.75f);
  int checked = 0;
  const auto small = testsupport::textsSmallerThan(*g.ui, 12.0f - 1e-3f, &checked);
  EXPECT_EQ(small, std::vector<std::string>{}) << testsupport::joined(small);
  EXPECT_GT(checked, 10);
}

}  // namespace
