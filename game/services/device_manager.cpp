/*
 * Compares the device model exactly with deviceList; a match sets isAdsBlock, and a miss leaves
 * the flag untouched.
 */
#include "game/services/device_manager.h"

#include <algorithm>

#include "game/state/global_values.h"
#include "platform/services/device_info.h"

void DeviceManager::awake() {
  const std::string model = platform::device::model();
  if (std::find(deviceList.begin(), deviceList.end(), model) != deviceList.end()) {
    VelstraPkg::MyGlobalValues::isAdsBlock = true;
  }
}
