// FakeControl: a scripted CA control that records the calls it gets.
#pragma once

#include "certs/ControlPort.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace certs::test {

class FakeControl : public ControlPort {
public:
    bool installed = true;
    // Replies of GetAllCertInfoEX by tax number or folder name; a missing key answers "" .
    std::map<std::string, std::optional<std::string>> descriptions;
    std::optional<std::string> subject;
    std::optional<std::string> importReply = "OK";
    std::optional<std::string> deleteReply = "OK";
    std::optional<std::string> resetReply = "OK";

    // One line per call: "Name(arg,arg,...)".
    std::vector<std::string> calls;

    bool IsInstalled() const override { return installed; }
    std::optional<std::string> GetAllCertInfoEX(const std::string& pin, const std::string& taxId) override;
    std::optional<std::string> GetCertSubject() override;
    std::optional<std::string> ImportCertbyID(const std::string& taxId, std::int32_t flag,
        const std::string& signCert, const std::string& signKey, const std::string& encCert,
        const std::string& encKey, const std::string& pin) override;
    std::optional<std::string> DeleteCertbyID(const std::string& taxId, const std::string& pin) override;
    std::optional<std::string> ResetPin(const std::string& pin, const std::string& taxId,
        const std::string& oldPin, const std::string& newPin) override;
};

// "lead&&from&&to&&taxId&&name&&trail" as the control describes a certificate.
std::string Description(
    const std::string& taxId, const std::string& name, const std::string& validTo = "2030-01-01 00:00:00");

} // namespace certs::test
