// Test fixture: a sandbox whose current folder holds the recording stand-in of the main program, copies
// of it under other names, and a window registered with the main window's title.
#pragma once

#include "platform/Process.h"
#include "platform/WindowRegistration.h"
#include "platform/testsupport/Sandbox.h"

#include <condition_variable>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace watchertest {

class CorvaneFolder {
public:
    CorvaneFolder();
    ~CorvaneFolder();
    CorvaneFolder(const CorvaneFolder&) = delete;
    CorvaneFolder& operator=(const CorvaneFolder&) = delete;

    const std::string& Folder() const { return m_folder; }
    // Copies the stand-in into the folder as `name`; "Corvane" is there from the start.
    void AddProgram(const std::string& name);
    // Starts the copy `name` with "linger"; it runs until the fixture ends or Stop is called.
    void Linger(const std::string& name = "Corvane");
    void StopLingering();
    // The stand-ins' argument lines so far, waiting up to ten seconds for at least `count` of them.
    std::vector<std::string> ArgumentLines(std::size_t count = 0) const;

    // Registers a window titled like the main window, recording what is posted to it.
    void RegisterMainWindow(const std::string& title);
    // What reached the window so far ("<kind> <message> <wParam> <lParam>"), waiting up to ten seconds
    // for at least `count` entries.
    std::vector<std::string> Posted(std::size_t count);

    platform::testsupport::Sandbox sandbox;

private:
    std::string m_folder;
    std::filesystem::path m_previousFolder;
    std::list<platform::ChildProcess> m_lingering;
    platform::WindowRegistration m_window;
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::vector<std::string> m_messages;
};

// Waits up to a minute until no program named Corvane runs on the machine (the main program's own tests
// may run one); false when one still runs.
bool WaitUntilNoCorvaneRuns();

// The entry of Posted for the key message with `lParam`.
std::string KeyMessage(long lParam);

} // namespace watchertest
