#pragma once
// DeviceManager: switches every advert off on the device models listed in deviceList (a
// setting, "AdsBlockedDevices" in assets/Settings.json). It sits on the services object before
// the advert components, so they see the switch when they are created.

#include <string>
#include <vector>

#include "platform/core/component.h"

class DeviceManager : public platform::Component {
 public:
  std::vector<std::string> deviceList;

  void awake() override;
};
