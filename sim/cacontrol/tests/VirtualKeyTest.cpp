// The control with the virtual USB key: a key image provisioned with a certificate set, inserted into
// the slot, read through the token library libZfPrvApi.so.
#include "ControlFixture.h"

#include "crypto/Base64.h"
#include "platform/Paths.h"
#include "sim/cacontrol/ZfPrvApiKeyAccess.h"
#include "sim/usbkey/KeyMaker.h"
#include "sim/usbkey/SlotOperations.h"

namespace cacontrol::testing {
namespace {

// Runs the control service against a virtual USB key. The fixture builds a ControlService whose
// key access loads the token library from the program folder. The test makes a certificate set,
// writes it as four files, provisions a key image from them and inserts that image. With the key
// in, the service reports the holder's tax ID and description, rejects a wrong PIN, signs and
// verifies, and returns the encryption certificate; after the key is removed, the same queries
// fail.
class VirtualKey : public ControlFixture {
protected:
    VirtualKey()
    {
        service = std::make_unique<ControlService>(paths, ControlSettings {},
            std::make_unique<ZfPrvApiKeyAccess>(
                platform::JoinPath(platform::ProgramDir(), "libZfPrvApi.so")));
    }
};

TEST_F(VirtualKey, TheInsertedKeysCertificateIsDescribedAndSigns)
{
    EXPECT_EQ(service->CheckUsbKeyDriver(), "OK");
    EXPECT_EQ(service->QueryUsbKey(), "1");

    HolderProfile holder;
    holder.taxId = "91350100VKEY00001";
    holder.commonName = "漳州虚拟钥匙有限公司";
    TestCertificateSet set = MakeCertificateSet(holder);
    // The files mix encodings: the signing certificate as Base64, the encryption certificate as
    // raw DER, and both keys as PKCS#8 encrypted under kInitialPassword.
    sandbox.WriteFile("set/SignCert.cer", Base64(set.signCertDer));
    sandbox.WriteFile("set/SignPriKey.key", EncryptKey(set.signKeyDer, kInitialPassword));
    sandbox.WriteFile("set/EncCert.cer", set.encCertDer);
    sandbox.WriteFile("set/EncPriKey.key", EncryptKey(set.encKeyDer, kInitialPassword));
    const std::string image = sandbox.Path("key.img");
    ASSERT_EQ(usbkey::CreateKeyImage(image, {}), "");
    ASSERT_EQ(usbkey::ProvisionCertificates(image, sandbox.Path("set")), "");
    ASSERT_EQ(usbkey::InsertKey(image, false), "");

    // QueryUsbKey answers "1" with no key present and "0" once one is inserted.
    EXPECT_EQ(service->QueryUsbKey(), "0");
    EXPECT_EQ(service->GetCertSubject(), holder.taxId);
    std::string description = service->GetAllCertInfoEX(kPin, holder.taxId);
    EXPECT_NE(description.find("&&" + holder.taxId + "&&" + holder.commonName + "&&"), std::string::npos)
        << description;
    // The description is a list of fields joined by "&&": it holds the tax ID and common name next
    // to each other and ends with the source "usbkey".
    EXPECT_TRUE(description.ends_with("&&usbkey")) << description;

    EXPECT_EQ(service->UsbKeyLogin(holder.taxId, "000000"), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(service->UsbKeyLogin(holder.taxId, "604060"), "OK");
    std::string signature = service->SignData(holder.taxId, 2, "由钥匙签名");
    ASSERT_FALSE(signature.starts_with("##")) << signature;
    EXPECT_EQ(service->VerifySignData(holder.taxId, 2, "由钥匙签名", signature), "OK");
    // GetCert(2, ...) returns the encryption certificate as Base64, which must decode to exactly
    // the DER written into the key.
    EXPECT_EQ(crypto::Base64DecodeText(service->GetCert(2, holder.taxId)), set.encCertDer);

    ASSERT_EQ(usbkey::RemoveKey(""), "");
    EXPECT_EQ(service->QueryUsbKey(), "1");
    EXPECT_EQ(service->GetCertSubject(), Error(ErrorKey::NO_CERTIFICATE));
    EXPECT_EQ(service->GetAllCertInfoEX(kPin, holder.taxId), Error(ErrorKey::GET_CERT_FAILED));
}

} // namespace
} // namespace cacontrol::testing
