// What other processes hand a window: the event datagrams its listener decodes, and the registration files
// that window lookups read.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "platform/WindowEntry.h"
#include "platform/WindowEventCodec.h"

namespace fuzz {

// Each input is tried both as an event datagram and as a registration file, and round trips are
// required to hold.
int FuzzWindowMessage(const std::uint8_t* data, std::size_t size)
{
    const std::string input = InputText(data, size);

    const std::optional<platform::WindowEvent> event = platform::window_event::Decode(input);
    // Decode must succeed exactly when the input has the fixed datagram length, and any decoded
    // event must encode back to the same bytes.
    FUZZ_CHECK(event.has_value() == (input.size() == platform::window_event::kDatagramBytes));
    if (event)
        FUZZ_CHECK(platform::window_event::Encode(*event) == input);

    // A file that parses under "1-0" must be written by Format into text that parses again with
    // equal class name, title, process id and creation value.
    const std::optional<platform::window_entry::Entry> entry = platform::window_entry::Parse("1-0", input);
    if (entry) {
        const std::optional<platform::window_entry::Entry> again
            = platform::window_entry::Parse("1-0", platform::window_entry::Format(*entry));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->info.className == entry->info.className && again->info.title == entry->info.title);
        FUZZ_CHECK(again->info.processId == entry->info.processId && again->created == entry->created);
    }
    return 0;
}

} // namespace fuzz
