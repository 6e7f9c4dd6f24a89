// Roles, the login counter, PINs and the invoice issuers through the exports.
#include "keylib/tests/TeskerFixture.h"

#include <cstring>

class RolesTest : public TeskerFixture { };

class IssuersTest : public TeskerFixture {
protected:
    void SetUp() override
    {
        TeskerFixture::SetUp();
        const uint8_t one = 1;
        ASSERT_EQ(t.USBKey_InitIfCaData(h, &one), 0);
        // Every issuer test runs after InitIfCaData with the value 1 and a login with the PIN
        // 604060.
        ASSERT_EQ(t.USBKey_UserLogin(h, "604060", 6), 0);
    }

    std::string Issuers()
    {
        // The zeroed buffer lets the string end at the first byte the export leaves untouched.
        char list[4096] = {};
        EXPECT_EQ(t.USBKey_GetKPRXX(h, list), 0);
        return list;
    }

    int32_t Add(const char* code, const char* password = "111111")
    {
        // The code is passed as both code and name, so the issuer list shows it under KPRMC and
        // KPRDM alike.
        return t.USBKey_AddKPR(h, code, code, password, static_cast<uint32_t>(std::strlen(password)), 1);
    }
};

TEST_F(RolesTest, MaxLoginTimesRetryCountAndLocking)
{
    ASSERT_EQ(t.USBKey_SetMaxLoginTimes(h, 5, 1), 0);
    // A limit of 5 with mode 1 puts 5 in the first, third and fourth bytes of the key's counter
    // and 1 in the second.
    EXPECT_EQ(Counter(), (std::vector<uint8_t> { 5, 1, 5, 5, 0, 0, 0, 0 }));
    int32_t count = 0;
    ASSERT_EQ(t.USBKey_GetRetryCount(h, &count), 0);
    EXPECT_EQ(count, 5);
    // While mode 1 is set, LockKey answers 4104 and another SetMaxLoginTimes 4103, and the counter
    // stays unchanged.
    EXPECT_EQ(t.USBKey_LockKey(h), 4104);
    EXPECT_EQ(t.USBKey_SetMaxLoginTimes(h, 5, 2), 4103);
    EXPECT_EQ(Counter(), (std::vector<uint8_t> { 5, 1, 5, 5, 0, 0, 0, 0 }));

    // With mode 0 GetRetryCount reports -1, and LockKey now succeeds, which turns IsLocked from 0
    // to 1.
    ASSERT_EQ(t.USBKey_SetMaxLoginTimes(h, 5, 0), 0);
    ASSERT_EQ(t.USBKey_GetRetryCount(h, &count), 0);
    EXPECT_EQ(count, -1);
    // 9 is neither answer, so an IsLocked that wrote nothing fails the check.
    uint8_t locked = 9;
    ASSERT_EQ(t.USBKey_IsLocked(h, &locked), 0);
    EXPECT_EQ(locked, 0);
    ASSERT_EQ(t.USBKey_LockKey(h), 0);
    ASSERT_EQ(t.USBKey_IsLocked(h, &locked), 0);
    EXPECT_EQ(locked, 1);

    struct NullCase {
        int32_t result;
        int32_t expected;
    };
    // Each call runs in order while the array is built, after the key was locked above; a null
    // handle or a null count gives 4098 for most, UserLogin with a null handle gives 4097, and
    // UnlockKPRPin with a real handle gives 4114.
    const NullCase nulls[] = {
        { t.USBKey_SetMaxLoginTimes(nullptr, 1, 1), 4098 },
        { t.USBKey_LockKey(nullptr), 4098 },
        { t.USBKey_GetRetryCount(nullptr, &count), 4098 },
        { t.USBKey_GetRetryCount(h, nullptr), 4098 },
        { t.USBKey_SetUnlockPin(nullptr, "604060", "1"), 4098 },
        { t.USBKey_UnlockKPRPin(nullptr, "1", 0), 4098 },
        { t.USBKey_UnlockKPRPin(h, "1", 0), 4114 },
        { t.USBKey_UserLogin(nullptr, "1", 1), 4097 },
    };
    for (const NullCase& c : nulls)
        EXPECT_EQ(c.result, c.expected);
}

TEST_F(RolesTest, LoginRoleFollowsTheKeyState)
{
    // 99 is neither role, so a call that wrote nothing is caught.
    uint32_t role = 99;
    ASSERT_EQ(t.USBKey_LoginRole(h, &role), 0);
    EXPECT_EQ(role, 0u);
    ASSERT_EQ(t.USBKey_UserLogin(h, "604060", 6), 0);
    ASSERT_EQ(t.USBKey_LoginRole(h, &role), 0);
    EXPECT_EQ(role, 1u);
    // After logging in with 604060 the role turns from 0 to 1 and the log names the role.
    EXPECT_NE(LogText().find("超级管理员"), std::string::npos);
    ASSERT_EQ(t.USBKey_UserExit(h), 0);
    ASSERT_EQ(t.USBKey_LoginRole(h, &role), 0);
    EXPECT_EQ(role, 0u);
    // After UserExit the role is 0 again, and a wrong PIN is refused.
    EXPECT_NE(t.USBKey_UserLogin(h, "000000", 6), 0);
}

TEST_F(RolesTest, UnlockPinWithAWrongPinLocksTheKey)
{
    ASSERT_EQ(t.USBKey_SetMaxLoginTimes(h, 4, 1), 0);
    // With a limit of 4, one wrong PIN to UnlockPin drops the first counter byte straight to 0
    // rather than by one; the right PIN brings it back to 4.
    EXPECT_EQ(t.USBKey_UnlockPin(h, "999999", 6), 36864);
    EXPECT_EQ(Counter()[0], 0);
    ASSERT_EQ(t.USBKey_UnlockPin(h, "604060", 6), 0);
    EXPECT_EQ(Counter()[0], 4);
}

TEST_F(RolesTest, LockTimesAndPinChanges)
{
    ASSERT_EQ(t.USBKey_SetLockTimes(h, 0x01020304, "604060", 6), 0);
    std::string stored;
    ReadFile(Connect(), "NVTR_PZF", stored);
    // 0x01020304 is stored low byte first, so NVTR_PZF holds the bytes 04 03 02 01.
    EXPECT_EQ(stored, std::string("\x04\x03\x02\x01", 4));
    EXPECT_NE(t.USBKey_SetLockTimes(h, 1, "000000", 6), 0);
    // After SetUnlockPin the old PIN no longer logs in and 1234567 does; ChangePin then puts
    // 604060 back, which logs in again.
    ASSERT_EQ(t.USBKey_SetUnlockPin(h, "604060", "1234567"), 0);
    EXPECT_NE(t.USBKey_UserLogin(h, "604060", 6), 0);
    ASSERT_EQ(t.USBKey_UserLogin(h, "1234567", 7), 0);
    ASSERT_EQ(t.USBKey_ChangePin(h, "1234567", 7, "604060", 6), 0);
    EXPECT_EQ(t.USBKey_UserLogin(h, "604060", 6), 0);
}

TEST_F(IssuersTest, PinNumbersAreChosenAndReused)
{
    ASSERT_EQ(Add("K1"), 0);
    ASSERT_EQ(Add("K2"), 0);
    std::string kprxx;
    ReadFile(Connect(), "KPRXX", kprxx);
    // The stored entries keep the password, 6 for both KPRMMCSC and KPRMMSYC, and PIN ids 18 and
    // 19 in the order the issuers were added.
    EXPECT_NE(kprxx.find(R"("KPRDM":"K1","KPRMM":"111111","KPRMMCSC":"6","KPRMMSYC":"6","KPRMMPINID":"18")"),
        std::string::npos)
        << kprxx;
    EXPECT_NE(kprxx.find(R"("KPRDM":"K2","KPRMM":"111111","KPRMMCSC":"6","KPRMMSYC":"6","KPRMMPINID":"19")"),
        std::string::npos);
    // Adding a code that exists gives 4097; deleting an issuer a second time gives -1.
    EXPECT_EQ(Add("K1"), 4097) << "the code exists";
    ASSERT_EQ(t.USBKey_DeleteKPR(h, "K1"), 0);
    EXPECT_EQ(t.USBKey_DeleteKPR(h, "K1"), -1);
    ASSERT_EQ(Add("K3"), 0);
    ReadFile(Connect(), "KPRXX", kprxx);
    // K3 takes PIN id 18, the one freed by deleting K1, rather than a new number.
    EXPECT_NE(kprxx.find(R"("KPRDM":"K3","KPRMM":"111111","KPRMMCSC":"6","KPRMMSYC":"6","KPRMMPINID":"18")"),
        std::string::npos);
    ASSERT_EQ(Add("K4"), 0);
    ASSERT_EQ(Add("K5"), 0);
    // K6 is refused with 4097, and the log gets the line about more than 5 users.
    EXPECT_EQ(Add("K6"), 4097);
    EXPECT_NE(LogText().find("------>USBKey_AddKPR error user more 5......\n"), std::string::npos);
}

TEST_F(IssuersTest, AdministratorSetUpOnceAndListWithoutPasswords)
{
    ASSERT_EQ(t.USBKey_InitGLY(h, "A0", "管理员", "222222", "604060"), 0);
    // InitGLY succeeds once: a second call returns 4097 and logs "only init 1", and an empty code
    // is refused with 4097 too.
    EXPECT_EQ(t.USBKey_InitGLY(h, "A0", "again", "333333", "604060"), 4097);
    EXPECT_NE(LogText().find("only init 1 \n"), std::string::npos);
    EXPECT_EQ(t.USBKey_InitGLY(h, "", "x", "1", "604060"), 4097);
    ASSERT_EQ(Add("K1", "abcdef"), 0);
    // The list shows name, code, KPRGLY and KPRYX but no password; the administrator has KPRGLY 1,
    // an added issuer 0.
    EXPECT_EQ(Issuers(),
        R"({"KPRXX":[{"KPRMC":"管理员","KPRDM":"A0","KPRGLY":"1","KPRYX":"1"},{"KPRMC":"K1","KPRDM":"K1","KPRGLY":"0","KPRYX":"1"}]})");
    // ResetKPRMM on the administrator's code and ChangeKPRMM to the one-character password "x" are
    // both refused with 4097.
    EXPECT_EQ(t.USBKey_ResetKPRMM(h, "A0", "1", 1), 4097);
    EXPECT_EQ(t.USBKey_ChangeKPRMM(h, "K1", "abcdef", 6, "x", 1), 4097);
    // ChangeKPRXX moves the issuer from code K1 to K9, sets KPRYX to 3 and gives it a new name.
    ASSERT_EQ(t.USBKey_ChangeKPRXX(h, "K1", "K9", "3", "新名"), 0);
    EXPECT_NE(Issuers().find(R"({"KPRMC":"新名","KPRDM":"K9","KPRGLY":"0","KPRYX":"3"})"), std::string::npos);
}

TEST_F(IssuersTest, IssuerLoginsMoveTheCounter)
{
    ASSERT_EQ(t.USBKey_InitGLY(h, "A0", "Admin", "222222", "604060"), 0);
    ASSERT_EQ(Add("K1", "abcdef"), 0);
    ASSERT_EQ(t.USBKey_SetMaxLoginTimes(h, 6, 1), 0);
    // With a limit of 6, a wrong password lowers the first counter byte from 6 to 5 and a right
    // one restores it, while the fourth byte stays 5.
    EXPECT_EQ(t.USBKey_LoginKPR(h, "K1", "wrong!", 6), 36864);
    EXPECT_EQ(Counter(), (std::vector<uint8_t> { 5, 1, 6, 5, 0, 0, 0, 0 }));
    EXPECT_EQ(t.USBKey_LoginKPR(h, "K1", "abcdef", 6), 0);
    EXPECT_EQ(Counter(), (std::vector<uint8_t> { 6, 1, 6, 5, 0, 0, 0, 0 }));
    // An unknown issuer code gives -1.
    EXPECT_EQ(t.USBKey_LoginKPR(h, "nobody", "abcdef", 6), -1);

    // A wrong old administrator password returns 36864 and lowers the first and fourth bytes, yet
    // the KPRXX document already holds the new password 444444.
    ASSERT_EQ(t.USBKey_ChangeKPRMM(h, "A0", "000000", 6, "444444", 6), 36864);
    EXPECT_EQ(Counter(), (std::vector<uint8_t> { 5, 1, 6, 4, 0, 0, 0, 0 }));
    EXPECT_NE(Issuers().find("A0"), std::string::npos);
    std::string kprxx;
    ReadFile(Connect(), "KPRXX", kprxx);
    EXPECT_NE(kprxx.find(R"("KPRMM":"444444")"), std::string::npos) << "the document keeps the new password";

    ASSERT_EQ(t.USBKey_UserLogin(h, "604060", 6), 0);
    ASSERT_EQ(t.USBKey_ResetKPRMM(h, "K1", "newpw1", 6), 0);
    EXPECT_EQ(t.USBKey_LoginKPR(h, "K1", "newpw1", 6), 0);
    // After the PIN login, ResetKPRMM lets K1 log in with its new password, while ResetGLYMM with
    // the 3-character "bad" returns 36864 and leaves the first counter byte at 5.
    EXPECT_EQ(t.USBKey_ResetGLYMM(h, "555555", 6, "bad", 3), 36864);
    EXPECT_EQ(Counter()[0], 5);
}
