// ICAImpl2 entries: argument conversion and forwarding to ControlService.
#include "CAImpl2.h"

#include "CAImpl2TypeLibrary.h"
#include "ZfPrvApiKeyAccess.h"

#include "platform/Paths.h"
#include "platform/Text.h"

namespace cacontrol {
namespace {

using com::Bstr;
using com::HRESULT;

// Longest argument the control takes, in UTF-16 units; longer ones are refused before conversion.
constexpr std::size_t kMaxArgument = 4u << 20;

// Thrown only by U8 and caught by Run, which turns it into the BAD_INPUT error text instead of the
// generic one.
struct ArgumentTooLong { };

// The length check runs on the UTF-16 size before any conversion, so an oversized argument aborts
// the whole lambda before the service call it feeds.
std::string U8(const Bstr& text)
{
    if (text.size() > kMaxArgument)
        throw ArgumentTooLong {};
    return platform::Utf16ToUtf8(text);
}

// The folder of this library, for the token library beside it.
std::string OwnFolder()
{
    // A function-local static lives in this library's own image, unlike a stack variable, which is
    // why its address is what ModuleDir is given.
    static const int anchor = 0;
    return platform::ModuleDir(&anchor);
}

// Built anew for each default-constructed object: the data folder is ".cacontrol" under the
// application-data folder, settings load from the mapped install folder, and the token library is
// looked for beside this library.
std::unique_ptr<ControlService> MachineService()
{
    const std::string installDir = platform::MapFixedPath("C:\\Program Files\\NorvaleControlNew");
    ControlPaths paths { platform::AppDataDir(), platform::JoinPath(platform::AppDataDir(), ".cacontrol"),
        installDir };
    return std::make_unique<ControlService>(paths, ControlSettings::Load(installDir),
        std::make_unique<ZfPrvApiKeyAccess>(platform::JoinPath(OwnFolder(), "libZfPrvApi.so")));
}

} // namespace

CAImpl2::CAImpl2()
    : CAImpl2(MachineService())
{
}

// Registering kICAImpl2Info with DispatchObject is what links the type-library entries to the
// overrides below.
CAImpl2::CAImpl2(std::unique_ptr<ControlService> service)
    : DispatchObject(kICAImpl2Info)
    , m_service(std::move(service))
{
}

// A null result pointer fails before the call runs; otherwise every answer, including error texts,
// is recorded and returned with S_OK.
HRESULT CAImpl2::Run(std::string_view name, Bstr* result, const std::function<std::string()>& call)
{
    if (result == nullptr)
        return com::E_POINTER;
    std::string answer;
    try {
        // The ArgumentTooLong handler has to stay before catch (...), or oversized arguments would
        // report OTHER instead of BAD_INPUT.
        answer = call();
    } catch (const ArgumentTooLong&) {
        answer = m_service->Error(ErrorKey::BAD_INPUT);
    } catch (...) {
        answer = m_service->Error(ErrorKey::OTHER);
    }
    // Only recording or UTF-16 conversion can fail here; that case returns E_OUTOFMEMORY, and
    // *result may then be left unassigned.
    try {
        m_service->Record(name, answer);
        *result = platform::Utf8ToUtf16(answer);
    } catch (...) {
        return com::E_OUTOFMEMORY;
    }
    return com::S_OK;
}

HRESULT CAImpl2::RunWithCredCode(std::string_view name, const Bstr& taxId, const Bstr& credCode, Bstr* result,
    const std::function<std::string()>& call)
{
    // The credential check runs inside Run, so its own argument conversion failures and exceptions
    // are mapped to error texts like those of any other operation.
    return Run(name, result, [&] {
        std::string check = m_service->CheckCredCode(U8(taxId), U8(credCode));
        // Only the exact text "OK" lets the operation run; any other check answer goes back to the
        // caller unchanged, and the operation's remaining arguments are never converted.
        return check == "OK" ? call() : check;
    });
}

// Unnamed entries only hold their places.
HRESULT CAImpl2::Unnamed7(Bstr*)
{
    // Unlike the named entries, these bypass Run: nothing is recorded and *result is not written.
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed8(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed9(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed10(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed11(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed12(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed13(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed14(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed15(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed16(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed17(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed39(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed40(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed42(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed43(Bstr*)
{
    return com::E_NOTIMPL;
}
HRESULT CAImpl2::Unnamed51(Bstr*)
{
    return com::E_NOTIMPL;
}

HRESULT CAImpl2::ImportCert(const Bstr& encCert, const Bstr& encKey, const Bstr& signCert,
    const Bstr& signKey, const Bstr& pin, Bstr* result)
{
    return Run("ImportCert", result,
        [&] { return m_service->ImportCert(U8(encCert), U8(encKey), U8(signCert), U8(signKey), U8(pin)); });
}

HRESULT CAImpl2::GetCertInfoEX(const Bstr& taxId, Bstr* result)
{
    return Run("GetCertInfoEX", result, [&] { return m_service->GetCertInfoEX(U8(taxId)); });
}

HRESULT CAImpl2::GetCert(std::int16_t type, const Bstr& taxId, Bstr* result)
{
    return Run("GetCert", result, [&] { return m_service->GetCert(type, U8(taxId)); });
}

HRESULT CAImpl2::GetVersion(Bstr* result)
{
    return Run("GetVersion", result, [&] { return m_service->GetVersion(); });
}

HRESULT CAImpl2::DeleteCertbyID(const Bstr& taxId, const Bstr& pin, Bstr* result)
{
    return Run("DeleteCertbyID", result, [&] { return m_service->DeleteCertbyID(U8(taxId), U8(pin)); });
}

HRESULT CAImpl2::CheckPin(const Bstr& pin, const Bstr& taxId, Bstr* result)
{
    return Run("CheckPin", result, [&] { return m_service->CheckPin(U8(pin), U8(taxId)); });
}

HRESULT CAImpl2::ResetPin(
    const Bstr& pin, const Bstr& taxId, const Bstr& oldPin, const Bstr& newPin, Bstr* result)
{
    return Run(
        "ResetPin", result, [&] { return m_service->ResetPin(U8(pin), U8(taxId), U8(oldPin), U8(newPin)); });
}

HRESULT CAImpl2::SetLogParam(const Bstr& logPath, const Bstr& logLevel, Bstr* result)
{
    return Run("SetLogParam", result, [&] { return m_service->SetLogParam(U8(logPath), U8(logLevel)); });
}

HRESULT CAImpl2::EncryptData2(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
    const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* result)
{
    // After the check this is the same service call as EncryptData; credCode itself is not passed
    // on.
    return RunWithCredCode("EncryptData2", taxId, credCode, result,
        [&] { return m_service->EncryptData(U8(inData), U8(inFile), U8(inCertPath), U8(taxId), U8(pin)); });
}

HRESULT CAImpl2::GetCertInfoEX2(const Bstr& taxId, const Bstr& credCode, Bstr* result)
{
    // Same service call as GetCertInfoEX once the credential code is accepted.
    return RunWithCredCode(
        "GetCertInfoEX2", taxId, credCode, result, [&] { return m_service->GetCertInfoEX(U8(taxId)); });
}

HRESULT CAImpl2::GenKeyPair2(
    const Bstr& taxId, const Bstr& credCode2, const Bstr& priPin, const Bstr& nModule, Bstr* result)
{
    // Goes through plain Run, not RunWithCredCode: credCode2 is handed to the service instead of
    // being checked here.
    return Run("GenKeyPair2", result,
        [&] { return m_service->GenKeyPair2(U8(taxId), U8(credCode2), U8(priPin), U8(nModule)); });
}

HRESULT CAImpl2::ExportPubKey2(const Bstr& taxId, const Bstr& credCode, Bstr* result)
{
    return RunWithCredCode(
        "ExportPubKey2", taxId, credCode, result, [&] { return m_service->ExportPubKey(U8(taxId)); });
}

HRESULT CAImpl2::SignData2(
    const Bstr& taxId, const Bstr& credCode, std::int32_t algId, const Bstr& inData, Bstr* result)
{
    return RunWithCredCode("SignData2", taxId, credCode, result,
        [&] { return m_service->SignData(U8(taxId), algId, U8(inData)); });
}

HRESULT CAImpl2::GetCert2(std::int16_t type, const Bstr& taxId, const Bstr& credCode, Bstr* result)
{
    return RunWithCredCode(
        "GetCert2", taxId, credCode, result, [&] { return m_service->GetCert(type, U8(taxId)); });
}

HRESULT CAImpl2::DeleteCertbyID2(const Bstr& taxId, const Bstr& credCode, const Bstr& pin, Bstr* result)
{
    return RunWithCredCode("DeleteCertbyID2", taxId, credCode, result,
        [&] { return m_service->DeleteCertbyID(U8(taxId), U8(pin)); });
}

HRESULT CAImpl2::CheckPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, Bstr* result)
{
    return RunWithCredCode(
        "CheckPin2", taxId, credCode, result, [&] { return m_service->CheckPin(U8(pin), U8(taxId)); });
}

HRESULT CAImpl2::ResetPin2(const Bstr& pin, const Bstr& taxId, const Bstr& credCode, const Bstr& oldPin,
    const Bstr& newPin, Bstr* result)
{
    return RunWithCredCode("ResetPin2", taxId, credCode, result,
        [&] { return m_service->ResetPin(U8(pin), U8(taxId), U8(oldPin), U8(newPin)); });
}

HRESULT CAImpl2::GetCertSubject(Bstr* result)
{
    return Run("GetCertSubject", result, [&] { return m_service->GetCertSubject(); });
}

HRESULT CAImpl2::GenKeyPair(const Bstr& taxId, const Bstr& priPin, const Bstr& nModule, Bstr* result)
{
    return Run(
        "GenKeyPair", result, [&] { return m_service->GenKeyPair(U8(taxId), U8(priPin), U8(nModule)); });
}

HRESULT CAImpl2::ExportPubKey(const Bstr& taxId, Bstr* result)
{
    return Run("ExportPubKey", result, [&] { return m_service->ExportPubKey(U8(taxId)); });
}

HRESULT CAImpl2::SignData(const Bstr& taxId, std::int32_t algId, const Bstr& inData, Bstr* result)
{
    return Run("SignData", result, [&] { return m_service->SignData(U8(taxId), algId, U8(inData)); });
}

HRESULT CAImpl2::CheckUsbKeyDriver(Bstr* result)
{
    return Run("CheckUsbKeyDriver", result, [&] { return m_service->CheckUsbKeyDriver(); });
}

HRESULT CAImpl2::ImportCertbyID(const Bstr& taxId, std::int32_t flag, const Bstr& signCert,
    const Bstr& signKey, const Bstr& encCert, const Bstr& encKey, const Bstr& pin, Bstr* result)
{
    return Run("ImportCertbyID", result, [&] {
        return m_service->ImportCertbyID(
            U8(taxId), flag, U8(signCert), U8(signKey), U8(encCert), U8(encKey), U8(pin));
    });
}

// The text argument is ignored; QueryUsbKey on the service takes no input.
HRESULT CAImpl2::QueryUsbKey(const Bstr&, Bstr* result)
{
    return Run("QueryUsbKey", result, [&] { return m_service->QueryUsbKey(); });
}

HRESULT CAImpl2::VerifySignData(
    const Bstr& taxId, std::int32_t algId, const Bstr& srcData, const Bstr& signData, Bstr* result)
{
    return Run("VerifySignData", result,
        [&] { return m_service->VerifySignData(U8(taxId), algId, U8(srcData), U8(signData)); });
}

HRESULT CAImpl2::UsbKeyLogin(const Bstr& taxId, const Bstr& passwd, Bstr* result)
{
    return Run("UsbKeyLogin", result, [&] { return m_service->UsbKeyLogin(U8(taxId), U8(passwd)); });
}

// dataType is passed through unconverted; only the content goes through U8 and its length limit.
HRESULT CAImpl2::writeData(std::int32_t dataType, const Bstr& dataContent, Bstr* result)
{
    return Run("writeData", result, [&] { return m_service->WriteData(dataType, U8(dataContent)); });
}

HRESULT CAImpl2::readData(std::int32_t dataType, Bstr* result)
{
    return Run("readData", result, [&] { return m_service->ReadData(dataType); });
}

HRESULT CAImpl2::EncryptData(const Bstr& inData, const Bstr& inFile, const Bstr& inCertPath,
    const Bstr& taxId, const Bstr& certPin, Bstr* result)
{
    return Run("EncryptData", result, [&] {
        return m_service->EncryptData(U8(inData), U8(inFile), U8(inCertPath), U8(taxId), U8(certPin));
    });
}

HRESULT CAImpl2::GetAllCertInfoEX(const Bstr& pin, const Bstr& taxId, Bstr* result)
{
    return Run("GetAllCertInfoEX", result, [&] { return m_service->GetAllCertInfoEX(U8(pin), U8(taxId)); });
}

} // namespace cacontrol
