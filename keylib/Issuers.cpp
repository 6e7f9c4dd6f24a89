// Invoice issuers in "KPRXX": the administrator at position 1, up to four ordinary issuers after it.
#include "Exports.h"

#include "ExportCall.h"
#include "JsonDocument.h"
#include "KeyAccess.h"
#include "KeyLog.h"
#include "Settings.h"
#include "TokenApi.h"

#include "crypto/Wipe.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace tesker {
namespace {

// Names both the key file and the array inside it that holds the issuer elements.
constexpr const char* kFile = "KPRXX";
// Capacity passed to ReadKeyFile by every export here except AddKPR, which passes kAddCapacity.
constexpr std::uint32_t kCapacity = 4096;
constexpr std::uint32_t kAddCapacity = 2048;
// PIN number that InitGLY and ResetGLYMM load the administrator's password into. AddKPR gives
// ordinary issuers numbers from 18 upward.
constexpr std::uint32_t kAdminPin = 17;

std::string Bounded(const char* text, std::uint32_t length)
{
    // Stops at `length` bytes or at the first zero byte, whichever comes first: "abc\0de" with
    // length 6 gives "abc".
    return std::string(text, strnlen(text, length));
}

std::int32_t ReadIssuers(void* hKey, std::uint32_t capacity, std::string& document)
{
    std::string bytes;
    const crypto::WipeOnExit wipe { bytes };
    // The raw bytes are wiped on return. `document` is assigned even after a failed read, so
    // callers must test the code first.
    const std::int32_t rv = ReadKeyFile(hKey, kFile, capacity, bytes);
    document = DocumentText(bytes);
    return rv;
}

// Sets one text member of an issuer element.
bool SetMember(std::string& element, const char* member, const char* value)
{
    std::string updated; // afterwards: what the element held before
    const crypto::WipeOnExit wipe { updated };
    // Update_Json writes the changed element into `updated`. `element` is replaced only on
    // success, so a failure leaves it as it was.
    if (Update_Json(element, member, nullptr, nullptr, value, updated, JsonKind::STRING) != 0)
        return false;
    element = std::move(updated);
    return true;
}

// The issuer element with this code, or the one at a 1-based position when `code` is null.
bool FindIssuer(const std::string& document, const char* code, int position, std::string& element)
{
    // With a code, the element is matched by "KPRDM", and every caller passes position 0. Without
    // one, the 1-based position picks it, and position 1 is the administrator.
    return Read_Json_index(
               document, kFile, code != nullptr ? "KPRDM" : nullptr, code, position, element, JsonKind::ARRAY)
        == 0;
}

bool PinNumberOf(const std::string& element, std::uint32_t& pin)
{
    std::string text;
    if (Read_Json(element, "KPRMMPINID", text) != 0)
        return false;
    // Text that is not decimal yields 0 through strtoul; "19" gives 19.
    pin = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

// A refused login or password change: one remaining login less (auto-lock on), one failure more; never below
// 0.
std::uint32_t CountRefusal(void* hKey)
{
    LoginCounter counter {};
    // A failed read is returned as it is, without writing anything back.
    if (const std::uint32_t status = ReadLoginCounter(hKey, counter); status != kStatusOk)
        return status;
    // Each decrement is guarded, so a byte already at 0 stays there. {3,1,6,2} becomes {2,1,6,1};
    // with byte 1 not equal to 1, only byte 3 drops.
    if (counter[1] == 1 && counter[0] > 0)
        --counter[0];
    if (counter[3] > 0)
        --counter[3];
    return WriteLoginCounter(hKey, counter);
}

// An accepted login or change restores the remaining logins to the maximum.
std::uint32_t CountAcceptance(void* hKey, bool onlyWhenDifferent)
{
    LoginCounter counter {};
    if (const std::uint32_t status = ReadLoginCounter(hKey, counter); status != kStatusOk)
        return status;
    // LoginKPR passes true and skips the device write when the remaining logins already equal the
    // maximum. ChangeKPRMM passes false and writes regardless.
    if (onlyWhenDifferent && counter[0] == counter[2])
        return kStatusOk;
    counter[0] = counter[2];
    return WriteLoginCounter(hKey, counter);
}

std::int32_t Code(std::uint32_t rv)
{
    return static_cast<std::int32_t>(rv);
}

// Replaces the element whose `keyMember` is `keyValue` and writes the document back.
std::int32_t StoreElement(ExportCall& call, void* hKey, const std::string& document, const char* keyMember,
    const std::string& keyValue, const std::string& element, std::int32_t documentError)
{
    std::string updated;
    const crypto::WipeOnExit wipe { updated };
    // Update_Json locates the element whose `keyMember` still equals `keyValue`. Callers therefore
    // pass the value held before their change: the old "KPRMM" in InitGLY and ResetGLYMM, and the
    // old code in ChangeKPRXX, ChangeKPRMM and ResetKPRMM.
    if (Update_Json(document, kFile, keyMember, keyValue.c_str(), element.c_str(), updated, JsonKind::ARRAY)
        != 0)
        return call.Fail(" Update_Json", documentError);
    // The file is written only when the JSON update succeeded. A JSON failure answers
    // `documentError`, and a write failure answers the file code.
    if (const std::int32_t rv = WriteKeyFile(hKey, kFile, updated); rv != 0)
        return call.Fail(" Usb_WriteFile", rv);
    return 0;
}

} // namespace

std::int32_t InitGLY(
    void* hKey, const char* code, const char* name, const char* password, const char* loginPin)
{
    ExportCall call("USBKey_InitGLY");
    if (hKey == nullptr)
        return call.NullHandle();
    // Code, name and password must be non-empty; `loginPin` must not be null but may be empty.
    if (code == nullptr || name == nullptr || password == nullptr || loginPin == nullptr || *code == '\0'
        || *name == '\0' || *password == '\0')
        return call.Refuse("lpKPRDM == 0 \n", kArgumentError);
    // The user login must pass before the issuer file is read; a refusal hands the token's code to
    // call.Fail.
    if (const std::uint32_t rv
        = Token().Usb_UserLogin(hKey, loginPin, static_cast<std::uint32_t>(std::strlen(loginPin)));
        rv != 0)
        return call.Fail(" Usb_UserLogin", Code(rv));
    std::string document;
    std::string admin;
    std::string adminName;
    std::string oldPassword;
    const crypto::WipeOnExit wipe { document, admin, oldPassword };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    if (!FindIssuer(document, nullptr, 1, admin) || Read_Json(admin, "KPRMC", adminName) != 0)
        return call.Fail(" Read_Json_index", kJsonFailed);
    // An administrator that already has a name counts as initialised, so a second initialisation
    // is refused.
    if (!adminName.empty())
        return call.Refuse("only init 1 \n", kArgumentError);
    // The old password is read before the members change, because StoreElement locates the
    // administrator by it.
    if (Read_Json(admin, "KPRMM", oldPassword) != 0 || !SetMember(admin, "KPRDM", code)
        || !SetMember(admin, "KPRMC", name) || !SetMember(admin, "KPRMM", password))
        return call.Fail(" Update_Json", kJsonFailed);
    if (const std::int32_t rv = StoreElement(call, hKey, document, "KPRMM", oldPassword, admin, kJsonFailed);
        rv != 0)
        return rv;
    // PIN 17 is reloaded only after the document is written, using the whole zero-terminated
    // password.
    if (const std::uint32_t rv
        = Token().Usb_ReLoadPin(hKey, kAdminPin, password, static_cast<std::uint32_t>(std::strlen(password)));
        rv != 0)
        return call.Fail(" Usb_ReLoadPin", Code(rv));
    return call.End();
}

std::int32_t ResetGLYMM(void* hKey, const char* newPassword, std::uint32_t newLength, const char* loginPin,
    std::uint32_t pinLength)
{
    ExportCall call("USBKey_ResetGLYMM");
    if (hKey == nullptr)
        return call.NullHandle();
    if (newPassword == nullptr || loginPin == nullptr)
        return call.Refuse(" error password == NULL ......", kArgumentError);
    // A refused login sets the remaining logins to one below the maximum (maximum 6 gives 5,
    // maximum 0 gives 0). It answers kLoginRefused unless the counter could not be read or
    // written.
    if (Token().Usb_UserLogin(hKey, loginPin, pinLength) != 0) {
        KeyLog::Line("U   Login......\n");
        LoginCounter counter {};
        std::uint32_t status = ReadLoginCounter(hKey, counter);
        if (status == kStatusOk) {
            counter[0] = counter[2] > 0 ? static_cast<std::uint8_t>(counter[2] - 1) : 0;
            status = WriteLoginCounter(hKey, counter);
        }
        return status != kStatusOk ? call.Fail(" Usb_ZfKey_Command_Api", Code(status)) : kLoginRefused;
    }
    std::string document;
    std::string admin;
    std::string oldPassword;
    // The document stores `newPassword` cut at `newLength` or at its first zero byte, while PIN 17
    // below receives all `newLength` bytes.
    std::string password = Bounded(newPassword, newLength);
    const crypto::WipeOnExit wipe { document, admin, oldPassword, password };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    // The administrator is always the element at position 1; its old password is kept as the key
    // for StoreElement.
    if (!FindIssuer(document, nullptr, 1, admin) || Read_Json(admin, "KPRMM", oldPassword) != 0
        || !SetMember(admin, "KPRMM", password.c_str()))
        return call.Fail(" Read_Json_index", kArgumentError);
    if (const std::int32_t rv
        = StoreElement(call, hKey, document, "KPRMM", oldPassword, admin, kArgumentError);
        rv != 0)
        return rv;
    if (const std::uint32_t rv = Token().Usb_ReLoadPin(hKey, kAdminPin, newPassword, newLength); rv != 0)
        return call.Fail(" Usb_ReLoadPin", Code(rv));
    return call.End();
}

std::int32_t AddKPR(void* hKey, const char* code, const char* name, const char* password,
    std::uint32_t passwordLength, std::uint32_t validity)
{
    ExportCall call("USBKey_AddKPR");
    if (hKey == nullptr)
        return call.NullHandle();
    if (code == nullptr || name == nullptr || password == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    std::string document;
    std::string element;
    std::string issuer;
    // The document keeps the bounded copy, while the device PIN below takes `passwordLength` raw
    // bytes.
    std::string secret = Bounded(password, passwordLength);
    std::string updated;
    const crypto::WipeOnExit wipe { document, element, issuer, secret, updated };
    if (const std::int32_t rv = ReadIssuers(hKey, kAddCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    // Any existing element with this code, the administrator included, refuses the addition.
    if (FindIssuer(document, code, 0, element))
        return call.Refuse("------>USBKey_AddKPR error Read_Json_index DM cun zai......\n", kArgumentError);

    std::set<std::uint32_t> used;
    int present = 0;
    // Positions 2 to 5 are scanned up to the first missing one, counting the issuers present and
    // collecting their PIN numbers.
    for (int position = 2; position <= 5 && FindIssuer(document, nullptr, position, element);
         ++position, ++present) {
        std::uint32_t pin = 0;
        if (PinNumberOf(element, pin))
            used.insert(pin);
    }
    // Four ordinary issuers plus the administrator fill all five positions.
    if (present == 4)
        return call.Refuse("------>USBKey_AddKPR error user more 5......\n", kArgumentError);
    // Picks the lowest PIN number from 18 not yet used: with {18, 19, 21} in use, 20 is chosen.
    std::uint32_t pin = 18;
    while (used.count(pin) != 0)
        ++pin;

    // The template is built with the default PIN. "KPRMMCSC" and "KPRMMSYC" keep "6", while name,
    // code, password, PIN number and validity are overwritten below.
    issuer = crypto::JoinedSecret({ R"({"KPRMC":"","KPRDM":"","KPRMM":")", TheSettings().defaultPin,
        R"(","KPRMMCSC":"6","KPRMMSYC":"6","KPRMMPINID":"16","KPRGLY":"0","KPRYX":"1"})" });
    // Validity and PIN number are stored as decimal text (validity 1 gives "1"). Add_Json appends
    // the finished element to the array into `updated`.
    if (!SetMember(issuer, "KPRMC", name) || !SetMember(issuer, "KPRDM", code)
        || !SetMember(issuer, "KPRMM", secret.c_str())
        || !SetMember(issuer, "KPRMMPINID", std::to_string(pin).c_str())
        || !SetMember(issuer, "KPRYX", std::to_string(validity).c_str())
        || Add_Json(document, kFile, issuer.c_str(), updated, JsonKind::ARRAY) != 0)
        return call.Fail(" Add_Json", kJsonFailed);
    if (const std::int32_t rv = WriteKeyFile(hKey, kFile, updated); rv != 0)
        return call.Fail(" Usb_WriteFile", rv);
    // The device PIN is loaded only after the file has been written, using the new PIN number.
    if (const std::uint32_t rv = Token().Usb_ReLoadPin(hKey, pin, password, passwordLength); rv != 0)
        return call.Fail(" Usb_ReLoadPin", Code(rv));
    return call.End();
}

std::int32_t DeleteKPR(void* hKey, const char* code)
{
    ExportCall call("USBKey_DeleteKPR");
    if (hKey == nullptr)
        return call.NullHandle();
    if (code == nullptr)
        return call.Refuse(" error code == NULL ......", kArgumentError);
    std::string document;
    std::string updated;
    const crypto::WipeOnExit wipe { document, updated };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    // Removes the element whose "KPRDM" equals `code`; the file is written only if that succeeds.
    if (Delete_Json(document, kFile, "KPRDM", code, updated, JsonKind::ARRAY) != 0)
        return call.Fail(" Delete_Json", kJsonFailed);
    if (const std::int32_t rv = WriteKeyFile(hKey, kFile, updated); rv != 0)
        return call.Fail(" Usb_WriteFile", rv);
    return call.End();
}

std::int32_t ChangeKPRXX(
    void* hKey, const char* code, const char* newCode, const char* validity, const char* newName)
{
    ExportCall call("USBKey_ChangeKPRXX");
    if (hKey == nullptr)
        return call.NullHandle();
    if (code == nullptr || newCode == nullptr || validity == nullptr || newName == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    std::string document;
    std::string element;
    const crypto::WipeOnExit wipe { document, element };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    // The element is found by its old code before any member changes.
    if (!FindIssuer(document, code, 0, element))
        return call.Fail(" Read_Json_index", kJsonFailed);
    if (!SetMember(element, "KPRDM", newCode) || !SetMember(element, "KPRMC", newName)
        || !SetMember(element, "KPRYX", validity))
        return call.Fail(" Update_Json", kJsonFailed);
    // Keyed on the old `code`, because the element's own "KPRDM" now holds `newCode`.
    if (const std::int32_t rv = StoreElement(call, hKey, document, "KPRDM", code, element, kJsonFailed);
        rv != 0)
        return rv;
    return call.End();
}

std::int32_t ResetKPRMM(void* hKey, const char* code, const char* newPassword, std::uint32_t newLength)
{
    ExportCall call("USBKey_ResetKPRMM");
    if (hKey == nullptr)
        return call.NullHandle();
    if (code == nullptr || newPassword == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    std::string document;
    std::string element;
    std::string password = Bounded(newPassword, newLength);
    const crypto::WipeOnExit wipe { document, element, password };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    int index = 0;
    // Gives the array index of the element with this code; index 0, the administrator's place, is
    // refused next.
    if (Get_ArrayItemIndex(document, kFile, "KPRDM", code, index) != 0)
        return call.Fail(" Get_ArrayItemIndex", kJsonFailed);
    if (index == 0)
        return call.Refuse("------>USBKey_ResetKPRMM error not Reset manager......\n", kArgumentError);
    std::uint32_t pin = 0;
    // The PIN number comes from the stored element, so each issuer's password goes to its own
    // device PIN.
    if (!FindIssuer(document, code, 0, element) || !PinNumberOf(element, pin))
        return call.Fail(" Read_Json", kJsonFailed);
    // The device PIN is reloaded before the document changes, so a failed reload leaves the stored
    // password as it was.
    if (const std::uint32_t rv = Token().Usb_ReLoadPin(hKey, pin, newPassword, newLength); rv != 0)
        return call.Fail(" Usb_ReLoadPin", Code(rv));
    if (!SetMember(element, "KPRMM", password.c_str()))
        return call.Fail(" Update_Json", kJsonFailed);
    if (const std::int32_t rv = StoreElement(call, hKey, document, "KPRDM", code, element, kJsonFailed);
        rv != 0)
        return rv;
    return call.End();
}

std::int32_t ChangeKPRMM(void* hKey, const char* code, const char* oldPassword, std::uint8_t oldLength,
    const char* newPassword, std::uint8_t newLength)
{
    ExportCall call("USBKey_ChangeKPRMM");
    if (hKey == nullptr)
        return call.NullHandle();
    if (code == nullptr || oldPassword == nullptr || newPassword == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    std::string document;
    std::string element;
    std::string password = Bounded(newPassword, newLength);
    const crypto::WipeOnExit wipe { document, element, password };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    int index = 0;
    if (Get_ArrayItemIndex(document, kFile, "KPRDM", code, index) != 0)
        return call.Fail(" Get_ArrayItemIndex", kJsonFailed);
    // Only the element at index 0 goes on; any other index is refused.
    if (index != 0)
        return call.Refuse(
            "------>USBKey_ChangeKPRMM error putong not change manager.....\n", kArgumentError);
    std::uint32_t pin = 0;
    // The element is updated and stored before the device is asked to change the PIN.
    if (!FindIssuer(document, code, 0, element) || !PinNumberOf(element, pin)
        || !SetMember(element, "KPRMM", password.c_str()))
        return call.Fail(" Read_Json", kJsonFailed);
    if (const std::int32_t rv = StoreElement(call, hKey, document, "KPRDM", code, element, kJsonFailed);
        rv != 0)
        return rv;
    // A refusal lowers the login counter through CountRefusal and answers kLoginRefused. An
    // acceptance restores the remaining logins to the maximum.
    if (Token().Usb_ChangePinByID(hKey, pin, oldPassword, oldLength, newPassword, newLength) != 0) {
        if (const std::uint32_t status = CountRefusal(hKey); status != kStatusOk)
            return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
        return call.Refuse("------>USBKey_ChangeKPRMM error Usb_ChangePinByID......\n", kLoginRefused);
    }
    if (const std::uint32_t status = CountAcceptance(hKey, false); status != kStatusOk)
        return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
    return call.End();
}

std::int32_t LoginKPR(void* hKey, const char* code, const char* password, std::uint32_t length)
{
    ExportCall call("USBKey_LoginKPR");
    if (hKey == nullptr)
        return call.NullHandle();
    if (code == nullptr || password == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    std::string document;
    std::string element;
    const crypto::WipeOnExit wipe { document, element };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    std::uint32_t pin = 0;
    if (!FindIssuer(document, code, 0, element) || !PinNumberOf(element, pin))
        return call.Fail(" Read_Json_index", kJsonFailed);
    // Only the password length is passed to the log.
    KeyLog::MaskedDump(length);
    // Verified against the PIN number stored for this issuer. A refusal lowers the counter; an
    // acceptance restores the remaining logins when they differ from the maximum.
    if (Token().Usb_VerifyPinByID(hKey, pin, password, length) != 0) {
        if (const std::uint32_t status = CountRefusal(hKey); status != kStatusOk)
            return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
        return call.Refuse("------>USBKey_LoginKPR error Usb_VerifyPinByID......\n", kLoginRefused);
    }
    if (const std::uint32_t status = CountAcceptance(hKey, true); status != kStatusOk)
        return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
    return call.End();
}

std::int32_t ExitKPR(void* hKey)
{
    ExportCall call("USBKey_ExitKPR");
    if (hKey == nullptr)
        return call.NullHandle();
    const std::uint32_t rv = Token().Usb_UserExit(hKey);
    return rv != 0 ? call.Fail(" Usb_UserExit", Code(rv)) : call.End();
}

std::int32_t GetKPRXX(void* hKey, char* list)
{
    ExportCall call("USBKey_GetKPRXX");
    if (hKey == nullptr)
        return call.NullHandle();
    if (list == nullptr)
        return call.Refuse(" error list == NULL ......", kArgumentError);
    std::string document;
    std::string element;
    std::string stripped; // afterwards: what the element held before
    const crypto::WipeOnExit wipe { document, element, stripped };
    if (const std::int32_t rv = ReadIssuers(hKey, kCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    // A fresh document is built, starting with an empty array and growing by one stripped element
    // per issuer.
    std::string shown = R"({"KPRXX":[]})";
    // Positions 1 to 5 are visited, stopping at the first missing one.
    for (int position = 1; position <= 5 && FindIssuer(document, nullptr, position, element); ++position) {
        // The password and the three members stored with it are removed from each copied element.
        for (const char* secret : { "KPRMM", "KPRMMCSC", "KPRMMSYC", "KPRMMPINID" }) {
            // `stripped` still holds the previous copy, so it is wiped before Delete_Json fills it
            // again.
            crypto::Wipe(stripped);
            if (Delete_Json(element, secret, nullptr, nullptr, stripped, JsonKind::MEMBER) != 0)
                return call.Refuse("------>USBKey_GetKPRXX error Delete_Json Array......\n", kJsonFailed);
            element = std::move(stripped);
        }
        std::string grown;
        if (Add_Json(shown, kFile, element.c_str(), grown, JsonKind::ARRAY) != 0)
            return call.Refuse("------>USBKey_GetKPRXX error Delete_Json Array......\n", kJsonFailed);
        shown = std::move(grown);
    }
    // Copies the text together with its terminating zero, so `list` must hold shown.size() + 1
    // bytes.
    std::memcpy(list, shown.c_str(), shown.size() + 1);
    return call.End();
}

} // namespace tesker
