#pragma once
// InhouseManager: the cross-promotion icon. It shows one of its icons and moves to the next
// every 3 s (a chain of delayed calls, game time); openAd() opens the store link of the icon on
// show. The links are settings (assets/links.json "otherGames").

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class InhouseManager : public platform::Component {
 public:
  static constexpr double kInterval_s = 3.0;
  static constexpr int kIcons = 4;

  std::vector<platform::ObjectHandle> adsIcons;  // 4 used
  std::vector<std::string> urls;                 // 4 used
  bool check = false;

  void start() override;
  void openAd();
  int iconOnShow() const { return b; }

 private:
  void showIcon(int index);
  void next();
  int a = 0;  // the next icon
  int b = 0;  // the icon on show
};
