#include "platform/services/reachability.h"

namespace platform::network {
namespace {
bool gOffline = false;
}

Reachability reachability() {
  return gOffline ? Reachability::NotReachable : Reachability::ViaLocalAreaNetwork;
}

bool reachable() {
  Reachability r = reachability();
  return r == Reachability::ViaCarrierDataNetwork || r == Reachability::ViaLocalAreaNetwork;
}

void setOffline(bool offline) {
  gOffline = offline;
}

}  // namespace platform::network
