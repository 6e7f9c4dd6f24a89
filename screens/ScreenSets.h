// The sets of screens the program renders, one per part of the programs.
#pragma once

#include <span>
#include <string_view>

namespace screens {

class ScreenContext;

struct ScreenSet {
    std::string_view name;
    void (*render)(ScreenContext& context);
};

std::span<const ScreenSet> ScreenSets();

} // namespace screens
