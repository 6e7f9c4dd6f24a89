// The scripted CA control of the tests.
#include "FakeControl.h"

namespace certs::test {

std::optional<std::string> FakeControl::GetAllCertInfoEX(const std::string& pin, const std::string& taxId)
{
    calls.push_back("GetAllCertInfoEX(" + pin + "," + taxId + ")");
    auto it = descriptions.find(taxId);
    return it == descriptions.end() ? std::optional<std::string>("") : it->second;
}

std::optional<std::string> FakeControl::GetCertSubject()
{
    calls.push_back("GetCertSubject()");
    return subject;
}

std::optional<std::string> FakeControl::ImportCertbyID(const std::string& taxId, std::int32_t flag,
    const std::string& signCert, const std::string& signKey, const std::string& encCert,
    const std::string& encKey, const std::string& pin)
{
    calls.push_back("ImportCertbyID(" + taxId + "," + std::to_string(flag) + "," + signCert + "," + signKey
        + "," + encCert + "," + encKey + "," + pin + ")");
    return importReply;
}

std::optional<std::string> FakeControl::DeleteCertbyID(const std::string& taxId, const std::string& pin)
{
    calls.push_back("DeleteCertbyID(" + taxId + "," + pin + ")");
    return deleteReply;
}

std::optional<std::string> FakeControl::ResetPin(
    const std::string& pin, const std::string& taxId, const std::string& oldPin, const std::string& newPin)
{
    calls.push_back("ResetPin(" + pin + "," + taxId + "," + oldPin + "," + newPin + ")");
    return resetReply;
}

std::string Description(const std::string& taxId, const std::string& name, const std::string& validTo)
{
    return "lead&&2024-01-01 00:00:00&&" + validTo + "&&" + taxId + "&&" + name + "&&trail";
}

} // namespace certs::test
