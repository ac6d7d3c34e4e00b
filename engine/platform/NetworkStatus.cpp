/*
 * Walks the system's list of network interfaces and reports the local network as reachable at the
 * first one that qualifies. A failure to get the list counts as not reachable.
 */
#include "engine/platform/NetworkStatus.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "engine/core/Log.h"

namespace pombel {

NetworkReachability QueryNetworkReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("Network: cannot list the network interfaces");
        return NetworkReachability::NotReachable;
    }
    bool reachable = false;
    for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        // An interface may be listed without an address, so this check must come before the family
        // is read.
        if (!a->ifa_addr) continue;
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        const int family = a->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    // A desktop has no carrier data; any live interface counts as local network.
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                     : NetworkReachability::NotReachable;
}

} // namespace pombel
