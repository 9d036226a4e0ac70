#include "platform/core/log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::log {

namespace {
LogLevel gPrintLevel = LogLevel::Info;
// Shared, so a sink that removes itself while it runs is not destroyed under its own call.
std::map<int, std::shared_ptr<const Sink>>& sinks() {
  static std::map<int, std::shared_ptr<const Sink>> s;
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
  // A sink may add or remove sinks, itself included, while it runs: call the ones there when the
  // line was written, from a copy of the list, skipping any removed on the way. A sink added
  // meanwhile hears the next line.
  const std::vector<std::pair<int, std::shared_ptr<const Sink>>> current(sinks().begin(),
                                                                         sinks().end());
  for (const auto& [id, sink] : current) {
    if (sinks().contains(id)) (*sink)(level, message);
  }
}

void setPrintLevel(LogLevel level) {
  gPrintLevel = level;
}

int addSink(Sink sink) {
  int id = gNextSink++;
  sinks()[id] = std::make_shared<const Sink>(std::move(sink));
  return id;
}

void removeSink(int id) {
  sinks().erase(id);
}

}  // namespace platform::log
