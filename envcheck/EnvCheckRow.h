// One row of the environment check list: its text, its action text and its state.
#pragma once

#include <string>

namespace envcheck {

// The rows in list order.
enum RowIndex {
    ROW_OS = 0,
    ROW_BROWSERS = 1,
    ROW_DEFAULT_BROWSER = 2,
    ROW_CONTROL = 3,
    ROW_DRIVER = 4,
    ROW_VERSION = 5
};
constexpr int kRowCount = 6;

// The row's state, kept as the list item's data.
enum RowState { STATE_FAILED = 0, STATE_PASSED = 1, STATE_UNKNOWN = 2 };

struct EnvCheckRow {
    std::string text;
    std::string action; // column 1; empty for none
    int state = STATE_FAILED;

    bool operator==(const EnvCheckRow&) const = default;
};

} // namespace envcheck
