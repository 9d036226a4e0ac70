// The ImGui side: drawing every widget kind, text measurement, immediate-mode labels.
#include <imgui.h>

#include "platform/ui/shapes.h"
#include "platform/ui/widget_demo.h"
#include "ui_fixture.h"

using namespace platform;
using uitest::UiTest;

namespace {

// Lays its label out for a 1280 x 800 window and lets the matrix stretch it to the real one. It
// has to set the matrix on each call, because the UI resets it every frame.
class LabelWriter : public Component {
 public:
  void onGui() override {
    UiSystem* ui = engine().module<UiSystem>();
    Vec2 win = ui->windowSize();
    ui->setGuiMatrix(Vec2(win.x / 1280, win.y / 800));
    LabelStyle style;
    style.fontSize = 60;
    ui->label(Rect{10, 400, 100, 100}, "16.7 msf\n(60 FPS)", style);
  }
};

}  // namespace

TEST_F(UiTest, LabelsScaleWithTheMatrixAndLastOneFrame) {
  engine.activeScene().createObject("fps")->addComponent<LabelWriter>();
  ui->setWindowSize(2560, 1600);
  frame();
  ASSERT_EQ(ui->labels().size(), 1u);
  const LabelRecord& l = ui->labels()[0];
  // The window is twice 1280 x 800 both ways, so the matrix is (2, 2): the rect 10, 400, 100, 100
  // doubles to 20, 800, 200, 200 and the font size from 60 to 120.
  EXPECT_EQ(l.pixelRect, (Rect{20, 800, 200, 200}));
  EXPECT_FLOAT_EQ(l.pixelFontSize, 120);
  // An inactive object gets no onGui call, so nothing writes a label or touches the matrix in the
  // next frame.
  engine.activeScene().findAny("fps")->setActive(false);
  frame();
  EXPECT_TRUE(ui->labels().empty());
  EXPECT_EQ(ui->guiMatrix(), Vec2(1, 1));  // reset each frame
}

TEST_F(UiTest, MeasuresTextWithoutAWindow) {
  Vec2 one = ui->measureText("Bus", 24);
  Vec2 two = ui->measureText("Bus Bus", 24);
  Vec2 big = ui->measureText("Bus", 48);
  Vec2 bold = ui->measureText("Bus", 24, true);
  EXPECT_GT(one.x, 10);
  EXPECT_FLOAT_EQ(one.y, 24);
  EXPECT_GT(two.x, one.x * 1.8f);
  // Double the size need not give exactly double the width, so a quarter of the small width is
  // allowed as slack.
  EXPECT_NEAR(big.x, one.x * 2, one.x * 0.25f);
  EXPECT_GT(bold.x, one.x);
  // The last argument is the wrap width: no line may pass 120, and the sentence needs at least
  // three lines of 24.
  Vec2 wrapped = ui->measureText("a long line of words to wrap", 24, false, 120);
  EXPECT_LE(wrapped.x, 120);
  EXPECT_GE(wrapped.y, 3 * 24);
  // Line height equals the font size, so two lines of 20 give 40.
  EXPECT_EQ(ui->measureText("two\nlines", 20).y, 40);
  EXPECT_EQ(ui->measureText("", 20).x, 0);
}

TEST(UiDrawing, DrawsEveryWidgetKindIntoImGui) {
  Engine engine;
  engine.addModule(std::make_unique<Input>());
  UiSystem* ui = engine.addModule(std::make_unique<UiSystem>(engine, UiConfig{}));
  ASSERT_NE(ui->imguiContext(), nullptr);
  ui->setWindowSize(1600, 900);
  Canvas* demo = buildWidgetDemo(engine.activeScene());
  ASSERT_NE(demo, nullptr);
  engine.activeScene().createObject("fps")->addComponent<LabelWriter>();
  // A widget with odd values must not upset the drawing.
  Image* odd = makeImage(demo->gameObject(), "Odd", Color(1, 0, 0));
  // The fill is far above a full 1, the radius is larger than the widget, the width is negative
  // and the height zero.
  odd->fillAmount = 7;
  odd->cornerRadius = 1e6f;
  layoutOf(*odd).size = Vec2(-50, 0);
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);

  // GetDrawData and GetIO work on ImGui's current context, which is global, so the UI's own
  // context is selected first. The draw data holds only until the next ImGui frame starts, so it
  // is read before any further frame runs.
  ImGui::SetCurrentContext(ui->imguiContext());
  ImDrawData* data = ImGui::GetDrawData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->Valid);
  EXPECT_GT(data->TotalVtxCount, 1000);
  EXPECT_EQ(data->DisplaySize.x, 1600);
  // The demo's wheel, pressed button and clickable widgets are all there to touch.
  EXPECT_TRUE(ui->press("PlayButton"));
  EXPECT_TRUE(ui->press("SoundToggle"));
  EXPECT_FALSE(ui->press("LockedButton"));
  EXPECT_NE(ui->findWidget("SteeringWheel"), nullptr);
  // The font atlas keeps ownership of the pixels it hands out here, so the test must not free
  // them.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  EXPECT_NE(pixels, nullptr);
  EXPECT_GT(w, 0);
}

TEST(UiDrawing, MissingFontFallsBackToTheBuiltInOne) {
  Engine engine;
  UiConfig config;
  config.headless = true;
  config.fontRegular = "/nonexistent/font.ttf";
  config.fontBold = "/nonexistent/bold.ttf";
  UiSystem ui(engine, config);
  // The catcher is created after the UiSystem and still sees the message, so the fonts are loaded
  // no earlier than the first measurement.
  uitest::LogCatcher log;
  EXPECT_GT(ui.measureText("Hello", 13).x, 0);
  EXPECT_TRUE(log.saw("/nonexistent/font.ttf"));
}

// A shapes widget draws in its own units, scaled to the window and kept inside its rect.
TEST(UiDrawing, ShapesAreScaledIntoTheirWidgetAndClippedToIt) {
  Engine engine;
  engine.addModule(std::make_unique<Input>());
  UiSystem* ui = engine.addModule(std::make_unique<UiSystem>(engine, UiConfig{}));
  ui->setWindowSize(2560, 1600);  // two pixels per reference unit
  Canvas* canvas = makeCanvas(engine.activeScene(), "Canvas");
  GameObject* o = engine.activeScene().createObject("Map", &canvas->gameObject().transform());
  // At two pixels per unit the widget covers x 200..600 and y 100..340 in the window. Those are
  // the four numbers looked for in the clip rect below, where z and w are the right and bottom
  // edges, not a size.
  layoutOf(*o).place(anchor::kTopLeft, {100, 50}, {200, 120});
  auto* shapes = o->addComponent<Shapes>();
  shapes->addCircle({50, 40}, 10, Color(1, 0, 0));
  // A line running far out of the widget, and input too short to draw (left out).
  shapes->addPolyline({{20, 20}, {900, 900}}, Color(0, 1, 0), 4);
  shapes->addPolyline({{1, 1}}, Color(0, 1, 0), 4);
  shapes->addPolygon({{0, 0}, {1, 1}}, Color(0, 1, 0));
  // Only the circle and the long line are kept. A line with one point and a polygon with two
  // corners are turned away when they are added, not when they are drawn.
  EXPECT_EQ(shapes->shapes().size(), 2u);
  engine.frame(1.0 / 60);

  ImGui::SetCurrentContext(ui->imguiContext());
  ImDrawData* data = ImGui::GetDrawData();
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->CmdListsCount, 1);
  bool clipped = false;
  // The bounds start inside out, so the first matching vertex sets both corners.
  ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // A command without elements draws nothing, so its clip rect would prove nothing.
      if (cmd.ElemCount == 0) continue;
      if (cmd.ClipRect.x == 200 && cmd.ClipRect.y == 100 && cmd.ClipRect.z == 600 &&
          cmd.ClipRect.w == 340) {
        clipped = true;
      }
    }
    for (const ImDrawVert& v : list->VtxBuffer) {
      // The top byte is alpha and is masked off, because the soft outer edge of an anti-aliased
      // shape has the same colour with alpha 0.
      if ((v.col & 0x00FFFFFFu) != (Color(1, 0, 0).packed() & 0x00FFFFFFu)) continue;  // the circle
      lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
      hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
    }
  }
  EXPECT_TRUE(clipped) << "drawn under the widget's own clip rect, in window pixels";
  // The circle's edges: (100 + 50 -+ 10) * 2 across and (50 + 40 -+ 10) * 2 down.
  EXPECT_NEAR(lo.x, 280, 2);
  // The slack of two pixels leaves room for that soft edge and for the circle being drawn as a
  // polygon.
  EXPECT_NEAR(lo.y, 160, 2);
  EXPECT_NEAR(hi.x, 320, 2);
  EXPECT_NEAR(hi.y, 200, 2);
}
