// Logins and the COS state, retry counts, locking, PIN changes and reloads.
#include "sim/usbkey/tests/KeyFixture.h"

using PinsTest = KeyFixture;

namespace {

uint32_t StateOf(const ZfPrvApiTable* api, ZF_HANDLE key)
{
    uint32_t state = 99;
    EXPECT_EQ(api->Usb_GetCOSStatusValue(key, &state), 0u);
    return state;
}

} // namespace

TEST_F(PinsTest, LoginsLeadToTheirCosStates)
{
    InsertNewKey();
    struct Case {
        const char* what;
        uint32_t (*login)(const ZfPrvApiTable*, ZF_HANDLE);
        uint32_t state;
    };
    const Case cases[] = {
        { "user", [](const ZfPrvApiTable* a, ZF_HANDLE k) { return a->Usb_UserLogin(k, "604060", 6); }, 3 },
        { "security officer",
            [](const ZfPrvApiTable* a, ZF_HANDLE k) { return a->Usb_SO_UserLogin(k, "604060", 6); }, 3 },
        { "PIN 17",
            [](const ZfPrvApiTable* a, ZF_HANDLE k) { return a->Usb_VerifyPinByID(k, 17, "517263", 6); }, 4 },
        { "PIN 18",
            [](const ZfPrvApiTable* a, ZF_HANDLE k) { return a->Usb_VerifyPinByID(k, 18, "604060", 6); }, 5 },
        { "PIN 21",
            [](const ZfPrvApiTable* a, ZF_HANDLE k) { return a->Usb_VerifyPinByID(k, 21, "604060", 6); }, 5 },
        { "PIN 9 keeps the state",
            [](const ZfPrvApiTable* a, ZF_HANDLE k) { return a->Usb_VerifyPinByID(k, 9, "352935", 6); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZF_HANDLE key = Connect();
        EXPECT_EQ(StateOf(api, key), 0u);
        ASSERT_EQ(c.login(api, key), 0u);
        EXPECT_EQ(StateOf(api, key), c.state);
        ASSERT_EQ(api->Usb_UserExit(key), 0u);
        EXPECT_EQ(StateOf(api, key), 0u);
    }
    // The state belongs to the handle.
    ZF_HANDLE first = Connect();
    ZF_HANDLE second = Connect();
    ASSERT_EQ(api->Usb_UserLogin(first, "604060", 6), 0u);
    EXPECT_EQ(StateOf(api, second), 0u);
    EXPECT_EQ(api->Usb_GetCOSStatusValue(first, nullptr), uint32_t(ZF_ERR_PARAM));
}

TEST_F(PinsTest, WrongPinsUseRetriesUntilThePinLocks)
{
    InsertNewKey();
    ZF_HANDLE key = Connect();
    // A good login in between restores the retries.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(api->Usb_VerifyPinByID(key, 18, "000000", 6), uint32_t(ZF_ERR_PIN_WRONG));
    ASSERT_EQ(api->Usb_VerifyPinByID(key, 18, "604060", 6), 0u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(api->Usb_VerifyPinByID(key, 18, "000000", 6), uint32_t(ZF_ERR_PIN_WRONG));
    EXPECT_EQ(api->Usb_VerifyPinByID(key, 18, "000000", 6), uint32_t(ZF_ERR_PIN_LOCKED));
    EXPECT_EQ(api->Usb_VerifyPinByID(key, 18, "604060", 6), uint32_t(ZF_ERR_PIN_LOCKED));
    EXPECT_EQ(StateOf(api, key), 5u); // the earlier good login stays

    // Only the owner or the managing issuer reloads a PIN; the reload unlocks it.
    ZF_HANDLE issuer = Connect();
    ASSERT_EQ(api->Usb_VerifyPinByID(issuer, 19, "604060", 6), 0u);
    EXPECT_EQ(api->Usb_ReLoadPin(issuer, 18, "111111", 6), uint32_t(ZF_ERR_DENIED));
    ZF_HANDLE manager = Connect();
    ASSERT_EQ(api->Usb_VerifyPinByID(manager, 17, "517263", 6), 0u);
    ASSERT_EQ(api->Usb_ReLoadPin(manager, 18, "111111", 6), 0u);
    EXPECT_EQ(api->Usb_VerifyPinByID(key, 18, "111111", 6), 0u);
    // A reload creates a PIN that did not exist.
    EXPECT_EQ(api->Usb_VerifyPinByID(key, 40, "4040", 4), uint32_t(ZF_ERR_NO_PIN));
    ASSERT_EQ(api->Usb_ReLoadPin(manager, 40, "4040", 4), 0u);
    EXPECT_EQ(api->Usb_VerifyPinByID(key, 40, "4040", 4), 0u);
}

TEST_F(PinsTest, ChangesNeedTheOldPin)
{
    InsertNewKey();
    ZF_HANDLE key = Connect();
    EXPECT_EQ(api->Usb_ChangePin(key, "000000", 6, "13572468", 8), uint32_t(ZF_ERR_PIN_WRONG));
    EXPECT_EQ(api->Usb_UserLogin(key, "604060", 6), 0u);
    ASSERT_EQ(api->Usb_ChangePin(key, "604060", 6, "13572468", 8), 0u);
    EXPECT_EQ(api->Usb_UserLogin(key, "604060", 6), uint32_t(ZF_ERR_PIN_WRONG));
    EXPECT_EQ(api->Usb_UserLogin(key, "13572468", 8), 0u);
    // The security officer's PIN is a PIN of its own.
    EXPECT_EQ(api->Usb_SO_UserLogin(key, "604060", 6), 0u);

    EXPECT_EQ(api->Usb_ChangePinByID(key, 17, "517263", 6, "246810", 6), 0u);
    EXPECT_EQ(api->Usb_VerifyPinByID(key, 17, "246810", 6), 0u);
    EXPECT_EQ(api->Usb_ChangePinByID(key, 17, "517263", 6, "999999", 6), uint32_t(ZF_ERR_PIN_WRONG));
    EXPECT_EQ(api->Usb_VerifyPinByID(key, 17, "246810", 6), 0u);
}

TEST_F(PinsTest, PinArgumentsAreChecked)
{
    InsertNewKey();
    ZF_HANDLE key = Connect();
    const std::string tooLong(ZF_MAX_PIN + 1, '1');
    EXPECT_EQ(api->Usb_UserLogin(key, nullptr, 6), uint32_t(ZF_ERR_PARAM));
    EXPECT_EQ(api->Usb_UserLogin(key, "604060", 0), uint32_t(ZF_ERR_PARAM));
    EXPECT_EQ(api->Usb_UserLogin(key, tooLong.c_str(), ZF_MAX_PIN + 1), uint32_t(ZF_ERR_PARAM));
    EXPECT_EQ(api->Usb_VerifyPinByID(key, ZF_PIN_MAX_NUMBER + 1, "1", 1), uint32_t(ZF_ERR_RANGE));
    EXPECT_EQ(api->Usb_ChangePin(key, "604060", 6, nullptr, 6), uint32_t(ZF_ERR_PARAM));
    EXPECT_EQ(api->Usb_ReLoadPin(key, 18, "", 0), uint32_t(ZF_ERR_PARAM));
    // None of these used a retry: the right PIN still logs in after more than six refusals of arguments.
    EXPECT_EQ(api->Usb_UserLogin(key, "604060", 6), 0u);
}
