// Window event datagrams, field by field, so no padding byte ever travels.
#include "WindowEventCodec.h"

#include <cstring>

namespace platform::window_event {
namespace {

template <typename T> void Put(std::string& out, T value)
{
    // Copying through a byte array appends the value's raw bytes in the machine's byte order.
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

// The caller must make sure in holds at least sizeof(T) bytes; Decode checks the total size first.
template <typename T> T Take(std::string_view& in)
{
    T value;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return value;
}

} // namespace

std::string Encode(const WindowEvent& event)
{
    std::string out;
    out.reserve(kDatagramBytes);
    // This order must match Decode's: 4 + 4 + 8 + 8 + 4 = 28 bytes.
    Put(out, static_cast<std::uint32_t>(event.kind));
    Put(out, event.message);
    Put(out, event.wParam);
    Put(out, event.lParam);
    Put(out, event.showCommand);
    return out;
}

std::optional<WindowEvent> Decode(std::string_view datagram)
{
    if (datagram.size() != kDatagramBytes)
        return std::nullopt;
    WindowEvent event;
    // The kind is taken as sent, without checking it against the listed kinds.
    event.kind = static_cast<WindowEvent::Kind>(Take<std::uint32_t>(datagram));
    event.message = Take<std::uint32_t>(datagram);
    event.wParam = Take<std::uint64_t>(datagram);
    event.lParam = Take<std::int64_t>(datagram);
    event.showCommand = Take<std::int32_t>(datagram);
    return event;
}

} // namespace platform::window_event
