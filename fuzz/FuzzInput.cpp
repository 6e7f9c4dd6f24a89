// Fuzz input helpers.
#include "FuzzInput.h"

namespace fuzz {

std::string InputText(const std::uint8_t* data, std::size_t size)
{
    // With zero bytes the pointer is never read, so an empty input gives an empty text whatever
    // `data` holds.
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

LinesAndBody SplitLines(std::string_view input, std::size_t count)
{
    LinesAndBody out;
    for (std::size_t i = 0; i < count; ++i) {
        // When no line feed is left, `end` is npos: the rest becomes the line and the input turns
        // empty, so any later lines come out empty. For example, "a\nb" with count 3 gives the
        // lines "a", "b" and "", and an empty body.
        const std::size_t end = input.find('\n');
        out.lines.emplace_back(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    out.body = std::string(input);
    return out;
}

} // namespace fuzz
