// Network adapters on getifaddrs.
#include "SystemProbe.h"

#include "SystemProbeParsers.h"

#include <algorithm>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

namespace platform {

// Walks the getifaddrs list and keeps only link-layer (AF_PACKET) records, so an interface with
// several IP addresses still appears once; a failed getifaddrs yields an empty list.
std::vector<AdapterInfo> ListAdapters()
{
    std::vector<AdapterInfo> adapters;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return adapters;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET
            || entry->ifa_name == nullptr)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        AdapterInfo adapter;
        adapter.name = entry->ifa_name;
        adapter.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // The copied length is capped at the size of the 8-byte sll_addr array, so a larger
        // reported hardware length never reads past the field.
        const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
        adapter.address.assign(link->sll_addr, link->sll_addr + length);
        adapters.push_back(std::move(adapter));
    }
    ::freeifaddrs(list);
    return adapters;
}

std::optional<HardwareAddress> FirstAdapterAddress()
{
    // Loopback adapters stay in the list; which entry counts as first is decided by the overload
    // that takes the list.
    return FirstAdapterAddress(ListAdapters());
}

} // namespace platform
