// Test fixture: a sandboxed control service with a scripted USB key and one generated certificate set.
#pragma once

#include "TestCertificates.h"

#include "platform/testsupport/Sandbox.h"
#include "sim/cacontrol/ControlService.h"

#include <gtest/gtest.h>

namespace cacontrol::testing {

// What the scripted key answers; the test changes it while the service holds the key.
struct KeyState {
    // A new fixture starts with a driver installed but no key inserted.
    bool driver = true;
    bool present = false;
    std::optional<KeyCertificateFiles> certificates;
    // The PIN the scripted key accepts; ChangePin overwrites it.
    std::string userPin = "12345678";
    // Handed out by ReadSignPrivateKey after a successful login.
    std::string signKeyFile;
    // Counts every login attempt made while the key is present, whether it succeeds or not.
    int logins = 0;
};

class ScriptedKey final : public KeyAccess {
public:
    explicit ScriptedKey(std::shared_ptr<KeyState> state)
        : m_state(std::move(state))
    {
    }
    bool DriverPresent() override { return m_state->driver; }
    // Presence requires the driver too, so switching the driver off also hides the certificates
    // and makes every login return NO_KEY.
    bool KeyPresent() override { return m_state->driver && m_state->present; }
    std::optional<KeyCertificateFiles> ReadCertificates() override
    {
        return KeyPresent() ? m_state->certificates : std::nullopt;
    }
    KeyLoginResult UserLogin(std::string_view pin) override
    {
        if (!KeyPresent())
            return KeyLoginResult::NO_KEY;
        ++m_state->logins;
        return pin == m_state->userPin ? KeyLoginResult::OK : KeyLoginResult::WRONG_PIN;
    }
    // Goes through UserLogin, so it counts a login and fails the same way. `keyFile` is left
    // untouched on failure.
    KeyLoginResult ReadSignPrivateKey(std::string_view pin, std::string& keyFile) override
    {
        KeyLoginResult result = UserLogin(pin);
        if (result == KeyLoginResult::OK)
            keyFile = m_state->signKeyFile;
        return result;
    }

    // The new PIN is stored only if the old one logs in.
    KeyLoginResult ChangePin(std::string_view oldPin, std::string_view newPin) override
    {
        KeyLoginResult result = UserLogin(oldPin);
        if (result == KeyLoginResult::OK)
            m_state->userPin = std::string(newPin);
        return result;
    }

private:
    std::shared_ptr<KeyState> m_state;
};

class ControlFixture : public ::testing::Test {
protected:
    static constexpr const char* kPin = "30583058";
    static constexpr const char* kInitialPassword = "24682468";

    ControlFixture();

    // The shared generated set (made once: RSA key generation is slow).
    static const TestCertificateSet& Set();
    static const HolderProfile& Holder();
    std::string ImportSet(const TestCertificateSet& set, const std::string& taxId);
    // Returns the built-in catalogue text, so comparisons hold only while no errMsg.ini overrides
    // it.
    std::string Error(ErrorKey key) const { return ErrorCatalogue::BuiltInText(key); }
    std::string CertFolder(const std::string& taxId) const;

    // Members are destroyed in reverse order, so the service goes first and the sandbox last.
    platform::testsupport::Sandbox sandbox;
    ControlPaths paths;
    std::shared_ptr<KeyState> key = std::make_shared<KeyState>();
    std::unique_ptr<ControlService> service;
};

} // namespace cacontrol::testing
