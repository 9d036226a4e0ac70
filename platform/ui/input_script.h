#pragma once
// Scripted input files: one command per line, "TIME COMMAND ARGS", TIME in seconds of unscaled
// time (the time scale ignored, so a paused game does not stop the script) since the first
// frame. Commands:
//   click NAME | hold NAME | release NAME     a widget by its object name
//   key down KEY | key up KEY                 SDL key names ("Up", "Space", "A", ...)
//   tilt X                                    sideways acceleration in g
//   touch down X Y | touch move X Y | touch up   reference-screen units
//   type TEXT                                 text typed into the focused field
// "#" starts a comment (a whole line, or after the command); blank lines are skipped. A
// malformed line is reported with its line number and left out; the rest still plays.
// Widget names run to the end of the line, so they may contain spaces.
//
// A script is read in a bounded way: a file over kMaxScriptBytes, a line over kMaxLineBytes or
// a folder is refused as a whole (ScriptError line 0, InputScript::refused), so /dev/zero or a
// runaway generator cannot eat the memory. Text quoted from the file in messages has its
// control and broken UTF-8 bytes written as \xNN, so a bad file cannot garble the log.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ScriptAction {
  Click,
  Hold,
  Release,
  KeyDown,
  KeyUp,
  Tilt,
  TouchDown,
  TouchMove,
  TouchUp,
  Type
};

inline constexpr std::size_t kMaxScriptBytes = 4u << 20;  // 4 MiB
inline constexpr std::size_t kMaxLineBytes = 4096;

struct ScriptCommand {
  double time = 0;
  int line = 0;  // 1-based line in the file
  ScriptAction action = ScriptAction::Click;
  std::string name;  // widget, key or text
  float x = 0, y = 0;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct InputScript {
  std::string source;                   // file name, for messages
  std::vector<ScriptCommand> commands;  // in time order (ties keep file order)
  std::vector<ScriptError> errors;
  // Empty, or why the whole file was refused (unreadable, a folder, over a limit); errors then
  // holds it once at line 0.
  std::string refused;
};

// The bytes as printable text: control bytes, DEL and bytes that are not part of valid UTF-8
// become \xNN; a backslash stays a backslash.
std::string escapeBytes(std::string_view bytes);

InputScript parseInputScript(std::string_view text, std::string source = "input script");
// Reads and parses a file; a file that cannot be read, a folder or a file over a limit gives one
// error at line 0 and no commands. Every error is also logged as "FILE:LINE: message".
InputScript loadInputScript(const std::string& path);

}  // namespace platform
