// The control's "##" answers: texts from errMsg.ini in the install folder, built-in ones when missing.
#pragma once

#include <string>

namespace cacontrol {

// Catalogue keys the control answers with.
enum class ErrorKey {
    NO_CERTIFICATE = 1,
    WRONG_PASSWORD = 2,
    CERT_EXPIRED = 3,
    NOT_INSTALLED = 5,
    GET_CERT_FAILED = 6,
    CONTROL_PASSWORD = 7,
    BAD_INPUT = 8,
    SIGN_CERT_FORMAT = 9,
    ENC_CERT_FORMAT = 10,
    PEER_SIGN_CERT = 11,
    SIGN_FAILED = 13,
    BASE64_FAILED = 14,
    ENCRYPT_FAILED = 15,
    KEY_GENERATION_FAILED = 16,
    PARSE_FAILED = 23,
    KEY_MISMATCH = 24,
    OTHER = 25,
};

class ErrorCatalogue {
public:
    explicit ErrorCatalogue(std::string iniPath)
        : m_iniPath(std::move(iniPath))
    {
    }

    // Always begins with "##": a catalogue value that does not is replaced by the built-in text.
    std::string Text(ErrorKey key) const;
    static std::string BuiltInText(ErrorKey key);

private:
    std::string m_iniPath;
};

} // namespace cacontrol
