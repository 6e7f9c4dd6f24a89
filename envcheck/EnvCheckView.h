// What the check and the repairs change on the page; called from their worker threads.
#pragma once

#include "envcheck/EnvCheckRow.h"

#include <functional>
#include <string>

namespace envcheck {

// The page applies each change on its own thread, in the order the changes were made.
class IEnvCheckView {
public:
    virtual ~IEnvCheckView() = default;

    virtual void SetStatus(const std::string& text) = 0;
    virtual void ClearRows() = 0;
    // Sets row `index`, adding empty rows before it when the list is shorter.
    virtual void SetRow(int index, const EnvCheckRow& row) = 0;
    virtual void SetAction(int index, const std::string& action) = 0;
    // Runs `work` on the page's thread after the changes made before it.
    virtual void OnPageThread(std::function<void()> work) = 0;
};

} // namespace envcheck
