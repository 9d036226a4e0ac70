// Log sinks that change the sink list from inside a call: a test's catcher that unhooks itself
// on the line it waited for, a sink that hooks up another, one that unhooks a later one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

using platform::LogLevel;
namespace log = platform::log;

// Removes every sink it added when the test ends, even one a failing check left behind.
class Sinks {
 public:
  ~Sinks() {
    for (int id : ids_) log::removeSink(id);
  }
  int add(log::Sink s) {
    ids_.push_back(log::addSink(std::move(s)));
    return ids_.back();
  }

 private:
  std::vector<int> ids_;
};

TEST(LogSinks, EverySinkHearsEveryLineInOrderOfAdding) {
  Sinks sinks;
  std::vector<std::string> heard;
  sinks.add([&](LogLevel, std::string_view m) { heard.push_back("a:" + std::string(m)); });
  sinks.add([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Debug) heard.push_back("b:" + std::string(m));
  });
  log::debug("quiet");  // below the print level, still heard
  log::warning("loud");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:quiet", "b:quiet", "a:loud"}));
}

// The sink's own state is captured by value, so a sink destroyed under its own call would read
// freed memory (the sanitized build reports it).
TEST(LogSinks, ASinkRemovingItselfWhileLoggingHearsThatLineOnly) {
  Sinks sinks;
  std::vector<std::string> before, after;
  sinks.add([&](LogLevel, std::string_view m) { before.emplace_back(m); });
  auto self = std::make_shared<int>(0);
  auto heard = std::make_shared<std::vector<std::string>>();
  *self = sinks.add([self, heard](LogLevel, std::string_view m) {
    heard->emplace_back(m);
    if (m == "done") log::removeSink(*self);
    heard->push_back("still here after " + std::string(m));
  });
  sinks.add([&](LogLevel, std::string_view m) { after.emplace_back(m); });

  log::info("one");
  log::info("done");
  log::info("three");
  EXPECT_EQ(*heard, (std::vector<std::string>{"one", "still here after one", "done",
                                              "still here after done"}));
  // The sinks on either side hear every line, the one after the removal too.
  EXPECT_EQ(before, (std::vector<std::string>{"one", "done", "three"}));
  EXPECT_EQ(after, (std::vector<std::string>{"one", "done", "three"}));
}

TEST(LogSinks, ASinkRemovedByAnEarlierOneMissesTheLine) {
  Sinks sinks;
  std::vector<std::string> heard;
  int victim = 0;
  sinks.add([&](LogLevel, std::string_view m) {
    if (m == "drop") log::removeSink(victim);
  });
  victim = sinks.add([&](LogLevel, std::string_view m) { heard.emplace_back(m); });
  log::info("kept");
  log::info("drop");
  log::info("gone");
  EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
}

TEST(LogSinks, ASinkAddedWhileLoggingStartsWithTheNextLine) {
  Sinks sinks;
  std::vector<std::string> heard;
  bool added = false;
  sinks.add([&](LogLevel, std::string_view) {
    if (added) return;
    added = true;
    for (int i = 0; i < 8; ++i) {
      sinks.add([&heard, i](LogLevel, std::string_view m) {
        if (i == 0) heard.emplace_back(m);
      });
    }
  });
  log::info("first");
  log::info("second");
  EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
}

TEST(LogSinks, ASinkMayLogFromInsideItsCall) {
  Sinks sinks;
  std::vector<std::string> heard;
  sinks.add([&](LogLevel, std::string_view m) {
    heard.emplace_back(m);
    if (m == "outer") log::info("inner");
  });
  log::info("outer");
  EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner"}));
}

TEST(LogSinks, RemovingAnUnknownSinkChangesNothing) {
  Sinks sinks;
  int heard = 0;
  int id = sinks.add([&](LogLevel, std::string_view) { ++heard; });
  log::removeSink(id + 1000);
  log::removeSink(0);
  log::info("x");
  EXPECT_EQ(heard, 1);
}

}  // namespace
