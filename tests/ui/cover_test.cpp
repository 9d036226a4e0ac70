// Whether the interface hides the whole window (the renderer skips the scene when it does).
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widget_factory.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using namespace platform;

// Each row puts one image on the otherwise empty canvas and changes a single property from the
// opaque backdrop, so a failing row points to the condition that broke.
TEST_F(UiTest, OnlyAFlatOpaqueFullWindowImageCoversTheWindow) {
  struct Case {
    const char* what;
    Color color;
    float radius;
    float fill;
    Vec2 size;  // reference units; the window is 1280 x 800
    bool hidden;
    bool covers;
  };
  // Sizes are centred on the window: 1276 wide spans x 2 to 1278 and leaves a strip on both sides,
  // while 1400 x 900 spans -60 to 1340 and -50 to 850 and leaves none.
  const Case cases[] = {
      {"opaque backdrop", Color(0.1f, 0.1f, 0.2f, 1), 0, 1, {1280, 800}, false, true},
      {"translucent veil", Color(0, 0, 0, 0.96f), 0, 1, {1280, 800}, false, false},
      {"rounded corners", Color(0, 0, 0, 1), 16, 1, {1280, 800}, false, false},
      {"half filled", Color(0, 0, 0, 1), 0, 0.5f, {1280, 800}, false, false},
      {"two pixels short each side", Color(0, 0, 0, 1), 0, 1, {1276, 800}, false, false},
      {"hidden", Color(0, 0, 0, 1), 0, 1, {1280, 800}, true, false},
      {"bigger than the window", Color(0, 0, 0, 1), 0, 1, {1400, 900}, false, true},
  };
  for (const Case& c : cases) {
    Image* image = makeImage(root, c.what, c.color);
    image->cornerRadius = c.radius;
    image->fillAmount = c.fill;
    image->gameObject().getComponent<RectTransform>()->place(anchor::kCentre, Vec2(0), c.size);
    image->gameObject().setActive(!c.hidden);
    ui->layout();
    EXPECT_EQ(ui->coversWindow(), c.covers) << c.what;
    // The image has to be gone before the next row, or the opaque backdrop of the first would
    // still cover the window behind the translucent veil.
    engine.activeScene().destroy(&image->gameObject());
    frame();
  }
  ui->layout();
  EXPECT_FALSE(ui->coversWindow()) << "an empty canvas";
}

// The same tree is checked twice with only the parent's alpha changed between, so the first check
// proves the backdrop did cover.
TEST_F(UiTest, AFadedParentUncoversTheWindow) {
  Panel* panel = makePanel(root, "Screen");
  Image* backdrop = makeImage(panel->gameObject(), "Backdrop", Color(0, 0, 0, 1));
  panel->gameObject().getComponent<RectTransform>()->place(anchor::kCentre, Vec2(0),
                                                           Vec2(1280, 800));
  backdrop->gameObject().getComponent<RectTransform>()->place(anchor::kCentre, Vec2(0),
                                                              Vec2(1280, 800));
  panel->color.a = 0;  // the panel itself draws nothing; its child is the cover
  ui->layout();
  EXPECT_TRUE(ui->coversWindow());
  // The backdrop's own colour stays fully opaque; the answer can only change if the alpha
  // inherited from the parent counts.
  panel->gameObject().getComponent<RectTransform>()->alpha = 0.5f;
  ui->layout();
  EXPECT_FALSE(ui->coversWindow());
}

}  // namespace
}  // namespace uitest
