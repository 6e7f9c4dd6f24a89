// Sandbox, slot and zfkey runs for the key tests.
#include "sim/usbkey/tests/KeyFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <cstdlib>

void KeyFixture::SetUp()
{
    std::string error;
    api = LoadZfPrvApi(error);
    ASSERT_NE(api, nullptr) << error;
    ::setenv("VELMORA_USBKEY_SLOT", m_sandbox.MakeDir("slot").c_str(), 1);
}

void KeyFixture::TearDown()
{
    for (ZF_HANDLE& handle : m_handles)
        api->Usb_Disconnect(&handle);
    ::unsetenv("VELMORA_USBKEY_SLOT");
}

std::string KeyFixture::Program(const std::string& name) const
{
    return platform::JoinPath(platform::ProgramDir(), name);
}

int KeyFixture::ZfKey(const std::vector<std::string>& arguments, std::string* output)
{
    const std::string outputFile = m_sandbox.Path("zfkey.out");
    platform::ChildProcess zfkey;
    if (!zfkey.Start(Program("zfkey"), arguments, { false, outputFile, m_sandbox.Path("zfkey.err") }))
        return -1;
    const int code = zfkey.Wait();
    if (output)
        *output = platform::ReadWholeFile(outputFile).value_or("");
    return code;
}

std::string KeyFixture::SecretsFile(const std::string& lines)
{
    static int serial = 0;
    const std::string path = m_sandbox.Path("secrets-" + std::to_string(++serial));
    platform::ReplaceSecretFile(path, lines);
    return path;
}

std::string KeyFixture::MakeKey(const std::string& name, const std::vector<std::string>& options)
{
    std::string path = m_sandbox.Path(name);
    std::vector<std::string> arguments { "create", path };
    arguments.insert(arguments.end(), options.begin(), options.end());
    EXPECT_EQ(ZfKey(arguments), 0) << platform::ReadWholeFile(m_sandbox.Path("zfkey.err")).value_or("");
    return path;
}

std::string KeyFixture::InsertNewKey(const std::vector<std::string>& options)
{
    static int serial = 0;
    std::string path = MakeKey("key" + std::to_string(++serial) + ".zfk", options);
    EXPECT_EQ(ZfKey({ "insert", path }), 0)
        << platform::ReadWholeFile(m_sandbox.Path("zfkey.err")).value_or("");
    return path;
}

ZF_HANDLE KeyFixture::Connect()
{
    ZF_HANDLE handle = nullptr;
    EXPECT_EQ(api->Usb_Connect(0, 0, &handle), 0u);
    EXPECT_NE(handle, nullptr);
    m_handles.push_back(handle);
    return handle;
}

std::string KeyFixture::SlotImage() const
{
    return m_sandbox.Path("slot/key.zfk");
}

uint32_t KeyFixture::Command(
    ZF_HANDLE handle, const std::vector<uint8_t>& command, std::vector<uint8_t>* response, uint32_t capacity)
{
    std::vector<uint8_t> buffer(capacity);
    uint32_t length = capacity;
    uint32_t status = api->Usb_ZfKey_Command_Api(
        handle, command.data(), static_cast<uint32_t>(command.size()), buffer.data(), &length);
    if (response) {
        buffer.resize(status == ZF_SW_OK ? length : 0);
        *response = buffer;
    }
    return status;
}

uint32_t KeyFixture::WriteFile(ZF_HANDLE handle, const std::string& name, const std::string& data)
{
    return api->Usb_WriteFile(handle, name.data(), static_cast<uint32_t>(name.size()),
        static_cast<uint32_t>(data.size()), reinterpret_cast<const unsigned char*>(data.data()));
}

uint32_t KeyFixture::ReadFile(ZF_HANDLE handle, const std::string& name, std::string& data, uint32_t capacity)
{
    data.assign(capacity, '\0');
    uint32_t length = 0;
    uint32_t result = api->Usb_ReadFile(handle, name.data(), static_cast<uint32_t>(name.size()), capacity,
        reinterpret_cast<unsigned char*>(data.data()), &length);
    data.resize(result == 0 ? length : 0);
    return result;
}
