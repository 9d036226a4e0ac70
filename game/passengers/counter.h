#pragma once
// Counter: a countdown label that gates a panel's close button. When the label is shown it reads
// "5" and steps at once (so "4" shows from the first frame); each CounterFunction() call counts
// down by one; the step after "1" stops drawing the number (the Text is switched off) and makes
// the Button of the sibling object "Close" clickable. Hiding the label puts "5" back.
// What calls CounterFunction(), and how often, is scene set-up (once a second, typically).

#include "platform/core/component.h"

class Counter : public platform::Component {
 public:
  static constexpr const char* kStartText = "5";
  static constexpr const char* kCloseName = "Close";

  void CounterFunction();

  void onEnable() override;
  void onDisable() override;
};
