#include <cstdio>
#include <fstream>

#include <gmock/gmock.h>

#include "platform/ui/input_script.h"
#include "platform/ui/script_player.h"
#include "ui_fixture.h"

using namespace platform;
using uitest::LogCatcher;
using uitest::UiTest;

TEST(InputScriptParser, ReadsEveryCommand) {
  const char* text =
      "# a comment line\n"
      "\n"
      "0     click Play Button\n"
      "0.5   hold Accelerate   # trailing comment\n"
      "1.25  release Accelerate\n"
      "2     key down Up\n"
      "2.5   key up Up\n"
      "3     tilt -0.25\n"
      "4     touch down 100 200.5\n"
      "4.1   touch move +110 190\n"
      "4.2   touch up\n"
      "5     type Hello there\n";
  InputScript s = parseInputScript(text, "t.txt");
  EXPECT_TRUE(s.errors.empty());
  ASSERT_EQ(s.commands.size(), 10u);
  // A tilt keeps its number in x. Names lose the padding and the trailing comment but keep the
  // spaces inside them, as in "Play Button", and a leading plus sign is accepted in a number.
  struct Want {
    double time;
    int line;
    ScriptAction action;
    const char* name;
    float x, y;
  } want[] = {
      {0, 3, ScriptAction::Click, "Play Button", 0, 0},
      {0.5, 4, ScriptAction::Hold, "Accelerate", 0, 0},
      {1.25, 5, ScriptAction::Release, "Accelerate", 0, 0},
      {2, 6, ScriptAction::KeyDown, "Up", 0, 0},
      {2.5, 7, ScriptAction::KeyUp, "Up", 0, 0},
      {3, 8, ScriptAction::Tilt, "", -0.25f, 0},
      {4, 9, ScriptAction::TouchDown, "", 100, 200.5f},
      {4.1, 10, ScriptAction::TouchMove, "", 110, 190},
      {4.2, 11, ScriptAction::TouchUp, "", 0, 0},
      {5, 12, ScriptAction::Type, "Hello there", 0, 0},
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const ScriptCommand& c = s.commands[i];
    EXPECT_DOUBLE_EQ(c.time, want[i].time);
    EXPECT_EQ(c.line, want[i].line);
    EXPECT_EQ(c.action, want[i].action);
    EXPECT_EQ(c.name, want[i].name);
    EXPECT_FLOAT_EQ(c.x, want[i].x);
    EXPECT_FLOAT_EQ(c.y, want[i].y);
  }
}

TEST(InputScriptParser, ReportsMalformedLinesWithTheirNumbersAndKeepsTheRest) {
  const char* text =
      "1 click Ok\n"         // 1 good
      "soon click Ok\n"      // 2 bad time
      "-1 click Ok\n"        // 3 negative time
      "2 jump\n"             // 4 unknown command
      "3 click\n"            // 5 no name
      "4 key sideways Up\n"  // 6 bad key direction
      "5 key down\n"         // 7 no key
      "6 tilt left\n"        // 8 not a number
      "7 touch down 10\n"    // 9 one coordinate
      "8 touch up 3 4\n"     // 10 extra arguments
      "9 touch poke 1 2\n"   // 11 bad phase
      "10\n"                 // 12 a time alone
      "11 tilt 0.1 0.2\n"    // 13 extra number
      "12 tilt nan\n"        // 14 not finite
      "13 key up Down";      // 15 good, no final newline
  LogCatcher log;
  InputScript s = parseInputScript(text, "bad.txt");
  std::vector<int> lines;
  for (auto& e : s.errors) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 1);
  EXPECT_EQ(s.commands[1].line, 15);
  // Log lines have the form source:line: message, with the source name passed to the parser.
  EXPECT_TRUE(log.saw("bad.txt:4: unknown command 'jump'"));
  EXPECT_TRUE(log.saw("bad.txt:8:"));
}

TEST(InputScriptParser, CommandsAreSortedByTimeKeepingFileOrderForTies) {
  // Both keys go down and up at the same time stamp. If ties were not kept in file order, an "up"
  // could be played before its "down".
  InputScript s = parseInputScript("2 key down B\n1 key down A\n2 key up B\n1 key up A\n");
  ASSERT_EQ(s.commands.size(), 4u);
  std::vector<int> lines;
  for (auto& c : s.commands) lines.push_back(c.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 4, 1, 3}));
}

TEST(InputScriptParser, UnreadableFileIsOneError) {
  LogCatcher log;
  InputScript s = loadInputScript("/nonexistent/dir/script.txt");
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.errors[0].line, 0);
  EXPECT_TRUE(s.commands.empty());
  EXPECT_TRUE(log.saw("/nonexistent/dir/script.txt"));
}

namespace {

// The button covers 0..200 by 0..100 in the top left corner, so a scripted touch at 50, 50 lands
// on it.
struct PlayerTest : UiTest {
  Button* ok = makeButton(root, "Ok", "OK");
  int clicks = 0;
  PlayerTest() {
    layoutOf(*ok).place(Vec2(0, 0), Vec2(0, 0), Vec2(200, 100));
    ok->onClick.addListener([this] { ++clicks; });
  }
  // The engine takes ownership of the player. The returned pointer is only borrowed and is good
  // for as long as the engine keeps the module.
  ScriptPlayer* play(const char* text) {
    return engine.addModule(std::make_unique<ScriptPlayer>(parseInputScript(text, "run.txt")));
  }
};

}  // namespace

TEST_F(PlayerTest, CommandsRunWhenTheirTimeComes) {
  ScriptPlayer* p = play(
      "0.1 click Ok\n"
      "0.2 key down Up\n"
      "0.3 key up Up\n"
      "0.4 tilt 0.3\n");
  // The length of the first frame does not count, so the script times run 0, 0.04, 0.06, 0.11,
  // 0.21, 0.31 and 0.41. Each command falls 0.01 s before one of these, which keeps rounding from
  // shifting it to another frame.
  frame(0.05);  // the first frame is time 0
  frame(0.04);
  EXPECT_EQ(clicks, 0);
  frame(0.02);  // 0.06 ... still before
  frame(0.05);  // 0.11
  EXPECT_EQ(clicks, 1);
  frame(0.1);  // 0.21: the key went down this frame
  EXPECT_TRUE(input->keyDown("Up"));
  frame(0.1);
  EXPECT_TRUE(input->keyUp("Up"));
  frame(0.1);
  EXPECT_FLOAT_EQ(input->acceleration().x, 0.3f);
  EXPECT_TRUE(p->finished());
  EXPECT_TRUE(p->runErrors().empty());
}

TEST_F(PlayerTest, MissingOrHiddenWidgetsAreReportedWithLineNumbers) {
  LogCatcher log;
  ScriptPlayer* p = play(
      "0 click Nowhere\n"
      "# hide Ok at 0.05 from the test\n"
      "0.1 click Ok\n"
      "0.2 release Ok\n");
  // The command at time 0 plays in this frame and fails. Ok is then hidden before its own lines
  // are due.
  frame();
  engine.activeScene().findAny("Ok")->setActive(false);
  // Twenty frames take the script past 0.2 s. A failed command does not stop the player, so both
  // later lines are still tried and each adds its own error.
  frames(20);
  ASSERT_EQ(p->runErrors().size(), 3u);
  EXPECT_EQ(p->runErrors()[0].line, 1);
  EXPECT_EQ(p->runErrors()[1].line, 3);
  EXPECT_EQ(p->runErrors()[2].line, 4);
  EXPECT_TRUE(log.saw("run.txt:1:"));
  EXPECT_TRUE(log.saw("run.txt:3:"));
  EXPECT_EQ(clicks, 0);
}

TEST_F(PlayerTest, ScriptedTouchesPressWidgetsLikeFingers) {
  play(
      "0 touch down 50 50\n"
      "0.1 touch up\n"
      "0.2 hold Ok\n"
      "0.4 release Ok\n");
  // The touch goes down at 0 and up at 0.1, which makes the first click. The hold at 0.2 presses
  // the button without clicking it.
  frames(8, 0.05);  // to 0.35
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ok->pressed());
  // Script time goes on to 0.40 and 0.45. The second frame makes sure the release at 0.4 has been
  // played even if the summed steps come out slightly below it.
  frames(2, 0.05);
  EXPECT_FALSE(ok->pressed());
  EXPECT_EQ(clicks, 2);
}

TEST_F(PlayerTest, ScriptRunsOnUnscaledTimeSoAPausedGameDoesNotStopIt) {
  play(
      "0.5 key down A\n"
      "1.0 click Ok\n");
  engine.time().setTimeScale(0);
  frames(40);  // 0.65 s unscaled, no game time at all
  EXPECT_TRUE(input->key("A"));
  EXPECT_EQ(clicks, 0);
  // 64 steps of 1/60 s after the first frame make about 1.07 s, just past the click at 1.0.
  frames(25);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine.time().time(), 0.0);
}

TEST_F(PlayerTest, LoadsFromAFile) {
  std::string path = ::testing::TempDir() + "citybus_script_test.txt";
  {
    // The inner block closes the stream, so the text is flushed to disk before the file is loaded.
    std::ofstream f(path);
    f << "0 click Ok\nbroken\n";
  }
  InputScript s = loadInputScript(path);
  std::remove(path.c_str());
  EXPECT_EQ(s.source, path);
  EXPECT_EQ(s.commands.size(), 1u);
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.errors[0].line, 2);
}

// Limits that keep a hostile or runaway script from exhausting the game: each refuses the whole
// file with a message naming the limit.
TEST(InputScriptLimits, RefusesFilesAndLinesOverTheLimits) {
  struct Case {
    const char* what;
    std::string text;
    const char* mentions;
  };
  // The first text is nothing but blank lines, so only its size can be the reason for refusing it.
  // The last is a comment with no newline, which shows that ignored lines are measured too, as is
  // a line that merely runs to the end of the text.
  const Case cases[] = {
      {"a file one byte over", std::string(kMaxScriptBytes + 1, '\n'), "4 MiB"},
      {"a line one byte over", "0 tilt 0\n0 type " + std::string(kMaxLineBytes, 'x') + "\n",
       "line 2 is longer than the limit of 4096 bytes"},
      {"a last line with no newline", std::string(kMaxLineBytes + 1, '#'), "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCatcher log;
    InputScript s = parseInputScript(c.text, "big.txt");
    EXPECT_THAT(s.refused, ::testing::HasSubstr(c.mentions));
    // Holds for the second case too, although its first line is a good command: nothing from a
    // refused file is kept.
    EXPECT_TRUE(s.commands.empty());
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 0);
    EXPECT_TRUE(log.saw("big.txt"));
  }
  // Exactly at the limits is still a script.
  std::string atLimit = "0 type " + std::string(kMaxLineBytes - 7, 'x');
  // "0 type " is 7 bytes long, so the line comes to exactly kMaxLineBytes. Both limits are
  // inclusive.
  EXPECT_EQ(parseInputScript(atLimit).commands.size(), 1u);
  EXPECT_TRUE(parseInputScript(std::string(kMaxScriptBytes, '\n')).refused.empty());
}

TEST(InputScriptLimits, EndlessStreamsAndFoldersAreRefusedWithoutReadingThemWhole) {
  LogCatcher log;
  // This device never ends and has no useful size to ask for, so the loader has to count what it
  // reads and stop once it is past the limit.
  InputScript zero = loadInputScript("/dev/zero");
  EXPECT_THAT(zero.refused, ::testing::HasSubstr("larger than the limit of 4 MiB"));
  InputScript dir = loadInputScript(::testing::TempDir());
  EXPECT_THAT(dir.refused, ::testing::HasSubstr("folder"));
  EXPECT_TRUE(dir.commands.empty());
}

TEST(InputScriptLimits, BadBytesAreLoggedEscaped) {
  LogCatcher log;
  // The bytes \x1b[2J are the terminal sequence for clearing the screen. Written raw to a log they
  // would act on the terminal that shows it.
  InputScript s = parseInputScript("0 jump\x1b[2J\xff\x01\n1 \xc3\xa9t\xc3\xa9\n", "bytes.txt");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0].message, "unknown command 'jump\\x1B[2J\\xFF\\x01'");
  // Valid UTF-8 is kept as it is; only bytes that cannot show are escaped.
  EXPECT_EQ(s.errors[1].message, "unknown command '\xc3\xa9t\xc3\xa9'");
  EXPECT_TRUE(log.saw("jump\\x1B[2J\\xFF\\x01"));
  EXPECT_FALSE(log.saw("\x1b"));
}

TEST(InputScriptLimits, EscapeBytesTable) {
  struct Case {
    std::string in, out;
  };
  // The row with the zero byte passes its length, because a plain literal would end there. An
  // invalid sequence is escaped byte by byte, so \xed\xa0\x80 comes out as three escapes.
  const Case cases[] = {
      {"plain text", "plain text"},
      {std::string("\0a", 2), "\\x00a"},
      {"\t\r\x7f", "\\x09\\x0D\\x7F"},
      {"\xc3\xa9", "\xc3\xa9"},                  // é
      {"\xc3", "\\xC3"},                         // cut short
      {"\xc0\xaf", "\\xC0\\xAF"},                // overlong '/'
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},       // a UTF-16 surrogate
      {"\xf0\x9f\x9a\x8c", "\xf0\x9f\x9a\x8c"},  // a bus
  };
  for (const Case& c : cases) EXPECT_EQ(escapeBytes(c.in), c.out) << c.out;
}

TEST_F(PlayerTest, ManyLinesAtOneTimeAreSpreadOverFramesInFileOrder) {
  std::string text;
  // Three full frames and a remainder of 10, so the fourth frame shows that the rest is played and
  // not dropped.
  const int lines = 3 * ScriptPlayer::kDefaultMaxPerFrame + 10;
  for (int i = 0; i < lines; ++i) text += "0 tilt " + std::to_string(i) + "\n";
  ScriptPlayer* p = play(text.c_str());
  std::vector<int> perFrame;
  // The bound of ten frames ends the loop even if the player never finishes; the comparison below
  // then fails instead of the test hanging.
  while (!p->finished() && perFrame.size() < 10) {
    frame();
    perFrame.push_back(p->playedLastFrame());
  }
  const int cap = ScriptPlayer::kDefaultMaxPerFrame;
  EXPECT_EQ(perFrame, (std::vector<int>{cap, cap, cap, 10}));
  EXPECT_TRUE(p->runErrors().empty());
}
