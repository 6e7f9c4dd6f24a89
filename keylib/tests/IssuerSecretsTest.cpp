// The issuer documents hold the issuers' passwords (KPRMM): no copy of one goes back to the heap unwiped.
#include "keylib/Exports.h"
#include "keylib/TokenApi.h"
#include "keylib/tests/FakeTokenFixture.h"

#include "platform/testsupport/FreedSecretScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The key, as far as the issuer exports reach it: one file, PINs that take anything, a login counter.
char g_file[4096];
// Every name and index shares this one buffer: writes replace it, and reads copy out at most the
// capacity given.
uint32_t g_fileLength = 0;

uint32_t ReadFile(ZF_HANDLE, const char*, uint32_t, uint32_t capacity, unsigned char* data, uint32_t* length)
{
    *length = std::min(capacity, g_fileLength);
    std::memcpy(data, g_file, *length);
    return 0;
}

uint32_t WriteFile(ZF_HANDLE, const char*, uint32_t, uint32_t length, const unsigned char* data)
{
    // A document larger than the 4096-byte buffer fails the write instead of being cut short.
    if (length > sizeof g_file)
        return 1;
    std::memcpy(g_file, data, length);
    g_fileLength = length;
    return 0;
}

uint32_t AnyPin(ZF_HANDLE, const char*, uint32_t)
{
    return 0;
}

uint32_t ReloadPin(ZF_HANDLE, uint32_t, const char*, uint32_t)
{
    return 0;
}

uint32_t VerifyPin(ZF_HANDLE, uint32_t, const char*, uint32_t)
{
    return 0;
}

uint32_t ChangePin(ZF_HANDLE, uint32_t, const char*, uint32_t, const char*, uint32_t)
{
    return 0;
}

// Acts as the login counter. It fills any response with 6, in line with the counter values in the
// seeded issuer record.
uint32_t Counter(ZF_HANDLE, const unsigned char*, uint32_t, unsigned char* response, uint32_t* responseLength)
{
    if (response != nullptr && responseLength != nullptr)
        std::memset(response, 6, *responseLength);
    return 0x9000;
}

class IssuerSecretsTest : public tesker::tests::FakeTokenFixture {
protected:
    void SetUp() override
    {
        FakeTokenFixture::SetUp();
        const char document[] = R"({"KPRXX":[{"KPRMC":"","KPRDM":"","KPRMM":"23456789","KPRMMCSC":"6",)"
                                R"("KPRMMSYC":"6","KPRMMPINID":"17","KPRGLY":"1","KPRYX":"1"}]})";
        // Seeds the key with one issuer record before the exports are bound to the fakes.
        WriteFile(nullptr, "KPRXX", 5, sizeof document - 1, reinterpret_cast<const unsigned char*>(document));
        tesker::TokenApi& token = tesker::MutableToken();
        token.Usb_ReadFile = &ReadFile;
        token.Usb_WriteFile = &WriteFile;
        token.Usb_UserLogin = &AnyPin;
        token.Usb_ReLoadPin = &ReloadPin;
        token.Usb_VerifyPinByID = &VerifyPin;
        token.Usb_ChangePinByID = &ChangePin;
        token.Usb_ZfKey_Command_Api = &Counter;
    }
};

} // namespace

TEST_F(IssuerSecretsTest, NoExportLeavesACopyOfAPasswordOnTheHeap)
{
    // Long enough that every text holding it lives on the heap.
    const char* password = "KPRMM-wipe-marker-5d1c8e0b7a2f4963b1e7";
    const uint32_t length = static_cast<uint32_t>(std::strlen(password));
    struct Case {
        const char* name;
        std::function<int32_t()> call;
    };
    // The cases share the key file and run in order: AddKPR creates KPR02, ChangeKPRXX renames it
    // to KPR03, and DeleteKPR then removes KPR03. Reordering them would break the later calls.
    const Case cases[] = {
        { "InitGLY", [&] { return tesker::InitGLY(key, "GLY01", "管理员", password, "88888888"); } },
        { "AddKPR", [&] { return tesker::AddKPR(key, "KPR02", "开票员", password, length, 1); } },
        { "LoginKPR", [&] { return tesker::LoginKPR(key, "KPR02", password, length); } },
        { "ResetKPRMM", [&] { return tesker::ResetKPRMM(key, "KPR02", password, length); } },
        { "ChangeKPRMM",
            [&] {
                return tesker::ChangeKPRMM(key, "GLY01", password, static_cast<uint8_t>(length), password,
                    static_cast<uint8_t>(length));
            } },
        { "ChangeKPRXX", [&] { return tesker::ChangeKPRXX(key, "KPR02", "KPR03", "2", "开票员二"); } },
        { "GetKPRXX",
            [&] {
                char list[4096];
                return tesker::GetKPRXX(key, list);
            } },
        { "ResetGLYMM", [&] { return tesker::ResetGLYMM(key, password, length, "88888888", 8); } },
        { "DeleteKPR", [&] { return tesker::DeleteKPR(key, "KPR03"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hits = 0;
        {
            // The scan covers only this call. Hits is read while the scan is still in scope and
            // checked after it ends.
            platform::testsupport::FreedSecretScan scan(password);
            EXPECT_EQ(c.call(), 0);
            hits = scan.Hits();
        }
        EXPECT_EQ(hits, 0);
    }
    // The password is on the key file, which shows the calls did handle it.
    EXPECT_NE(std::string_view(g_file, g_fileLength).find(password), std::string_view::npos)
        << "the passwords are on the key";
}
