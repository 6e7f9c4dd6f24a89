// The key query through the registered control stand-in and the virtual key's slot.
#include "watcher/CAControlKeyQuery.h"
#include "platform/Paths.h"
#include "platform/com/ServerLibrary.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/usbkey/KeyMaker.h"
#include "sim/usbkey/SlotOperations.h"

#include <gtest/gtest.h>

// Inside a sandbox Create returns null until libCAControl.so is registered; then the answer is "1"
// with no key in the slot, "0" while a created image is inserted, and "1" again after removal.
TEST(CAControlKeyQueryTest, NoControlWithoutRegistrationThenZeroExactlyWhileAKeyIsIn)
{
    platform::testsupport::Sandbox sandbox;
    EXPECT_EQ(watcher::CAControlKeyQuery::Create(), nullptr);

    com::RegistrationRequest request;
    request.path = platform::JoinPath(platform::ProgramDir(), "libCAControl.so");
    ASSERT_EQ(com::RunRegistration(request).stage, com::RegistrationStage::DONE);
    std::unique_ptr<watcher::KeyQuery> query = watcher::CAControlKeyQuery::Create();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->QueryUsbKey(), "1");

    const std::string image = sandbox.Path("key.img");
    // These helpers return an empty string on success, which is what every assertion here checks.
    ASSERT_EQ(usbkey::CreateKeyImage(image, {}), "");
    ASSERT_EQ(usbkey::InsertKey(image, false), "");
    EXPECT_EQ(query->QueryUsbKey(), "0");
    ASSERT_EQ(usbkey::RemoveKey(""), "");
    EXPECT_EQ(query->QueryUsbKey(), "1");
}
