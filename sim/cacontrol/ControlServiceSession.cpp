// The USB key, credential codes, stored data and the log.
#include "ControlService.h"

#include <openssl/crypto.h>

namespace cacontrol {
namespace {

constexpr std::size_t kMaxCredCode = 64;
constexpr std::size_t kMaxPin = 32;

} // namespace

std::string ControlService::GetCertSubject()
{
    // An absent key gives NO_CERTIFICATE rather than a parse error.
    if (!m_keys->KeyPresent())
        return Error(ErrorKey::NO_CERTIFICATE);
    std::optional<KeyCertificateFiles> files = m_keys->ReadCertificates();
    std::optional<Certificate> sign = files ? Certificate::Parse(files->signCert) : std::nullopt;
    if (!sign)
        return Error(ErrorKey::PARSE_FAILED);
    std::string taxId = sign->TaxId();
    // The tax number must also be usable as a folder name.
    return CertificateStore::IsValidTaxId(taxId) ? taxId : Error(ErrorKey::PARSE_FAILED);
}

std::string ControlService::CheckUsbKeyDriver()
{
    return m_keys->DriverPresent() ? "OK" : Error(ErrorKey::NOT_INSTALLED);
}

std::string ControlService::QueryUsbKey()
{
    // "0" means a key is present and "1" none, unlike the "OK" answers elsewhere.
    return m_keys->KeyPresent() ? "0" : "1";
}

std::string ControlService::UsbKeyLogin(const std::string& taxId, const std::string& pin)
{
    if (pin.empty() || pin.size() > kMaxPin)
        return Error(ErrorKey::WRONG_PASSWORD);
    // With a tax number, the key's certificate must belong to it; errors from GetCertSubject
    // already carry the "##" prefix and are passed on.
    if (!taxId.empty()) {
        std::string subject = GetCertSubject();
        if (subject.starts_with("##"))
            return subject;
        if (subject != taxId)
            return Error(ErrorKey::GET_CERT_FAILED);
    }
    // A successful login remembers the PIN for SignData and for opening the key.
    switch (m_keys->UserLogin(pin)) {
    case KeyLoginResult::OK:
        m_keyPin = pin;
        return "OK";
    case KeyLoginResult::WRONG_PIN:
        return Error(ErrorKey::WRONG_PASSWORD);
    case KeyLoginResult::NO_KEY:
        break;
    }
    return Error(ErrorKey::NO_CERTIFICATE);
}

std::string ControlService::CheckCredCode(const std::string& taxId, const std::string& credCode)
{
    if (credCode.empty() || credCode.size() > kMaxCredCode)
        return Error(ErrorKey::BAD_INPUT);
    if (!CertificateStore::IsValidTaxId(taxId))
        return Error(taxId.empty() ? ErrorKey::GET_CERT_FAILED : ErrorKey::BAD_INPUT);
    // A certificate without a stored code accepts any code.
    std::optional<std::string> stored = m_store.Read(taxId, SetFile::CRED_CODE);
    // The stored and given codes are compared in constant time after their lengths match.
    if (stored
        && (stored->size() != credCode.size()
            || CRYPTO_memcmp(stored->data(), credCode.data(), credCode.size()) != 0))
        return Error(ErrorKey::BAD_INPUT);
    return "OK";
}

std::string ControlService::GenKeyPair2(const std::string& taxId, const std::string& credCode,
    const std::string& password, const std::string& modulusBits)
{
    // The code is checked before any key is generated.
    if (std::string check = CheckCredCode(taxId, credCode); check != "OK")
        return check;
    std::string publicKey = GenKeyPair(taxId, password, modulusBits);
    // The code is stored only after a successful generation and only if none is stored yet, so the
    // first successful call fixes the code this tax number requires from then on.
    if (!publicKey.starts_with("##") && !m_store.Read(taxId, SetFile::CRED_CODE)
        && !m_store.Write(taxId, SetFile::CRED_CODE, credCode))
        return Error(ErrorKey::OTHER);
    return publicKey;
}

std::string ControlService::WriteData(std::int32_t type, const std::string& content)
{
    if (!DataStore::IsValidType(type) || content.size() > DataStore::kMaxContent)
        return Error(ErrorKey::BAD_INPUT);
    return m_data.Write(type, content) ? "OK" : Error(ErrorKey::OTHER);
}

std::string ControlService::ReadData(std::int32_t type)
{
    if (!DataStore::IsValidType(type))
        return Error(ErrorKey::BAD_INPUT);
    std::optional<std::string> content = m_data.Read(type);
    // A type never written reads as an empty answer, so OTHER means a read failure or oversized
    // content.
    return content ? *content : Error(ErrorKey::OTHER);
}

std::string ControlService::SetLogParam(const std::string& path, const std::string& level)
{
    return m_log.Configure(path, level) ? "OK" : Error(ErrorKey::BAD_INPUT);
}

void ControlService::Record(std::string_view operation, const std::string& answer)
{
    // Failure is recognised by the "##" prefix, and only then is the catalogue text appended to
    // the line.
    bool failed = answer.starts_with("##");
    m_log.Write(failed ? LogLevel::ERRORS : LogLevel::CALLS,
        std::string(operation) + (failed ? " failed: " + answer : std::string(" done")));
}

} // namespace cacontrol
