// The stand-in folder, lingering copies and the recording main window.
#include "CorvaneFolder.h"

#include "framework/types/Messages.h"
#include "platform/Paths.h"
#include "platform/WindowRegistry.h"
#include "platform/tests/SystemTestSupport.h"
#include "watcher/CorvaneProcessLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace watchertest {

namespace {

// The program in the program folder that AddProgram copies into the sandbox under each requested
// name.
constexpr const char* kStandIn = "watcher_recording_corvane";

} // namespace

// m_previousFolder is captured before the body changes the current folder, so the destructor can
// restore it.
CorvaneFolder::CorvaneFolder()
    : m_folder(sandbox.MakeDir("programs"))
    , m_previousFolder(std::filesystem::current_path())
{
    AddProgram("Corvane");
    // The watcher starts the main program from the current folder.
    std::filesystem::current_path(m_folder);
}

// The window is unregistered first, then the lingering children are ended, then the old current
// folder comes back.
CorvaneFolder::~CorvaneFolder()
{
    m_window.Unregister();
    StopLingering();
    std::filesystem::current_path(m_previousFolder);
}

void CorvaneFolder::AddProgram(const std::string& name)
{
    // overwrite_existing lets a name be added again, including "Corvane", which the constructor
    // has already added.
    std::filesystem::copy_file(platform::JoinPath(platform::ProgramDir(), kStandIn),
        platform::JoinPath(m_folder, name), std::filesystem::copy_options::overwrite_existing);
}

void CorvaneFolder::Linger(const std::string& name)
{
    // The count is taken before the start, so the wait asks for one more line than existed; with 2
    // lines already present it waits for a third.
    const std::size_t before = ArgumentLines().size();
    // A std::list keeps the reference valid while later Linger calls append further children.
    platform::ChildProcess& child = m_lingering.emplace_back();
    ASSERT_TRUE(child.Start(platform::JoinPath(m_folder, name), { "linger" })) << name;
    // Its line is written before it settles down, so it is in the process list from then on.
    ASSERT_GT(ArgumentLines(before + 1).size(), before);
}

void CorvaneFolder::StopLingering()
{
    // Each child is terminated and then waited for; clearing the list lets later Linger calls
    // start from none.
    for (platform::ChildProcess& child : m_lingering) {
        child.Terminate();
        child.Wait();
    }
    m_lingering.clear();
}

std::vector<std::string> CorvaneFolder::ArgumentLines(std::size_t count) const
{
    const std::string file = platform::JoinPath(m_folder, "corvane-arguments.txt");
    // A count of 0 means a zero timeout, i.e. simply read the lines written so far.
    return systemtest::WaitForLines(file, count, std::chrono::seconds(count == 0 ? 0 : 10));
}

void CorvaneFolder::RegisterMainWindow(const std::string& title)
{
    ASSERT_TRUE(
        m_window.Register("SINGLE_INSTANCE_APP_CERT", title, [this](const platform::WindowEvent& event) {
            {
                // The lock guards m_messages against Posted reading it on the test thread; the
                // notify comes after the lock is released.
                std::lock_guard guard(m_mutex);
                m_messages.push_back(std::to_string(static_cast<int>(event.kind)) + " "
                    + std::to_string(event.message) + " " + std::to_string(event.wParam) + " "
                    + std::to_string(event.lParam));
            }
            m_posted.notify_all();
        }));
}

std::vector<std::string> CorvaneFolder::Posted(std::size_t count)
{
    std::unique_lock lock(m_mutex);
    // After ten seconds it returns whatever is there, even fewer than `count`, and callers compare
    // the whole list; Posted(0) returns at once.
    m_posted.wait_for(lock, std::chrono::seconds(10), [&] { return m_messages.size() >= count; });
    return m_messages;
}

bool WaitUntilNoCorvaneRuns()
{
    watcher::CorvaneProcessLink link;
    // 600 checks 100 ms apart make the one-minute limit.
    for (int i = 0; i < 600; ++i) {
        if (!link.IsCorvaneRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string KeyMessage(long lParam)
{
    // Kind 1 and wParam 0 are fixed; only lParam varies, e.g. KeyMessage(1) for a removal.
    return "1 " + std::to_string(framework::WM_USBKEY_NOTIFY) + " 0 " + std::to_string(lParam);
}

} // namespace watchertest
