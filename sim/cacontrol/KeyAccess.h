// The control's way to the inserted USB key: presence, its certificate set, the user login.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cacontrol {

// The files of the key's certificate set, as stored on the key.
struct KeyCertificateFiles {
    std::string signCert;
    std::string encCert;
};

enum class KeyLoginResult { OK, WRONG_PIN, NO_KEY };

class KeyAccess {
public:
    virtual ~KeyAccess() = default;

    // The token library could be loaded.
    virtual bool DriverPresent() = 0;
    virtual bool KeyPresent() = 0;
    // Nothing when no key is inserted or its certificates cannot be read.
    virtual std::optional<KeyCertificateFiles> ReadCertificates() = 0;
    virtual KeyLoginResult UserLogin(std::string_view pin) = 0;
    // Logs in with `pin` and reads the signing key file in the same session.
    virtual KeyLoginResult ReadSignPrivateKey(std::string_view pin, std::string& keyFile) = 0;
    // Changes the key's user PIN; WRONG_PIN when the old one is refused.
    virtual KeyLoginResult ChangePin(std::string_view oldPin, std::string_view newPin) = 0;
};

} // namespace cacontrol
