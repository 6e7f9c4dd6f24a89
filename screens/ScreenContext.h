// What a set of screens renders into: the output folder, and the demo environment made on first use.
#pragma once

#include "screens/DemoEnvironment.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace screens {

class ScreenContext {
public:
    explicit ScreenContext(std::string folder);
    ~ScreenContext();

    // Shows `widget` offscreen at its size, lets pending events and painting run, and saves it as
    // <folder>/<name>.png. False (and a line on standard error) when it cannot be written.
    bool Save(QWidget& widget, const std::string& name);
    // Lets queued events, timers and posted messages run for `milliseconds`.
    static void Settle(int milliseconds = 50);

    DemoEnvironment& Demo();

    const std::vector<std::string>& Written() const { return m_written; }
    int Failures() const { return m_failures; }
    // Counts a failure of a set that found its screen in the wrong state.
    void Fail(const std::string& what);

private:
    std::string m_folder;
    std::unique_ptr<DemoEnvironment> m_demo;
    std::vector<std::string> m_written;
    int m_failures = 0;
};

} // namespace screens
