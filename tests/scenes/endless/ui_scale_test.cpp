// The interface scale on the endless road: at 150 % its display and panels (shown or not) stay
// inside the 1280 x 800 frame; at 75 % every text stays readable.

#include "tests/scenes/endless/endless_fixture.h"
#include "tests/support/ui_frame_check.h"

namespace {

TEST(UiScaleEndless, EveryPanelStaysInsideTheFrameAndEveryTextReadable) {
  endless_test::EndlessRun r(false);
  ASSERT_TRUE(r.started);
  r.ui->setUiScale(1.5f);
  for (const char* panel : {"", "EndlessPausePanel", "EndlessFailPanel", "EndlessCompletePanel"}) {
    SCOPED_TRACE(panel);
    platform::GameObject* o = *panel ? r.scene().findAny(panel) : nullptr;
    if (*panel) {
      ASSERT_NE(o, nullptr);
      o->setActive(true);
    }
    r.frames(1);
    EXPECT_EQ(testsupport::widgetsOutsideFrame(*r.ui), std::vector<std::string>{})
        << testsupport::joined(testsupport::widgetsOutsideFrame(*r.ui));
    if (o) o->setActive(false);
  }
  r.ui->setUiScale(0.75f);
  int checked = 0;
  const auto small = testsupport::textsSmallerThan(*r.ui, 12.0f - 1e-3f, &checked);
  EXPECT_EQ(small, std::vector<std::string>{}) << testsupport::joined(small);
  EXPECT_GT(checked, 10);
}

}  // namespace
