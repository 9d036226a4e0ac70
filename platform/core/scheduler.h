#pragma once
// Delayed calls, repeating calls and timed sequences of components. Everything is keyed by the
// owning component and dropped when its object is destroyed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {

class Component;
class Time;

class Scheduler {
 public:
  void invoke(Component* owner, LivenessCell cell, const std::string& name, double delay,
              double interval, bool repeating, bool realTime, std::function<void()> fn,
              const Time& time);
  void cancel(const Component* owner, const std::string& name);
  void cancelAll(const Component* owner);
  bool isInvoking(const Component* owner, const std::string& name) const;

  // Runs the sequence to its first wait at once; returns 0 if it finished right there.
  SequenceId start(Component* owner, LivenessCell cell, Sequence sequence, const Time& time);
  void stop(SequenceId id);
  void stopAll(const Component* owner);
  bool running(SequenceId id) const;
  std::size_t sequenceCount() const;
  std::size_t invokeCount() const;

  // Once per frame, after update: what is due by now in game and real time.
  void runDue(const Time& time);
  // Drops everything of owners whose object is gone.
  void purgeDead();

 private:
  struct Call {
    Component* owner;
    LivenessCell cell;
    std::string name;
    double start;     // first due time
    double interval;  // repeating only
    std::int64_t runs = 0;
    bool repeating;
    bool realTime;
    bool cancelled = false;
    std::uint64_t order;
    std::function<void()> fn;
    double due() const { return start + interval * static_cast<double>(runs); }
  };
  struct Running {
    SequenceId id;
    Component* owner;
    LivenessCell cell;
    Sequence sequence;
    double deadline = 0;
    int framesLeft = 0;
    std::int64_t armedFrame = -1;  // a wait never ends in the frame it began
    bool stopped = false;
  };
  void arm(Running& r, const Time& time);
  bool ready(Running& r, const Time& time);

  std::vector<Call> calls_;
  std::vector<Running> sequences_;
  std::uint64_t nextOrder_ = 1;
  SequenceId nextId_ = 1;
};

}  // namespace platform
