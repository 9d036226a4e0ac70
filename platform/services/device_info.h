#pragma once
// The device's model name, as the phone's build properties give it. On the desktop it is the
// machine's product name (/sys/devices/virtual/dmi/id/product_name), or "desktop" when that
// cannot be read. Tests and the --device-model option set it for one run.

#include <string>

namespace platform::device {

std::string model();
// An empty name goes back to what the machine says.
void setModel(std::string name);

}  // namespace platform::device
