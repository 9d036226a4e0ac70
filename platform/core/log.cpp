#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace platform::log {

namespace {
LogLevel gPrintLevel = LogLevel::Info;
std::map<int, Sink>& sinks() {
  static std::map<int, Sink> s;
  return s;
}
int gNextSink = 1;

const char* label(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void write(LogLevel level, std::string_view message) {
  if (level >= gPrintLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", label(level), static_cast<int>(message.size()),
                 message.data());
  }
  for (auto& [id, sink] : sinks()) sink(level, message);
}

void setPrintLevel(LogLevel level) {
  gPrintLevel = level;
}

int addSink(Sink sink) {
  int id = gNextSink++;
  sinks()[id] = std::move(sink);
  return id;
}

void removeSink(int id) {
  sinks().erase(id);
}

}  // namespace platform::log
