/*
 * Keeps one process-wide saver in a function-local static and forwards each save request to it, or
 * returns an error when none is set.
 */
#include "game/state/replay_saver.h"

namespace {
std::function<ReplaySaveResult()>& saverFunction() {
  static std::function<ReplaySaveResult()> f;
  return f;
}
}  // namespace

ReplaySaveResult saveReplay() {
  if (!saverFunction()) return {{}, "replays are not kept in this run"};
  return saverFunction()();
}

void setReplaySaver(std::function<ReplaySaveResult()> saver) {
  saverFunction() = std::move(saver);
}
