// The certificate facade and the import of sets on disk, against the registered control stand-in.
#include "certs/CAControl.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/CertImport.h"
#include "certs/InstalledControl.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/com/ServerLibrary.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/cacontrol/tests/TestCertificates.h"

#include <gtest/gtest.h>

namespace certs {
namespace {

// Each test registers libCAControl.so, then moves the program folder into a sandbox. The
// certificate folders and the imported sets are therefore created there, and the facade reaches
// the installed control through InstalledControl.
class CertControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        com::RegistrationRequest request;
        // The library path is built before the override below, while ProgramDir still names the
        // real program folder that holds the library.
        request.path = platform::JoinPath(platform::ProgramDir(), "libCAControl.so");
        // Registration has to finish before CAControl::Create. Without it, IsInstalled fails and
        // every facade call sees no control.
        ASSERT_EQ(com::RunRegistration(request).stage, com::RegistrationStage::DONE);
        // From here on, ProgramDir and the folders made by MakeCertFolders point into the sandbox.
        platform::OverrideProgramDir(sandbox.MakeDir("program"));
        MakeCertFolders();
        client = CAControl::Create();
        ASSERT_TRUE(client.IsInstalled());
    }
    // An empty override restores the real program folder, so later tests do not resolve paths into
    // this test's sandbox.
    void TearDown() override { platform::OverrideProgramDir(""); }

    // A folder holding the four DER files of a set made for `holder`.
    std::string SetFolder(const cacontrol::testing::HolderProfile& holder)
    {
        // The set's four DER files are written under found/<taxId> with the standard file names,
        // so the import finds them by name.
        const auto set = cacontrol::testing::MakeCertificateSet(holder);
        const std::string folder = sandbox.MakeDir("found/" + holder.taxId);
        platform::ReplaceFileAtomically(platform::JoinPath(folder, kEncCert), set.encCertDer);
        platform::ReplaceFileAtomically(platform::JoinPath(folder, kEncPriKey), set.encKeyDer);
        platform::ReplaceFileAtomically(platform::JoinPath(folder, kSignCert), set.signCertDer);
        platform::ReplaceFileAtomically(platform::JoinPath(folder, kSignPriKey), set.signKeyDer);
        return folder;
    }

    // Declaration order matters here. port is built from client, and facade from port and list, so
    // each member must be declared after what it refers to.
    platform::testsupport::Sandbox sandbox;
    CAControl client;
    InstalledControl port { client };
    CertList list;
    CertFacade facade { &port, list };
};

TEST_F(CertControlTest, ImportListRekeyAndDelete)
{
    cacontrol::testing::HolderProfile holder;
    holder.taxId = "91350100INTEG001X";
    holder.commonName = "集成测试有限公司";
    const std::string folder = SetFolder(holder);

    // The stand-in's certificates are shorter than the reader's 512-byte minimum: the row's tax number is
    // given here.
    const CertSetRow row { folder, holder.taxId, "", true };
    // ImportCheckedRows returns 0 for the single checked row. The set is copied into OldCertDir
    // under the tax number, and the key file checked below shows the copy.
    ASSERT_EQ(ImportCheckedRows(facade, { row }), 0);
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(OldCertDir(), holder.taxId + "/EncPriKey.key")));

    // loadFileCerts rebuilds the list from the copied folders. With no key inserted, usbKeyCert
    // returns -1, so the file certificate stays the only entry.
    facade.loadFileCerts();
    EXPECT_EQ(facade.usbKeyCert(), -1) << "no key inserted";
    ASSERT_EQ(list.Count(), 1u);
    Cert cert;
    ASSERT_EQ(facade.getCertAt(0, cert), 0);
    EXPECT_EQ(cert.taxId, holder.taxId);
    EXPECT_EQ(cert.companyName, holder.commonName);
    EXPECT_EQ(cert.certType, Cert::FILE_CERT);
    // Once the tax number is listed, a second import of the same folder is refused with -3.
    EXPECT_EQ(importCertSet(facade, folder, holder.taxId), -3) << "already listed";

    std::string message;
    // A wrong current PIN gets a "##"-prefixed error text from the control, and changeCertPin
    // returns 1. 24682468 is the initial PIN that the import result tip announces.
    EXPECT_EQ(facade.changeCertPin(holder.taxId, "11111111", "22222222", message), 1);
    EXPECT_TRUE(message.starts_with("##")) << message;
    EXPECT_EQ(facade.changeCertPin(holder.taxId, "24682468", "22222222", message), 0);
    EXPECT_EQ(message, "密码修改成功");

    // The delete removes the entry from the list and its files from disk, so reloading from disk
    // finds nothing to list.
    EXPECT_EQ(facade.deleteCert(holder.taxId, message), 0);
    EXPECT_EQ(message, "删除证书成功");
    EXPECT_EQ(list.Count(), 0u);
    facade.loadFileCerts();
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(CertControlTest, ErrorRepliesOfTheControl)
{
    cacontrol::testing::HolderProfile holder;
    holder.taxId = "91350100INTEG002X";
    const std::string folder = SetFolder(holder);
    // A set whose key belongs to another holder does not import.
    cacontrol::testing::HolderProfile other;
    other.taxId = "91350100INTEG003X";
    const auto otherSet = cacontrol::testing::MakeCertificateSet(other);
    // Only the two key files are replaced with another holder's keys, so certificates and keys no
    // longer match and importCertSet returns -1.
    platform::ReplaceFileAtomically(platform::JoinPath(folder, kEncPriKey), otherSet.encKeyDer);
    platform::ReplaceFileAtomically(platform::JoinPath(folder, kSignPriKey), otherSet.signKeyDer);
    EXPECT_EQ(importCertSet(facade, folder, holder.taxId), -1);

    std::string message;
    // For an unknown tax number the control's "##" reply is passed through in message, and
    // deleteCert returns -1.
    EXPECT_EQ(facade.deleteCert("91350100NOTHERE", message), -1);
    EXPECT_TRUE(message.starts_with("##")) << message;
}

} // namespace
} // namespace certs
