#pragma once

#include "engine/platform/Window.h"

namespace pombel {

// Reads reachability the way the device reports it: some interface other
// than loopback is up, running and has an IPv4 or IPv6 address. No packet
// is sent.
NetworkReachability QueryNetworkReachability();

} // namespace pombel
