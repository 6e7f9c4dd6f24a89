// KeyAccess through the token library libZfPrvApi.so, loaded from a given path on first use.
#pragma once

#include "KeyAccess.h"

#include "platform/DynamicLibrary.h"

#include <memory>
#include <mutex>

namespace cacontrol {

class ZfPrvApiKeyAccess final : public KeyAccess {
public:
    explicit ZfPrvApiKeyAccess(std::string libraryPath);
    ~ZfPrvApiKeyAccess() override;

    bool DriverPresent() override;
    bool KeyPresent() override;
    std::optional<KeyCertificateFiles> ReadCertificates() override;
    KeyLoginResult UserLogin(std::string_view pin) override;
    KeyLoginResult ReadSignPrivateKey(std::string_view pin, std::string& keyFile) override;
    KeyLoginResult ChangePin(std::string_view oldPin, std::string_view newPin) override;

    struct Api; // entry points of the token library

private:
    // Loads the library when it is not loaded yet (a later install is picked up); null when it cannot.
    const Api* Bind();
    // Runs `work` on a session with the inserted key; `absent` when there is no library or no key.
    template <typename Result, typename Work> Result WithKey(Result absent, Work work);

    std::string m_libraryPath;
    std::mutex m_mutex;
    platform::DynamicLibrary m_library;
    std::unique_ptr<Api> m_api;
};

} // namespace cacontrol
