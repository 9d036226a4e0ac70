/*
 * Checks the JSON tree that describes the canvases and their widgets, in memory and as a file. The
 * first test builds a small menu, hides it and walks the result of dumpJson by child index, so it
 * depends on children being listed in the order they were created. The second sends the demo's
 * widgets through dumpUi to a temporary file, parses that file again, and then tries a path that
 * cannot be written, which must give false and a log line naming the path.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ui/widget_demo.h"
#include "ui_fixture.h"

using namespace platform;
using uitest::LogCatcher;
using uitest::UiTest;

TEST_F(UiTest, DumpNestsWidgetsWithTheirState) {
  Panel* menu = makePanel(root, "Menu");
  Button* play = makeButton(menu->gameObject(), "Play", "PLAY");
  Button* locked = makeButton(menu->gameObject(), "Locked", "BUY");
  locked->interactable = false;
  Slider* vol = makeSlider(menu->gameObject(), "Volume", 0, 1, 0.25f);
  Toggle* snd = makeToggle(menu->gameObject(), "Sound", "Sound", true);
  InputField* name = makeInputField(menu->gameObject(), "Name", "who?");
  name->setText("Ada");
  SteeringWheel* wheel = makeSteeringWheel(root, "Wheel");
  wheel->setAngle(-30);
  Image* bar = makeImage(root, "Bar");
  bar->fillAmount = 0.5f;
  // Only the menu is switched off. Its children must report shown as false through their parent,
  // while the wheel and the bar beside it are not affected.
  menu->gameObject().setActive(false);
  (void)play;
  (void)vol;
  (void)snd;

  nlohmann::json j = ui->dumpJson();
  ASSERT_EQ(j["canvases"].size(), 1u);
  const auto& c = j["canvases"][0];
  EXPECT_EQ(c["name"], "Canvas");
  EXPECT_EQ(c["kind"], "Canvas");
  EXPECT_EQ(c["shown"], true);
  ASSERT_EQ(c["children"].size(), 3u);

  const auto& m = c["children"][0];
  EXPECT_EQ(m["kind"], "Panel");
  EXPECT_EQ(m["shown"], false);
  ASSERT_EQ(m["children"].size(), 5u);
  // text and value are JSON values so that one table can hold strings, a number, a bool and null;
  // nullptr stands for a JSON null.
  struct Want {
    const char* name;
    const char* kind;
    nlohmann::json text, value;
    bool interactable;
  } want[] = {
      {"Play", "Button", "PLAY", nullptr, true},    {"Locked", "Button", "BUY", nullptr, false},
      {"Volume", "Slider", nullptr, 0.25f, true},   {"Sound", "Toggle", "Sound", true, true},
      {"Name", "InputField", "Ada", nullptr, true},
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto& n = m["children"][i];
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(n["name"], want[i].name);
    EXPECT_EQ(n["kind"], want[i].kind);
    EXPECT_EQ(n["shown"], false);  // inside the hidden menu
    EXPECT_EQ(n["text"], want[i].text);
    // 0.25 has an exact binary form, as do the -30 and 0.5 further down, so plain equality works
    // after the trip from float to JSON number.
    EXPECT_EQ(n["value"], want[i].value);
    EXPECT_EQ(n["interactable"], want[i].interactable);
    EXPECT_TRUE(n["children"].is_array());
  }
  // A button's label is its child.
  EXPECT_EQ(m["children"][0]["children"][0]["kind"], "Text");
  EXPECT_EQ(m["children"][0]["children"][0]["text"], "PLAY");
  EXPECT_EQ(c["children"][1]["kind"], "SteeringWheel");
  EXPECT_EQ(c["children"][1]["value"], -30.0f);
  EXPECT_EQ(c["children"][1]["shown"], true);
  EXPECT_EQ(c["children"][2]["kind"], "Image");
  EXPECT_EQ(c["children"][2]["value"], 0.5f);
}

TEST_F(UiTest, DumpWritesAFileAndReportsAnUnwritableOne) {
  std::string path = ::testing::TempDir() + "citybus_ui_dump.json";
  buildWidgetDemo(engine.activeScene());
  // Has to stop the test on failure, because parsing an empty or missing file would throw.
  ASSERT_TRUE(ui->dumpUi(path));
  std::ifstream in(path);
  nlohmann::json j = nlohmann::json::parse(in);
  std::remove(path.c_str());
  EXPECT_EQ(j["canvases"].size(), 2u);  // the fixture's canvas and the demo's
  LogCatcher log;
  EXPECT_FALSE(ui->dumpUi("/nonexistent/dir/dump.json"));
  EXPECT_TRUE(log.saw("/nonexistent/dir/dump.json"));
}
