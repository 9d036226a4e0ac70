#pragma once
// The platform's log. Lines go to stderr; tests may add a sink to read what was said.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void write(LogLevel level, std::string_view message);
inline void debug(std::string_view m) {
  write(LogLevel::Debug, m);
}
inline void info(std::string_view m) {
  write(LogLevel::Info, m);
}
inline void warning(std::string_view m) {
  write(LogLevel::Warning, m);
}
inline void error(std::string_view m) {
  write(LogLevel::Error, m);
}

// Lines below this level are not printed (they still reach sinks). Default: Info.
void setPrintLevel(LogLevel level);
// Returns an id for removeSink. Sinks hear every line in the order they were added. A sink may
// add or remove sinks (itself too) while it runs: one removed before its turn does not hear the
// line being written, and one added meanwhile starts with the next line.
int addSink(Sink sink);
void removeSink(int id);

}  // namespace log
}  // namespace platform
