// Logins, the COS state they lead to, and PIN changes.
#include "sim/usbkey/KeyApi.h"

#include "contracts/ZfPrvApi.h"
#include "crypto/Wipe.h"
#include "sim/usbkey/KeyCall.h"
#include "sim/usbkey/KeyCrypto.h"
#include "sim/usbkey/KeyPins.h"

namespace usbkey::api {

namespace {

// COS state after a successful login with this PIN number; 0 keeps the current state.
std::uint32_t StateAfterLogin(std::uint32_t pinNumber)
{
    // For example, PIN 19 leads to state 5. Other numbers in range still verify but leave the
    // state as it is.
    if (pinNumber == ZF_PIN_USER || pinNumber == ZF_PIN_SO)
        return 3;
    if (pinNumber == 17)
        return 4;
    if (pinNumber >= 18 && pinNumber <= 21)
        return 5;
    return 0;
}

} // namespace

std::uint32_t GetCosStatus(Handle handle, std::uint32_t* state)
{
    if (state == nullptr)
        return ZF_ERR_PARAM;
    return RunOnKey(handle, [&](KeyImage&, KeySession& session) -> std::uint32_t {
        *state = session.cosState;
        return ZF_OK;
    });
}

std::uint32_t Login(Handle handle, std::uint32_t pinNumber, const char* pin, std::uint32_t length)
{
    std::string text;
    // The PIN is taken and checked before its number's range. The copy in `text` is wiped after
    // the call.
    if (std::uint32_t bad = TakePin(pin, length, text))
        return bad;
    if (pinNumber > ZF_PIN_MAX_NUMBER)
        return ZF_ERR_RANGE;
    std::uint32_t result = RunOnKey(handle, [&](KeyImage& image, KeySession& session) -> std::uint32_t {
        std::uint32_t verified = KeyPins(image).Verify(pinNumber, text);
        // A failed verify is returned as is, and the session is left unchanged.
        if (verified != ZF_OK)
            return verified;
        // The PIN is recorded as verified even when the state does not change.
        session.verifiedPins.insert(pinNumber);
        if (std::uint32_t next = StateAfterLogin(pinNumber))
            session.cosState = next;
        return ZF_OK;
    });
    crypto::Wipe(text);
    return result;
}

std::uint32_t UserExit(Handle handle)
{
    return RunOnKey(handle, [](KeyImage&, KeySession& session) -> std::uint32_t {
        session.Logout();
        return ZF_OK;
    });
}

std::uint32_t ChangePin(Handle handle, std::uint32_t pinNumber, const char* oldPin, std::uint32_t oldLength,
    const char* newPin, std::uint32_t newLength)
{
    std::string oldText;
    std::string newText;
    if (std::uint32_t bad = TakePin(oldPin, oldLength, oldText))
        return bad;
    if (std::uint32_t bad = TakePin(newPin, newLength, newText))
        return bad;
    if (pinNumber > ZF_PIN_MAX_NUMBER)
        return ZF_ERR_RANGE;
    // The session is not consulted, so no login is needed, only the old PIN.
    std::uint32_t result = RunOnKey(handle, [&](KeyImage& image, KeySession&) -> std::uint32_t {
        KeyPins pins(image);
        std::uint32_t verified = pins.Verify(pinNumber, oldText);
        if (verified != ZF_OK)
            return verified;
        // The retry count is reset to the default, whatever it was before.
        pins.Set(pinNumber, newText, kDefaultPinRetries);
        return ZF_OK;
    });
    // Both copies are wiped whatever the result.
    crypto::Wipe(oldText);
    crypto::Wipe(newText);
    return result;
}

std::uint32_t ReloadPin(Handle handle, std::uint32_t pinNumber, const char* pin, std::uint32_t length)
{
    std::string text;
    if (std::uint32_t bad = TakePin(pin, length, text))
        return bad;
    if (pinNumber > ZF_PIN_MAX_NUMBER)
        return ZF_ERR_RANGE;
    std::uint32_t result = RunOnKey(handle, [&](KeyImage& image, KeySession& session) -> std::uint32_t {
        // Only the key's owner (state 3) and the managing issuer (4) may set PINs.
        if (session.cosState != 3 && session.cosState != 4)
            return ZF_ERR_DENIED;
        KeyPins(image).Set(pinNumber, text, kDefaultPinRetries);
        return ZF_OK;
    });
    crypto::Wipe(text);
    return result;
}

} // namespace usbkey::api
