#include "platform/services/device_info.h"

#include <fstream>

namespace platform::device {
namespace {
std::string gModel;

std::string machineModel() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string name;
  if (in) std::getline(in, name);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  return name.empty() ? "desktop" : name;
}
}  // namespace

std::string model() {
  if (!gModel.empty()) return gModel;
  static const std::string machine = machineModel();
  return machine;
}

void setModel(std::string name) {
  gModel = std::move(name);
}

}  // namespace platform::device
