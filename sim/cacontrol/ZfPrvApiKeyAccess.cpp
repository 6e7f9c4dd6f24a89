// Token library calls: one connect ... disconnect session per operation.
#include "ZfPrvApiKeyAccess.h"

#include "contracts/ZfPrvApi.h"
#include "crypto/Wipe.h"
#include "platform/EntryPoints.h"
#include "sim/usbkey/KeyCertificateLayout.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cacontrol {
namespace {

using Handle = ZF_HANDLE;
namespace layout = usbkey::certlayout;

} // namespace

// Each pointer takes its type from the library's declared function, so the calls made through it
// are checked against those signatures.
struct ZfPrvApiKeyAccess::Api {
    decltype(&::Usb_Connect) connect = nullptr;
    decltype(&::Usb_Disconnect) disconnect = nullptr;
    decltype(&::Usb_IsExist) isExist = nullptr;
    decltype(&::Usb_UserLogin) userLogin = nullptr;
    decltype(&::Usb_ChangePin) changePin = nullptr;
    decltype(&::Usb_ReadFile) readFile = nullptr;
};

namespace {

// One session on the inserted key; disconnects when it goes.
class Session {
public:
    explicit Session(const ZfPrvApiKeyAccess::Api& api)
        : m_api(api)
    {
        // A failed connect leaves the handle null, so Present reports no key and the destructor
        // skips disconnecting.
        if (m_api.connect(0, 0, &m_handle) != ZF_OK)
            m_handle = nullptr;
    }
    ~Session()
    {
        if (m_handle != nullptr)
            m_api.disconnect(&m_handle);
    }
    // Not copyable, so each connection is disconnected exactly once.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Needs both a connection and the key answering that it exists.
    bool Present() const { return m_handle != nullptr && m_api.isExist(m_handle) == ZF_OK; }
    std::uint32_t Login(std::string_view pin) const
    {
        // Passes pointer and length, so the PIN needs no terminating NUL.
        return m_api.userLogin(m_handle, pin.data(), static_cast<std::uint32_t>(pin.size()));
    }
    std::uint32_t ChangePin(std::string_view oldPin, std::string_view newPin) const
    {
        return m_api.changePin(m_handle, oldPin.data(), static_cast<std::uint32_t>(oldPin.size()),
            newPin.data(), static_cast<std::uint32_t>(newPin.size()));
    }
    std::optional<std::string> Read(std::string_view name) const
    {
        // Sized for the largest file the key holds, which is also the capacity passed to readFile.
        std::vector<unsigned char> buffer(ZF_MAX_FILE_SIZE);
        std::uint32_t length = 0;
        // A reported length beyond the buffer is rejected before the string is built from it.
        if (m_api.readFile(m_handle, name.data(), static_cast<std::uint32_t>(name.size()), ZF_MAX_FILE_SIZE,
                buffer.data(), &length)
                != ZF_OK
            || length > ZF_MAX_FILE_SIZE)
            return std::nullopt;
        std::string content(reinterpret_cast<const char*>(buffer.data()), length);
        // The buffer may have held a private key file, so it is wiped; `content` still carries the
        // bytes.
        crypto::Wipe(buffer.data(), buffer.size());
        // Files keep their created size: a text ends at its first NUL, DER carries its own length.
        if (!content.empty() && content[0] != 0x30)
            content.resize(std::strlen(content.c_str()));
        return content;
    }

private:
    // Refers to the table owned by m_api; WithKey only creates sessions under the mutex, after
    // Bind has returned that table.
    const ZfPrvApiKeyAccess::Api& m_api;
    Handle m_handle = nullptr;
};

KeyLoginResult LoginResult(std::uint32_t code)
{
    if (code == ZF_OK)
        return KeyLoginResult::OK;
    // A locked PIN also counts as a wrong PIN; every other failure code is reported as no key.
    return code == ZF_ERR_PIN_WRONG || code == ZF_ERR_PIN_LOCKED ? KeyLoginResult::WRONG_PIN
                                                                 : KeyLoginResult::NO_KEY;
}

} // namespace

ZfPrvApiKeyAccess::ZfPrvApiKeyAccess(std::string libraryPath)
    : m_libraryPath(std::move(libraryPath))
{
}

// The token library stays loaded until the process ends, as a loaded driver does.
ZfPrvApiKeyAccess::~ZfPrvApiKeyAccess() = default;

const ZfPrvApiKeyAccess::Api* ZfPrvApiKeyAccess::Bind()
{
    // Once bound, the same library and table serve every later call.
    if (m_api)
        return m_api.get();
    platform::DynamicLibrary library;
    if (!library.Load(m_libraryPath))
        return nullptr;
    auto api = std::make_unique<Api>();
    const platform::EntryPoint entries[] = {
        { "Usb_Connect", api->connect },
        { "Usb_Disconnect", api->disconnect },
        { "Usb_IsExist", api->isExist },
        { "Usb_UserLogin", api->userLogin },
        { "Usb_ChangePin", api->changePin },
        { "Usb_ReadFile", api->readFile },
    };
    // If any entry point is missing, the library is unloaded and nothing is kept, so the next call
    // starts over.
    if (std::string missing; !platform::BindEntryPoints(library, entries, missing)) {
        library.Unload();
        return nullptr;
    }
    // Library and table are kept only together, once all six entry points are bound.
    m_library = std::move(library);
    m_api = std::move(api);
    return m_api.get();
}

bool ZfPrvApiKeyAccess::DriverPresent()
{
    // Locked because Bind fills m_library and m_api.
    std::lock_guard lock(m_mutex);
    return Bind() != nullptr;
}

template <typename Result, typename Work> Result ZfPrvApiKeyAccess::WithKey(Result absent, Work work)
{
    // The lock is held for the whole session, so operations from different threads never overlap
    // on the key.
    std::lock_guard lock(m_mutex);
    const Api* api = Bind();
    if (api == nullptr)
        return absent;
    Session session(*api);
    // `work` runs only when the key answers as present; either way the session disconnects on
    // return.
    return session.Present() ? work(session) : absent;
}

bool ZfPrvApiKeyAccess::KeyPresent()
{
    // The work is reached only with a present key, so it just reports true.
    return WithKey(false, [](Session&) { return true; });
}

std::optional<KeyCertificateFiles> ZfPrvApiKeyAccess::ReadCertificates()
{
    return WithKey(
        std::optional<KeyCertificateFiles>(), [](Session& session) -> std::optional<KeyCertificateFiles> {
            std::optional<std::string> sign = session.Read(layout::kSignCert);
            std::optional<std::string> enc = session.Read(layout::kEncCert);
            // Both files are required; if either cannot be read there is no certificate set.
            if (!sign || !enc)
                return std::nullopt;
            return KeyCertificateFiles { std::move(*sign), std::move(*enc) };
        });
}

KeyLoginResult ZfPrvApiKeyAccess::UserLogin(std::string_view pin)
{
    return WithKey(KeyLoginResult::NO_KEY, [&](Session& session) { return LoginResult(session.Login(pin)); });
}

KeyLoginResult ZfPrvApiKeyAccess::ReadSignPrivateKey(std::string_view pin, std::string& keyFile)
{
    return WithKey(KeyLoginResult::NO_KEY, [&](Session& session) {
        // A refused or failed login is returned as it is, and the key file is not read.
        if (KeyLoginResult result = LoginResult(session.Login(pin)); result != KeyLoginResult::OK)
            return result;
        std::optional<std::string> key = session.Read(layout::kSignPriKey);
        // After a good login, a file that cannot be read is reported as no key; `keyFile` changes
        // only on success.
        if (!key)
            return KeyLoginResult::NO_KEY;
        keyFile = std::move(*key);
        return KeyLoginResult::OK;
    });
}

KeyLoginResult ZfPrvApiKeyAccess::ChangePin(std::string_view oldPin, std::string_view newPin)
{
    // Uses the same mapping as login, so a refused old PIN gives WRONG_PIN.
    return WithKey(KeyLoginResult::NO_KEY,
        [&](Session& session) { return LoginResult(session.ChangePin(oldPin, newPin)); });
}

} // namespace cacontrol
