// The certificate facade over the CA control.
#include "CertFacade.h"

#include "certs/CertFolders.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "platform/Paths.h"

#include <filesystem>
#include <optional>

namespace certs {
namespace {

bool IsErrorReply(const std::string& reply)
{
    // The control marks an error reply with a leading "##".
    return reply.starts_with("##");
}

void LogLine(const std::string& line)
{
    WriteLog(line.c_str());
}

} // namespace

std::string ControlPin()
{
    return ReadSetting(setting::kControlPin);
}

std::string CertificateRoot()
{
    return platform::AppDataDir();
}

CertFacade::CertFacade(ControlPort* control, CertList& list)
    : m_control(control)
    , m_list(list)
{
}

void CertFacade::loadFileCerts()
{
    // The root is read again on every load, so CertRoot follows the latest call.
    m_certRoot = CertificateRoot();
    // The list is emptied before the root is checked, so a missing folder leaves an empty list.
    m_list.Clear();
    if (m_certRoot.empty())
        return;
    std::error_code ec;
    // Stops at the first iteration error; certificates already added stay in the list.
    for (std::filesystem::directory_iterator it(m_certRoot, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        // Only the folder name is passed, because addFileCert asks the control by name.
        if (IsCertificateSet(it->path().string()))
            addFileCert(it->path().filename().string());
    }
}

void CertFacade::addFileCert(const std::string& folderName)
{
    // Once the list is full, or without a control, folders are skipped silently.
    if (m_list.IsFull() || !HasControl())
        return;
    const std::optional<std::string> reply = m_control->GetAllCertInfoEX(ControlPin(), folderName);
    Cert cert;
    // No reply, an empty or error reply, or an unparsable description each drop this folder
    // without a message.
    if (!reply || reply->empty() || IsErrorReply(*reply) || !ParseCertDescription(*reply, cert))
        return;
    // Set after parsing, so it overrides whatever type ParseCertDescription left.
    cert.certType = Cert::FILE_CERT;
    m_list.PushBack(cert);
}

int CertFacade::usbKeyCert()
{
    // Removed before the control is checked, so the USB-key entry is gone even when this call then
    // fails.
    m_list.RemoveFirstOfType(Cert::USBKEY_CERT);
    if (!HasControl())
        return -1;
    LogLine("[usbKeyCert] 读取税号");
    const std::optional<std::string> subject = m_control->GetCertSubject();
    if (!subject || subject->empty()) {
        LogLine("[usbKeyCert] 读取税号失败");
        return -1;
    }
    LogLine(*subject);
    if (IsErrorReply(*subject))
        return -1;

    // The subject holds tax numbers separated by "&&". "A&&B" is queried as "A" then "B", and
    // "A&&" also queries an empty one last.
    std::size_t pos = 0;
    for (bool more = true; more;) {
        const std::size_t sep = subject->find("&&", pos);
        more = sep != std::string::npos;
        const std::string taxId = subject->substr(pos, more ? sep - pos : std::string::npos);
        pos = more ? sep + 2 : subject->size();

        LogLine("[usbKeyCert] GetAllCertInfoEX");
        const std::optional<std::string> reply = m_control->GetAllCertInfoEX(ControlPin(), taxId);
        LogLine(reply.value_or(""));
        if (!reply || reply->empty())
            continue;
        if (IsErrorReply(*reply))
            return -1;
        Cert cert;
        if (!ParseCertDescription(*reply, cert))
            continue;
        cert.certType = Cert::USBKEY_CERT;
        // Each one goes to the front, so for "A&&B" B ends up ahead of A.
        m_list.PushFront(cert);
    }
    return 0;
}

int CertFacade::getCertAt(int index, Cert& out) const
{
    // A negative index is rejected before the size_t conversion, which would otherwise wrap it.
    if (index < 0 || !m_list.At(static_cast<std::size_t>(index), out))
        return -1;
    return 0;
}

int CertFacade::certExists(const std::string& taxId) const
{
    if (taxId.empty())
        return -1;
    return m_list.Contains(taxId) ? 1 : 0;
}

int CertFacade::importCert(const std::string& taxId, const std::string& encCert, const std::string& encPriKey,
    const std::string& signCert, const std::string& signPriKey)
{
    if (taxId.empty() || encCert.empty() || encPriKey.empty() || signCert.empty() || signPriKey.empty())
        return -1;
    if (!HasControl())
        return -2;
    // A full list returns before the control is called. The list itself is not changed by an
    // import.
    if (m_list.IsFull())
        return -5;
    const std::optional<std::string> reply
        = m_control->ImportCertbyID(taxId, 1, signCert, signPriKey, encCert, encPriKey, ControlPin());
    return reply && *reply == "OK" ? 0 : -1;
}

int CertFacade::deleteCert(const std::string& taxId, std::string& message)
{
    if (taxId.empty()) {
        message = "税号输入错误";
        return -1;
    }
    if (!HasControl()) {
        message = "证书控件未安装";
        return -1;
    }
    const std::optional<std::string> reply = m_control->DeleteCertbyID(taxId, ControlPin());
    // The message becomes the control's reply, or empty when none came.
    if (!reply || *reply != "OK") {
        message = reply.value_or("");
        return -1;
    }
    // The list changes only after the control has answered "OK".
    m_list.RemoveFirstWithTaxId(taxId);
    message = "删除证书成功";
    return 0;
}

int CertFacade::changeCertPin(
    const std::string& taxId, const std::string& oldPin, const std::string& newPin, std::string& message)
{
    if (taxId.empty() || oldPin.empty() || newPin.empty()) {
        message = "密码长度错误";
        return -1;
    }
    if (!HasControl()) {
        message = "证书控件未安装";
        return -1;
    }
    const std::optional<std::string> reply = m_control->ResetPin(ControlPin(), taxId, oldPin, newPin);
    // No reply or an empty one gives -1 and leaves the message unchanged.
    if (!reply || reply->empty())
        return -1;
    if (*reply == "OK") {
        message = "密码修改成功";
        return 0;
    }
    message = *reply;
    return 1;
}

} // namespace certs
