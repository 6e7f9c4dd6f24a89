// Handing work from any thread to the user-interface thread.
#pragma once

#include <functional>

namespace framework {

bool IsUiThread();
// Queues `work` on the UI thread and returns at once.
void PostToUi(std::function<void()> work);
// Runs `work` on the UI thread and waits for it; runs it in place when called on the UI thread.
void RunOnUi(const std::function<void()>& work);

} // namespace framework
