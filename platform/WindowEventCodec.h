// The datagram that carries one window event between processes: its fields one after another.
#pragma once

#include "WindowRegistry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::window_event {

// kind, message (4 bytes each), wParam, lParam (8 each), showCommand (4), in the machine's byte order.
inline constexpr std::size_t kDatagramBytes = 28;

std::string Encode(const WindowEvent& event);
// std::nullopt unless the datagram has exactly kDatagramBytes bytes.
std::optional<WindowEvent> Decode(std::string_view datagram);

} // namespace platform::window_event
