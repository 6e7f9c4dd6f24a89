// Reading a fuzz input: as text, and as leading lines followed by a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The bytes as one text, in a string of its own (terminated, as the programs hold their texts).
std::string InputText(const std::uint8_t* data, std::size_t size);

// The first `count` lines (without their line feeds; missing ones empty) and the rest after them.
struct LinesAndBody {
    std::vector<std::string> lines;
    std::string body;
};
LinesAndBody SplitLines(std::string_view input, std::size_t count);

} // namespace fuzz
