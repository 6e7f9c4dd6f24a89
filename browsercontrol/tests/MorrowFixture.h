// A sandbox with a virtual key slot, the control stand-in and Morrow registered, and the tools of the program
// folder at hand.
#pragma once

#include "sim/usbkey/tests/KeyFixture.h"

#include "platform/Process.h"

#include <string>
#include <vector>

class MorrowFixture : public KeyFixture {
protected:
    void SetUp() override
    {
        KeyFixture::SetUp();
        ASSERT_EQ(Run("comreg", { "/s", Program("libCAControl.so") }), 0);
        ASSERT_EQ(Run("comreg", { "/s", Program("libMorrow.so") }), 0);
    }

    // Runs a tool of the program folder: 0 when it succeeded, else 1. Its output goes to m_out, its error
    // output to m_err.
    int Run(const std::string& tool, const std::vector<std::string>& arguments)
    {
        m_out = m_sandbox.Path("run.out");
        m_err = m_sandbox.Path("run.err");
        platform::ChildProcess child;
        return child.Start(Program(tool), arguments, { false, m_out, m_err }) && child.Wait() == 0 ? 0 : 1;
    }

    std::string m_out;
    std::string m_err;
};
