/*
 * Reads a timed input script into commands sorted by time. loadInputScript reads a bounded amount
 * of the file and hands it to parseInputScript, which checks the size limits and then goes line by
 * line. There are two levels of failure: a broken limit or unreadable file refuses the whole
 * script through refusedScript, while a bad line is recorded, logged and skipped. Text quoted from
 * the script in a line's error passes through escapeBytes first.
 */
#include "platform/ui/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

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
  // The whole word must be used up, so "1.5s" is refused, and so are "inf" and "nan", which
  // from_chars accepts.
  return ec == std::errc() && p == w.data() + w.size() && std::isfinite(out);
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t utf8Length(std::string_view s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  auto b1 = static_cast<unsigned char>(s[i + 1]);
  // Refuses three-byte forms of characters that fit in two bytes, and the surrogate range D800 to
  // DFFF.
  if (n == 3 && ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0))) return 0;
  // Refuses four-byte forms of characters below U+10000, and values above U+10FFFF.
  if (n == 4 && ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90))) return 0;
  return n;
}

// Whole mebibytes are shortened: 1048576 gives "1 MiB", 65536 gives "65536 bytes".
std::string sizeText(size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

InputScript refusedScript(std::string source, std::string why) {
  InputScript s;
  s.source = std::move(source);
  s.refused = why;
  s.errors.push_back({0, std::move(why)});
  log::error(s.source + ": " + s.refused + "; the input script was not played");
  return s;
}

}  // namespace

// Keeps printable ASCII and valid UTF-8 and writes other bytes as hex, so an escape byte becomes
// \x1B and cannot steer a terminal showing the log. A backslash already in the text is kept as it
// is.
std::string escapeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
    } else if (size_t n = b >= 0x80 ? utf8Length(bytes, i) : 0; n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
    }
  }
  return out;
}

InputScript parseInputScript(std::string_view text, std::string source) {
  if (text.size() > kMaxScriptBytes) {
    return refusedScript(std::move(source), "the file is larger than the limit of " +
                                                sizeText(kMaxScriptBytes) + " for an input script");
  }
  // Runs over the whole text before anything is parsed, so an overlong line refuses the script
  // instead of leaving it half read. The length excludes the newline.
  for (size_t pos = 0, lineNo = 1; pos < text.size(); ++lineNo) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    if (nl - pos > kMaxLineBytes) {
      return refusedScript(std::move(source), "line " + std::to_string(lineNo) +
                                                  " is longer than the limit of " +
                                                  sizeText(kMaxLineBytes) + " a line");
    }
    pos = nl + 1;
  }
  InputScript script;
  script.source = std::move(source);
  int lineNo = 0;
  size_t pos = 0;
  // A text ending in a newline gives one last empty line at pos == size, which leaves through the
  // break below. Without a final newline pos becomes size + 1, which also ends the loop when a bad
  // line uses continue.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    // Cuts at the first '#' anywhere, so widget names and typed text cannot contain one.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) {
      if (nl == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& message) {
      script.errors.push_back({lineNo, escapeBytes(message)});
    };

    std::string_view rest = line;
    std::string_view timeWord = nextWord(rest);
    ScriptCommand cmd;
    cmd.line = lineNo;
    if (!toNumber(timeWord, cmd.time) || cmd.time < 0) {
      fail("'" + std::string(timeWord) + "' is not a time in seconds");
      continue;
    }
    std::string verb(nextWord(rest));
    // Reads exactly count numbers and refuses anything after them. With a count of 1, as for tilt,
    // y stays 0.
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
      // Takes the rest of the line, so a widget name may contain spaces.
      cmd.name = std::string(rest);
    } else if (verb == "key") {
      std::string_view dir = nextWord(rest);
      std::string_view key = nextWord(rest);
      if ((dir != "down" && dir != "up") || key.empty() || !rest.empty()) {
        fail("key needs 'down KEY' or 'up KEY'");
        continue;
      }
      cmd.action = dir == "down" ? ScriptAction::KeyDown : ScriptAction::KeyUp;
      // A key is a single word; anything after it was refused above.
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
      // Spaces inside the text are kept, but those at either end were trimmed with the line.
      cmd.name = std::string(rest);
    } else {
      fail(verb.empty() ? "a time with no command" : "unknown command '" + verb + "'");
      continue;
    }
    script.commands.push_back(std::move(cmd));
    if (nl == text.size()) break;
  }
  // Lines may be in any time order. The stable sort keeps file order for equal times, so a touch
  // down and a touch up both at 2.0 stay in that order.
  std::stable_sort(script.commands.begin(), script.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  for (const ScriptError& e : script.errors) {
    log::warning(script.source + ":" + std::to_string(e.line) + ": " + e.message +
                 " (line skipped)");
  }
  return script;
}

InputScript loadInputScript(const std::string& path) {
  std::error_code ec;
  // Checked first because on some systems a folder opens as a stream and only fails on reading.
  // The error_code form does not throw; if the check itself fails, the open below decides.
  if (std::filesystem::is_directory(path, ec)) {
    return refusedScript(path, "is a folder, not an input script file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return refusedScript(path, "cannot read the input script");
  // Never more than one byte past the limit, whatever the file is (/dev/zero has no end).
  std::string text;
  char chunk[1 << 16];
  while (text.size() <= kMaxScriptBytes && in) {
    // Stops at limit + 1 bytes: the extra byte lets parseInputScript tell a file that is too large
    // from one exactly at the limit.
    size_t want = std::min(sizeof chunk, kMaxScriptBytes + 1 - text.size());
    in.read(chunk, static_cast<std::streamsize>(want));
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets eof and fail but not bad, so only a real read error is refused here.
  if (in.bad()) return refusedScript(path, "cannot read the input script");
  return parseInputScript(text, path);
}

}  // namespace platform
