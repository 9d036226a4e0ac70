/*
 * Runs delayed or repeating calls and resumable sequences for components, on either game time or
 * real time. Each entry carries its owner for cancelling and a liveness cell that shows whether
 * the owner still exists. Cancelling and stopping only set flags; entries are erased at the end of
 * each half of runDue or in purgeDead. That keeps indexes stable while handlers run. A sequence
 * alternates between arm, which records what it waits for, and ready, which tests it.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/time.h"

namespace platform {

namespace {
double clockOf(const Time& t, bool realTime) {
  return realTime ? t.unscaledTime() : t.time();
}
// Both the cell and the pointer inside it must be set, so an entry given no cell never runs from
// runDue.
bool alive(const LivenessCell& c) {
  return c && *c;
}
}  // namespace

void Scheduler::invoke(Component* owner, LivenessCell cell, const std::string& name, double delay,
                       double interval, bool repeating, bool realTime, std::function<void()> fn,
                       const Time& time) {
  // A negative delay counts as none, and a repeating interval is raised to at least a microsecond.
  // nextOrder_ lets calls due at the same moment run in the order they were added.
  Call c{owner,
         std::move(cell),
         name,
         clockOf(time, realTime) + std::max(0.0, delay),
         repeating ? std::max(interval, 1e-6) : 0.0,
         0,
         repeating,
         realTime,
         false,
         nextOrder_++,
         std::move(fn)};
  calls_.push_back(std::move(c));
}

void Scheduler::cancel(const Component* owner, const std::string& name) {
  for (auto& c : calls_) {
    if (c.owner == owner && c.name == name) c.cancelled = true;
  }
}

void Scheduler::cancelAll(const Component* owner) {
  for (auto& c : calls_) {
    if (c.owner == owner) c.cancelled = true;
  }
}

bool Scheduler::isInvoking(const Component* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.owner == owner && c.name == name && !c.cancelled && alive(c.cell);
  });
}

void Scheduler::arm(Running& r, const Time& time) {
  // Remembered so that ready refuses to resume the sequence in the frame that armed it, even if
  // the wait is zero seconds long.
  r.armedFrame = time.frameCount();
  auto& w = r.sequence.wait();
  switch (w.kind) {
    case SequenceWait::Kind::GameTime:
      // Measured from the moment of arming, so a late resume pushes later waits back instead of
      // shortening them.
      r.deadline = time.time() + w.seconds;
      break;
    case SequenceWait::Kind::RealTime:
      r.deadline = time.unscaledTime() + w.seconds;
      break;
    case SequenceWait::Kind::Frames:
      r.framesLeft = w.frames;
      break;
    case SequenceWait::Kind::None:
      r.framesLeft = 1;
      break;  // a bare suspend: next frame
    case SequenceWait::Kind::Until:
      break;
  }
}

bool Scheduler::ready(Running& r, const Time& time) {
  if (r.armedFrame == time.frameCount()) return false;
  auto& w = r.sequence.wait();
  switch (w.kind) {
    case SequenceWait::Kind::GameTime:
      return time.time() + 1e-9 >= r.deadline;
    case SequenceWait::Kind::RealTime:
      return time.unscaledTime() + 1e-9 >= r.deadline;
    case SequenceWait::Kind::Frames:
    case SequenceWait::Kind::None:
      // This counts down as a side effect, so ready may be asked only once per frame. A wait of 2
      // frames armed in frame 10 drops to 1 in frame 11 and resumes in frame 12.
      return --r.framesLeft <= 0;
    case SequenceWait::Kind::Until:
      // An empty condition counts as met.
      return !w.condition || w.condition();
  }
  return true;
}

SequenceId Scheduler::start(Component* owner, LivenessCell cell, Sequence sequence,
                            const Time& time) {
  if (!sequence.valid()) return 0;
  // The body runs up to its first wait inside this call. If it finishes there, nothing is stored
  // and the caller gets 0, the same as for an invalid sequence.
  sequence.resume();
  if (sequence.done()) return 0;
  Running r{nextId_++, owner, std::move(cell), std::move(sequence)};
  arm(r, time);
  SequenceId id = r.id;
  sequences_.push_back(std::move(r));
  return id;
}

void Scheduler::stop(SequenceId id) {
  for (auto& r : sequences_) {
    // Only flagged, so a body can stop itself without being destroyed while it is still running.
    if (r.id == id) r.stopped = true;
  }
}

void Scheduler::stopAll(const Component* owner) {
  for (auto& r : sequences_) {
    if (r.owner == owner) r.stopped = true;
  }
}

bool Scheduler::running(SequenceId id) const {
  return std::any_of(sequences_.begin(), sequences_.end(),
                     [&](const Running& r) { return r.id == id && !r.stopped; });
}

std::size_t Scheduler::sequenceCount() const {
  return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                                [](const Running& r) { return !r.stopped; }));
}

std::size_t Scheduler::invokeCount() const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void Scheduler::runDue(const Time& time) {
  // Calls first, earliest due first; a call added while running waits for the next frame.
  // Index-based because a handler may add calls (the vector can grow).
  std::size_t existing = calls_.size();
  for (;;) {
    // The value existing stands for nothing found. The search restarts after every handler,
    // because a handler may have cancelled other calls.
    std::size_t best = existing;
    double bestDue = 0;
    for (std::size_t i = 0; i < existing; ++i) {
      Call& c = calls_[i];
      if (c.cancelled || !alive(c.cell)) continue;
      double d = c.due();
      if (d > clockOf(time, c.realTime) + 1e-9) continue;
      // Times within 1e-12 of each other count as equal, and then the call added first goes first.
      if (best == existing || d < bestDue - 1e-12 ||
          (std::abs(d - bestDue) <= 1e-12 && c.order < calls_[best].order)) {
        best = i;
        bestDue = d;
      }
    }
    if (best == existing) break;
    Call& c = calls_[best];
    c.runs++;
    // Cancelled before its handler runs, so the search can't pick it again and isInvoking is
    // already false for it inside the handler. A repeating call stays in the search and can run
    // again in this frame if it is still due.
    if (!c.repeating) c.cancelled = true;
    // The copy keeps the function alive if calls_ grows and moves its entries; c must not be used
    // after the handler for the same reason.
    auto fn = c.fn;  // the handler may cancel or re-add itself
    fn();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [](const Call& c) { return c.cancelled || !alive(c.cell); }),
               calls_.end());

  // Sequences started from here on lie beyond this count and are first looked at in a later pass.
  std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (sequences_[i].stopped || !alive(sequences_[i].cell)) {
      sequences_[i].stopped = true;
      continue;
    }
    if (!ready(sequences_[i], time)) continue;
    // Move out while it runs: the body may start new sequences and grow the vector.
    Sequence seq = std::move(sequences_[i].sequence);
    seq.resume();
    // Looked up again, since the body may have grown the vector and left earlier references
    // dangling.
    Running& r = sequences_[i];
    r.sequence = std::move(seq);
    if (r.sequence.done()) {
      r.stopped = true;
    } else if (!r.stopped) {
      // Skipped when the body stopped itself or its owner's sequences; the sweep below then
      // removes it.
      arm(r, time);
    }
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const Running& r) { return r.stopped; }),
                   sequences_.end());
}

// Sweeps without running anything. It must not be called from a handler or a sequence body,
// because erasing would shift the entries runDue is indexing.
void Scheduler::purgeDead() {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [](const Call& c) { return c.cancelled || !alive(c.cell); }),
               calls_.end());
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const Running& r) { return r.stopped || !alive(r.cell); }),
                   sequences_.end());
}

}  // namespace platform
