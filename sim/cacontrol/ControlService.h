// The CA control's operations in UTF-8: file certificates, the USB key's certificate, key operations,
// stored data and the log. Every answer is "OK", a "##" text from the catalogue, or a result.
#pragma once

#include "Certificate.h"
#include "CertificateStore.h"
#include "ControlLog.h"
#include "ControlSettings.h"
#include "DataStore.h"
#include "ErrorCatalogue.h"
#include "KeyAccess.h"
#include "PrivateKey.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace cacontrol {

struct ControlPaths {
    std::string certRoot; // folders named by tax number
    std::string stateDir; // the control's data and log
    std::string installDir; // errMsg.ini and CAControl.ini
};

class ControlService {
public:
    static constexpr const char* kVersion = "2.1.0.1";

    ControlService(ControlPaths paths, ControlSettings settings, std::unique_ptr<KeyAccess> keys);
    ~ControlService();

    // Certificate management.
    std::string ImportCertbyID(const std::string& taxId, std::int32_t flag, const std::string& signCert,
        const std::string& signKey, const std::string& encCert, const std::string& encKey,
        const std::string& pin);
    std::string ImportCert(const std::string& encCert, const std::string& encKey, const std::string& signCert,
        const std::string& signKey, const std::string& pin);
    std::string GetAllCertInfoEX(const std::string& pin, const std::string& taxId);
    std::string GetCertInfoEX(const std::string& taxId);
    std::string GetCert(std::int16_t type, const std::string& taxId);
    std::string DeleteCertbyID(const std::string& taxId, const std::string& pin);
    std::string CheckPin(const std::string& password, const std::string& taxId);
    std::string ResetPin(const std::string& pin, const std::string& taxId, const std::string& oldPassword,
        const std::string& newPassword);
    std::string GetVersion() const { return kVersion; }

    // Key operations.
    std::string ExportPubKey(const std::string& taxId);
    std::string GenKeyPair(
        const std::string& taxId, const std::string& password, const std::string& modulusBits);
    std::string SignData(const std::string& taxId, std::int32_t algId, const std::string& data);
    std::string VerifySignData(const std::string& taxId, std::int32_t algId, const std::string& data,
        const std::string& signatureBase64);
    std::string EncryptData(const std::string& data, const std::string& file, const std::string& certificate,
        const std::string& taxId, const std::string& password);

    // The USB key.
    std::string GetCertSubject();
    std::string CheckUsbKeyDriver();
    std::string QueryUsbKey();
    std::string UsbKeyLogin(const std::string& taxId, const std::string& pin);

    // Credential-code variants: the code is checked, then the plain operation runs.
    std::string CheckCredCode(const std::string& taxId, const std::string& credCode);
    std::string GenKeyPair2(const std::string& taxId, const std::string& credCode,
        const std::string& password, const std::string& modulusBits);

    // Stored data and the log.
    std::string WriteData(std::int32_t type, const std::string& content);
    std::string ReadData(std::int32_t type);
    std::string SetLogParam(const std::string& path, const std::string& level);
    // One log line for a finished call: the operation and whether it failed; never arguments.
    void Record(std::string_view operation, const std::string& answer);

    std::string Error(ErrorKey key) const { return m_catalogue.Text(key); }

private:
    struct Holder {
        std::string taxId;
        bool onKey = false;
        Certificate signCert;
        Certificate encCert;
    };
    // The holder of a tax number: a file certificate first, then the USB key's.
    std::optional<Holder> FindHolder(const std::string& taxId, std::string& error);
    std::optional<PrivateKey> OpenKey(
        const Holder& holder, SetFile which, const std::string& password, std::string& error);
    std::string Describe(const Holder& holder) const;
    std::string Import(std::string taxId, const std::string& signCert, const std::string& signKey,
        const std::string& encCert, const std::string& encKey, const std::string& pin);
    bool ControlPinMatches(const std::string& pin) const;
    // The USB key's certificate password is the key's user PIN.
    std::string ResetKeyPin(const std::string& oldPin, const std::string& newPin);
    // The password remembered for a holder, or the initial one.
    std::string SigningPassword(const Holder& holder);

    ControlPaths m_paths;
    ControlSettings m_settings;
    std::unique_ptr<KeyAccess> m_keys;
    ErrorCatalogue m_catalogue;
    CertificateStore m_store;
    DataStore m_data;
    ControlLog m_log;
    // Passwords proved by CheckPin and UsbKeyLogin in this session; wiped on release.
    std::map<std::string, std::string> m_unlocked;
    std::string m_keyPin;
};

} // namespace cacontrol
