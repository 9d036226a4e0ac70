#include "platform/ui/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace platform {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits off the next word; s keeps the rest (trimmed).
std::string_view nextWord(std::string_view& s) {
  s = trim(s);
  size_t end = 0;
  while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
  std::string_view w = s.substr(0, end);
  s = trim(s.substr(end));
  return w;
}

bool toNumber(std::string_view w, double& out) {
  if (w.empty()) return false;
  // from_chars for double rejects a leading '+'; allow it for readability.
  if (w.front() == '+') w.remove_prefix(1);
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size() && std::isfinite(out);
}

}  // namespace

InputScript parseInputScript(std::string_view text, std::string source) {
  InputScript script;
  script.source = std::move(source);
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) {
      if (nl == text.size()) break;
      continue;
    }
    auto fail = [&](std::string message) { script.errors.push_back({lineNo, std::move(message)}); };

    std::string_view rest = line;
    std::string_view timeWord = nextWord(rest);
    ScriptCommand cmd;
    cmd.line = lineNo;
    if (!toNumber(timeWord, cmd.time) || cmd.time < 0) {
      fail("'" + std::string(timeWord) + "' is not a time in seconds");
      continue;
    }
    std::string verb(nextWord(rest));
    auto needNumbers = [&](int count) {
      double v[2] = {0, 0};
      for (int i = 0; i < count; ++i) {
        std::string_view w = nextWord(rest);
        if (!toNumber(w, v[i])) {
          fail(verb + ": '" + std::string(w) + "' is not a number");
          return false;
        }
      }
      if (!rest.empty()) {
        fail(verb + ": unexpected '" + std::string(rest) + "'");
        return false;
      }
      cmd.x = static_cast<float>(v[0]);
      cmd.y = static_cast<float>(v[1]);
      return true;
    };

    if (verb == "click" || verb == "hold" || verb == "release") {
      cmd.action = verb == "click"  ? ScriptAction::Click
                   : verb == "hold" ? ScriptAction::Hold
                                    : ScriptAction::Release;
      if (rest.empty()) {
        fail(verb + " needs a widget name");
        continue;
      }
      cmd.name = std::string(rest);
    } else if (verb == "key") {
      std::string_view dir = nextWord(rest);
      std::string_view key = nextWord(rest);
      if ((dir != "down" && dir != "up") || key.empty() || !rest.empty()) {
        fail("key needs 'down KEY' or 'up KEY'");
        continue;
      }
      cmd.action = dir == "down" ? ScriptAction::KeyDown : ScriptAction::KeyUp;
      cmd.name = std::string(key);
    } else if (verb == "tilt") {
      cmd.action = ScriptAction::Tilt;
      if (!needNumbers(1)) continue;
    } else if (verb == "touch") {
      std::string_view phase = nextWord(rest);
      if (phase == "down" || phase == "move") {
        cmd.action = phase == "down" ? ScriptAction::TouchDown : ScriptAction::TouchMove;
        if (!needNumbers(2)) continue;
      } else if (phase == "up") {
        cmd.action = ScriptAction::TouchUp;
        if (!rest.empty()) {
          fail("touch up takes no arguments");
          continue;
        }
      } else {
        fail("touch needs 'down X Y', 'move X Y' or 'up'");
        continue;
      }
    } else if (verb == "type") {
      cmd.action = ScriptAction::Type;
      if (rest.empty()) {
        fail("type needs some text");
        continue;
      }
      cmd.name = std::string(rest);
    } else {
      fail(verb.empty() ? "a time with no command" : "unknown command '" + verb + "'");
      continue;
    }
    script.commands.push_back(std::move(cmd));
    if (nl == text.size()) break;
  }
  std::stable_sort(script.commands.begin(), script.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  for (const ScriptError& e : script.errors) {
    log::warning(script.source + ":" + std::to_string(e.line) + ": " + e.message +
                 " (line skipped)");
  }
  return script;
}

InputScript loadInputScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    InputScript s;
    s.source = path;
    s.errors.push_back({0, "cannot read the file"});
    log::error(path + ": cannot read the input script");
    return s;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseInputScript(ss.str(), path);
}

}  // namespace platform
