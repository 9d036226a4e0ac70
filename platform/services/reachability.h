#pragma once
// Network reachability as a phone reports it. The desktop build has no way to tell a carrier
// network from a local one and no reason to guess: it answers "local area network" unless the
// run was started offline (--offline), which makes every network service fail as it would with
// the radio off.

namespace platform::network {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

Reachability reachability();
// True for either kind of network.
bool reachable();
// Offline for the rest of the run (or back on); tests restore it themselves.
void setOffline(bool offline);

}  // namespace platform::network
