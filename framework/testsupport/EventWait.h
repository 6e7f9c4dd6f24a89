// Test hook: letting the UI thread's events run while a test waits for their effect.
#pragma once

#include <functional>

namespace framework {

// Processes events until `done` holds or `milliseconds` passed; whether it holds.
bool ProcessEventsUntil(const std::function<bool()>& done, int milliseconds = 5000);

} // namespace framework
