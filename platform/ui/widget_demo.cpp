/*
 * Builds one canvas of sample widgets from the shared builders: a backdrop, a top bar, three
 * columns and a bottom strip. Each widget is made under its parent and then placed through
 * layoutOf(), so positions are relative to the panel that holds it. Creation order matters because
 * drawing follows the hierarchy and later siblings cover earlier ones. At the end two widgets are
 * sent pointer-down events, so a still picture shows them in use.
 */
#include "platform/ui/widget_demo.h"

#include "platform/ui/widget_factory.h"

namespace platform {

namespace {

// The three columns run between the top bar and the bottom strip at any window shape.
void column(RectTransform& rt, float anchorX, float x) {
  // Anchoring y from 0 to 1 ties the height to the parent: size.y is added to the parent's height.
  // With a parent 800 high the column is 800 - 280 = 520, running from y 110 to 630.
  rt.anchors(Vec2(anchorX, 0), Vec2(anchorX, 1));
  // The pivot shares the anchor's x, so x is measured from the matching edge: 40 insets the left
  // column, -40 insets the right one, and 0 centres the middle one.
  rt.pivot = Vec2(anchorX, 0);
  rt.anchoredPosition = Vec2(x, 110);
  rt.size = Vec2(380, -(110 + 170));
}

}  // namespace

Canvas* buildWidgetDemo(Scene& scene) {
  Canvas* canvas = makeCanvas(scene, "WidgetDemo");
  // Landscape phones are wider than the reference screen: keeping the height lets the columns
  // keep their room and the spare width go between them.
  canvas->match = 1;
  GameObject& root = canvas->gameObject();

  // A backdrop like the sky behind a menu.
  Image* sky = makeImage(root, "Backdrop", Color::rgba8(86, 142, 196));
  // Made before the panels, so that it lies behind them.
  layoutOf(*sky).stretch();

  // Top bar with the title and a coin counter.
  Panel* top = makePanel(root, "TopBar", theme::kPanel, 0);
  layoutOf(*top).anchors(Vec2(0, 0), Vec2(1, 0));
  layoutOf(*top).pivot = Vec2(0.5f, 0);
  // Width 0 on top of anchors from 0 to 1 means the parent's full width. The columns start at 110,
  // which leaves 26 units below this bar; change both together.
  layoutOf(*top).size = Vec2(0, 84);
  Text* title = makeText(top->gameObject(), "Title", "Widgets", theme::kTitleSize, TextAlign::Left);
  title->bold = true;
  layoutOf(*title).stretch(32, 0, 32, 0);
  Panel* coins = makePanel(top->gameObject(), "Coins", theme::kPanelLight, 26);
  layoutOf(*coins).place(Vec2(1, 0.5f), Vec2(-28, 0), Vec2(200, 52));
  Image* coin = makeImage(coins->gameObject(), "CoinIcon", theme::kAccent);
  // Half of the 32-unit side, which turns the square into a disc.
  coin->cornerRadius = 16;
  layoutOf(*coin).place(Vec2(0, 0.5f), Vec2(10, 0), Vec2(32, 32));
  Text* count =
      makeText(coins->gameObject(), "CoinCount", "12 500", theme::kBodySize, TextAlign::Right);
  count->bold = true;
  // The inset of 50 clears the icon, which ends at 10 + 32 = 42.
  layoutOf(*count).stretch(50, 0, 18, 0);

  // Left column: buttons in their three states.
  Panel* left = makePanel(root, "ButtonsPanel");
  column(layoutOf(*left), 0, 40);
  // The middle column has a "Heading" too, so this name alone does not identify one object.
  Text* lh = makeText(left->gameObject(), "Heading", "Buttons", 28, TextAlign::Top);
  lh->bold = true;
  layoutOf(*lh).place(Vec2(0.5f, 0), Vec2(0, 20), Vec2(340, 40));
  Button* play = makeButton(left->gameObject(), "PlayButton", "PLAY", theme::kButtonGo);
  layoutOf(*play).place(Vec2(0.5f, 0), Vec2(0, 84), Vec2(300, 76));
  Button* held = makeButton(left->gameObject(), "HeldButton", "Pressed");
  // Buttons are 76 high and start 100 apart, leaving gaps of 24: the first ends at 84 + 76 = 160
  // and this one starts at 184.
  layoutOf(*held).place(Vec2(0.5f, 0), Vec2(0, 184), Vec2(300, 76));
  Button* locked = makeButton(left->gameObject(), "LockedButton", "Locked");
  // Also makes UiSystem::press("LockedButton") return false.
  locked->interactable = false;
  layoutOf(*locked).place(Vec2(0.5f, 0), Vec2(0, 284), Vec2(300, 76));
  Text* note = makeText(left->gameObject(), "Note", "Hold a button to see its pressed face.", 18,
                        TextAlign::Top);
  note->color = theme::kTextDim;
  layoutOf(*note).place(Vec2(0.5f, 1), Vec2(0, -16), Vec2(330, 44));

  // Middle column: value widgets.
  Panel* mid = makePanel(root, "ValuesPanel");
  column(layoutOf(*mid), 0.5f, 0);
  Text* mh = makeText(mid->gameObject(), "Heading", "Settings", 28, TextAlign::Top);
  mh->bold = true;
  layoutOf(*mh).place(Vec2(0.5f, 0), Vec2(0, 20), Vec2(360, 40));
  Text* vol = makeText(mid->gameObject(), "VolumeLabel", "Music volume", 20, TextAlign::Left);
  layoutOf(*vol).place(Vec2(0, 0), Vec2(28, 76), Vec2(340, 28));
  Slider* slider = makeSlider(mid->gameObject(), "VolumeSlider", 0, 1, 0.65f);
  layoutOf(*slider).place(Vec2(0.5f, 0), Vec2(0, 110), Vec2(340, 40));
  Toggle* toggle = makeToggle(mid->gameObject(), "SoundToggle", "Sound effects", true);
  layoutOf(*toggle).place(Vec2(0, 0), Vec2(30, 176), Vec2(44, 44));
  Toggle* off = makeToggle(mid->gameObject(), "HintsToggle", "Show hints", false);
  layoutOf(*off).place(Vec2(0, 0), Vec2(30, 236), Vec2(44, 44));
  InputField* field = makeInputField(mid->gameObject(), "NameField", "Driver name");
  layoutOf(*field).place(Vec2(0.5f, 0), Vec2(0, 304), Vec2(340, 60));
  Slider* loading = makeSlider(mid->gameObject(), "LoadingBar", 0, 1, 0.4f);
  // Without a handle or interaction the slider serves as a plain progress bar.
  loading->showHandle = false;
  loading->interactable = false;
  layoutOf(*loading).place(Vec2(0.5f, 1), Vec2(0, -24), Vec2(340, 14));

  // Right column: the steering wheel, a radial gauge and a pedal.
  Panel* right = makePanel(root, "DrivePanel");
  column(layoutOf(*right), 1, -40);
  SteeringWheel* wheel = makeSteeringWheel(right->gameObject(), "SteeringWheel");
  wheel->setAngle(35);
  // Shifted 40 left of centre to make room for the dial: in the 380-wide column the wheel spans 25
  // to 275, and the dial starts at 380 - 24 - 70 = 286.
  layoutOf(*wheel).place(Vec2(0.5f, 0), Vec2(-40, 30), Vec2(250, 250));
  Image* dial = makeImage(right->gameObject(), "FuelDial", theme::kPanelLight);
  dial->cornerRadius = 35;
  layoutOf(*dial).place(Vec2(1, 0), Vec2(-24, 40), Vec2(70, 70));
  Image* gauge = makeImage(right->gameObject(), "FuelGauge", theme::kAccent);
  gauge->fillMethod = FillMethod::Radial360;
  gauge->fillAmount = 0.7f;
  // Same rectangle as the dial and made after it, so the dial shows through where the gauge is not
  // filled: 0.7 covers 252 of 360 degrees.
  layoutOf(*gauge).place(Vec2(1, 0), Vec2(-24, 40), Vec2(70, 70));
  Button* pedal = makeButton(right->gameObject(), "Accelerate", "GO", theme::kButtonGo);
  layoutOf(*pedal).place(Vec2(1, 1), Vec2(-24, -24), Vec2(110, 130));
  Button* brake = makeButton(right->gameObject(), "Brake", "STOP", theme::kButtonDanger);
  layoutOf(*brake).place(Vec2(0, 1), Vec2(24, -24), Vec2(150, 100));

  // Bottom strip: a volume bar made of a filled image, and a gently pulsing hint.
  Panel* bar = makePanel(root, "BottomBar", theme::kPanel, 0);
  layoutOf(*bar).anchors(Vec2(0, 1), Vec2(1, 1));
  layoutOf(*bar).pivot = Vec2(0.5f, 1);
  // The bottom pivot makes the strip grow upwards. The columns stop 170 above the bottom edge, so
  // 20 units stay free between them and this strip.
  layoutOf(*bar).size = Vec2(0, 150);
  Image* track = makeImage(bar->gameObject(), "BarTrack", theme::kPanelLight);
  track->cornerRadius = 10;
  layoutOf(*track).place(Vec2(0, 0.5f), Vec2(40, 0), Vec2(420, 28));
  Image* fill = makeImage(track->gameObject(), "BarFill", theme::kButton);
  fill->cornerRadius = 10;
  fill->fillAmount = 0.55f;
  // Covers the whole track, so fillAmount alone sets how much of it looks full.
  layoutOf(*fill).stretch();
  Panel* hint = makePanel(bar->gameObject(), "Hint", theme::kAccent, 24);
  layoutOf(*hint).place(Vec2(1, 0.5f), Vec2(-40, 0), Vec2(420, 70));
  Text* ht = makeText(hint->gameObject(), "HintText", "Tap PLAY to start your route", 24);
  ht->color = Color::rgba8(30, 24, 10);
  ht->bold = true;
  layoutOf(*ht).stretch(12, 0, 12, 0);
  auto* pulse = hint->gameObject().addComponent<ClipAnimation>();
  Clip clip;
  clip.name = "Pulse";
  clip.loop = true;
  clip.ease = Ease::InOut;
  // The first and last keys are equal, so the loop restarts without a jump.
  clip.scale = {{0, Vec2(1)}, {0.6f, Vec2(1.05f)}, {1.2f, Vec2(1)}};
  pulse->addClip(clip);
  // Must match clip.name, since the clip is chosen by name.
  pulse->playOnEnable = "Pulse";

  // Show the pressed face and a turned wheel without a finger on them.
  held->pointerDown(PointerEvent{});
  // No pointer-up follows here, so nothing in this function ends either press.
  wheel->pointerDown(PointerEvent{});
  return canvas;
}

}  // namespace platform
