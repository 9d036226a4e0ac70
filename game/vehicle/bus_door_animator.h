#pragma once
// The bus doors' animation controller: named boolean parameters ("isOpen", "isClosed") that
// the bus sets, and door leaves that slide towards their open or closed pose every frame.
// A leaf opens while "isOpen" is set and closes otherwise.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class BusDoorAnimator : public platform::Component {
 public:
  struct Leaf {
    platform::ObjectHandle door;
    platform::Vec3 closedLocalPosition{0};
    platform::Vec3 openLocalOffset{0};  // metres, added to the closed pose when open
  };

  std::vector<Leaf> leaves;
  float openSeconds = 0.6f;  // time for a leaf to travel its full offset

  void setBool(const std::string& name, bool value) { params_[name] = value; }
  bool getBool(const std::string& name) const;

  // 0 closed .. 1 open, how far the leaves are now.
  float openness() const { return openness_; }

  void update() override;

 private:
  std::unordered_map<std::string, bool> params_;
  float openness_ = 0;
};
