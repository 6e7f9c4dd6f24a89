// File certificates: import, describe, password reset, delete, and every bad input on the way.
#include "ControlFixture.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "sim/cacontrol/PrivateKey.h"

#include <cstdio>
#include <filesystem>

namespace cacontrol::testing {
namespace {

// Splits on the "&&" separator into at most six fields. The loop stops cutting after five fields,
// so everything after the fifth separator stays in the sixth field, further "&&" included.
// Example: "a&&b&&c&&d&&e&&f&&g" gives a, b, c, d, e and "f&&g".
std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // `at` is assigned inside the loop condition, and `start` moves past the two-character
    // separator after each cut.
    for (std::size_t at; fields.size() < 5 && (at = text.find("&&", start)) != std::string::npos;
         start = at + 2)
        fields.push_back(text.substr(start, at - start));
    // The rest of the text after the last cut is always pushed. So a text without any separator
    // gives one field, and an empty text gives one empty field.
    fields.push_back(text.substr(start));
    return fields;
}

// Renders a certificate time as the service is expected to print it. ASN1_TIME_to_tm breaks the
// time down as UTC, timegm turns it into epoch seconds, the platform layer converts that to local
// time, and the result is printed as "YYYY-MM-DD hh:mm:ss".
std::string LocalText(const ASN1_TIME* time)
{
    struct tm utc { };
    ASN1_TIME_to_tm(time, &utc);
    // timegm reads the struct as UTC, unlike mktime, which would apply the local zone. This way
    // the only zone conversion is the one in ToLocal. The .value() call requires ToLocal to
    // produce a value.
    platform::LocalTime local = platform::ToLocal(static_cast<std::int64_t>(timegm(&utc))).value();
    // 32 bytes hold the 19 characters of the format plus the terminator for any four-digit year.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month, local.day,
        local.hour, local.minute, local.second);
    return text;
}

// Masks with 0777 to keep only the nine read/write/execute bits. So 0600 means the owner may read
// and write, and group and others get nothing.
unsigned ModeOf(const std::string& path)
{
    return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
}

class CertificateSet : public ControlFixture { };

// Takes one holder's file set through its whole life in order: import, key file checks,
// description, password reset and delete. Each step depends on what the step before left in the
// folder.
TEST_F(CertificateSet, ImportDescribeResetPasswordDelete)
{
    const std::string taxId = Holder().taxId;
    // This is an ASSERT because every later check reads the imported folder.
    ASSERT_EQ(ImportSet(Set(), taxId), "OK");

    const std::string folder = CertFolder(taxId);
    for (const char* name : { "SignCert.cer", "SignPriKey.key", "EncCert.cer", "EncPriKey.key" })
        EXPECT_TRUE(platform::FileExists(platform::JoinPath(folder, name))) << name;
    // Both private key files must end up readable and writable by the owner only.
    EXPECT_EQ(ModeOf(platform::JoinPath(folder, "SignPriKey.key")), 0600u);
    EXPECT_EQ(ModeOf(platform::JoinPath(folder, "EncPriKey.key")), 0600u);
    // Stored keys are encrypted PKCS#8 under the initial password.
    std::string storedKey = *platform::ReadWholeFile(platform::JoinPath(folder, "SignPriKey.key"));
    // A 40-byte slice of the plain DER signing key, starting at offset 30, must not appear in the
    // stored file. It would appear if the key had been written as plain DER.
    EXPECT_EQ(storedKey.find(Set().signKeyDer.substr(30, 40)), std::string::npos);
    PrivateKey opened;
    // Read tells a wrong password apart from success. The same `opened` object is reused for both
    // reads.
    EXPECT_EQ(PrivateKey::Read(storedKey, "wrong-pass", opened), KeyReadResult::WRONG_PASSWORD);
    EXPECT_EQ(PrivateKey::Read(storedKey, kInitialPassword, opened), KeyReadResult::OK);

    // The control PIN comes first, then the tax number. The expected layout is: a fixed code,
    // validity start, validity end (both in local time), tax number, common name, then issuer and
    // source.
    std::string description = service->GetAllCertInfoEX(kPin, taxId);
    std::vector<std::string> fields = SplitFields(description);
    // This is an ASSERT because fields[0] to fields[5] are indexed below.
    ASSERT_EQ(fields.size(), 6u) << description;
    auto cert = ReadCertificate(Set().signCertDer);
    EXPECT_EQ(fields[0], "5A01");
    EXPECT_EQ(fields[1], LocalText(X509_get0_notBefore(cert.get())));
    EXPECT_EQ(fields[2], LocalText(X509_get0_notAfter(cert.get())));
    int y, mo, d, h, mi, s;
    // Parsing all six numbers separately confirms the printed format, so a fault in LocalText
    // cannot hide a wrong format.
    EXPECT_EQ(std::sscanf(fields[1].c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
    EXPECT_EQ(fields[3], taxId);
    EXPECT_EQ(fields[4], Holder().commonName);
    // SplitFields leaves the last field uncut, so the issuer name and the "file" source marker
    // arrive joined by "&&".
    EXPECT_EQ(fields[5], "Velmora Test CA&&file");
    // GetCertInfoEX takes no control PIN, yet it must return exactly the same text.
    EXPECT_EQ(service->GetCertInfoEX(taxId), description);

    // The argument order is control PIN, tax number, old password, new password. Each failing call
    // breaks one argument: a wrong old password, a five-character new password, or a wrong control
    // PIN. The successful call that follows shows that none of the failures changed the stored
    // password.
    EXPECT_EQ(service->ResetPin(kPin, taxId, "13572468", "new-pass-1"), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(service->ResetPin(kPin, taxId, kInitialPassword, "short"), Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ(service->ResetPin("00000000", taxId, kInitialPassword, "new-pass-1"),
        Error(ErrorKey::CONTROL_PASSWORD));
    EXPECT_EQ(service->ResetPin(kPin, taxId, kInitialPassword, "new-pass-1"), "OK");
    EXPECT_EQ(service->CheckPin(kInitialPassword, taxId), Error(ErrorKey::WRONG_PASSWORD));
    EXPECT_EQ(service->CheckPin("new-pass-1", taxId), "OK");
    // The reset must re-encrypt both key files under the new password, not just record it
    // somewhere.
    for (const char* name : { "SignPriKey.key", "EncPriKey.key" })
        EXPECT_EQ(PrivateKey::Read(
                      *platform::ReadWholeFile(platform::JoinPath(folder, name)), "new-pass-1", opened),
            KeyReadResult::OK)
            << name;

    // The argument order is tax number first, then control PIN, the reverse of GetAllCertInfoEX.
    EXPECT_EQ(service->DeleteCertbyID(taxId, "1234"), Error(ErrorKey::CONTROL_PASSWORD));
    EXPECT_EQ(service->DeleteCertbyID(taxId, kPin), "OK");
    // A successful delete removes the whole folder. After that, both a lookup and a second delete
    // report GET_CERT_FAILED rather than "OK".
    EXPECT_FALSE(platform::DirExists(folder));
    EXPECT_EQ(service->GetAllCertInfoEX(kPin, taxId), Error(ErrorKey::GET_CERT_FAILED));
    EXPECT_EQ(service->DeleteCertbyID(taxId, kPin), Error(ErrorKey::GET_CERT_FAILED));
}

// Every variant imports over the same tax number without a delete in between, so an import must
// replace an existing set. CheckPin after each import confirms the stored keys end up under
// kInitialPassword whatever form they arrived in, including a key that was already encrypted.
TEST_F(CertificateSet, AcceptsPemCertificatesAndPlainOrEncryptedKeys)
{
    const TestCertificateSet& set = Set();
    struct Variant {
        const char* what;
        std::string signCert, signKey, encCert, encKey;
    };
    // All four texts are Base64-encoded again at the call. The PEM and bare Base64 variants
    // therefore arrive wrapped twice, and after the outer decode the service must recognise PEM
    // armour or a Base64 body. The last variant mixes formats: only its signing pair is bare
    // Base64.
    const Variant variants[] = {
        { "DER", set.signCertDer, set.signKeyDer, set.encCertDer, set.encKeyDer },
        { "PEM", CertificatePem(set.signCertDer), KeyPem(set.signKeyDer), CertificatePem(set.encCertDer),
            KeyPem(set.encKeyDer) },
        { "encrypted", set.signCertDer, EncryptKey(set.signKeyDer, kInitialPassword), set.encCertDer,
            EncryptKey(set.encKeyDer, kInitialPassword) },
        { "bare Base64 body", Base64(set.signCertDer), Base64(set.signKeyDer), set.encCertDer,
            set.encKeyDer },
    };
    for (const Variant& v : variants) {
        // The flag is 1 here; the "flag not 1" case below shows that 2 is refused.
        EXPECT_EQ(service->ImportCertbyID(Holder().taxId, 1, Base64(v.signCert), Base64(v.signKey),
                      Base64(v.encCert), Base64(v.encKey), kPin),
            "OK")
            << v.what;
        EXPECT_EQ(service->CheckPin(kInitialPassword, Holder().taxId), "OK") << v.what;
    }
    // ImportCert takes the tax number from the signing certificate; its order is Enc first.
    ASSERT_EQ(service->DeleteCertbyID(Holder().taxId, kPin), "OK");
    // ImportCert has no tax number argument and takes the encryption pair first.
    EXPECT_EQ(service->ImportCert(Base64(set.encCertDer), Base64(set.encKeyDer), Base64(set.signCertDer),
                  Base64(set.signKeyDer), kPin),
        "OK");
    // The folder name comes from the tax number read out of the signing certificate.
    EXPECT_TRUE(platform::DirExists(CertFolder(Holder().taxId)));
}

// Each case starts from four good texts and breaks one argument or text, so the expected error
// belongs to that single defect.
TEST_F(CertificateSet, RefusesBadImportsWithTheirCatalogueTexts)
{
    const TestCertificateSet& set = Set();
    // The order is signing certificate, signing key, encryption certificate, encryption key,
    // matching ImportCertbyID's parameters and the `replaced` index.
    const std::string good[4]
        = { Base64(set.signCertDer), Base64(set.signKeyDer), Base64(set.encCertDer), Base64(set.encKeyDer) };
    struct Case {
        const char* what;
        std::string taxId;
        std::int32_t flag;
        int replaced; // which of the four texts is replaced, -1 none
        std::string text;
        std::string pin;
        ErrorKey expected;
    };
    const std::string tax = Holder().taxId;
    // Notes on some cases. A well-formed but unrelated tax number gives GET_CERT_FAILED, while a
    // path-like one gives BAD_INPUT. "QUJDR" has five characters, leaving an incomplete Base64
    // group. The 600 KiB text uses only valid Base64 characters, so its refusal comes from its
    // size. Putting the encryption key in the signing key slot parses but does not match the
    // signing certificate.
    const Case cases[] = {
        { "wrong control pin", tax, 1, -1, "", "30583059", ErrorKey::CONTROL_PASSWORD },
        { "flag not 1", tax, 2, -1, "", kPin, ErrorKey::BAD_INPUT },
        { "empty tax number", "", 1, -1, "", kPin, ErrorKey::BAD_INPUT },
        { "tax number with a path", "../etc", 1, -1, "", kPin, ErrorKey::BAD_INPUT },
        { "other tax number", "91350100OTHER0002", 1, -1, "", kPin, ErrorKey::GET_CERT_FAILED },
        { "empty signing certificate", tax, 1, 0, "", kPin, ErrorKey::BAD_INPUT },
        { "non-Base64", tax, 1, 1, "!!not base64!!", kPin, ErrorKey::BASE64_FAILED },
        { "dangling Base64", tax, 1, 2, "QUJDR", kPin, ErrorKey::BASE64_FAILED },
        { "huge text", tax, 1, 3, std::string(600 * 1024, 'A'), kPin, ErrorKey::BASE64_FAILED },
        { "garbage signing certificate", tax, 1, 0, Base64(std::string(700, '\x30')), kPin,
            ErrorKey::SIGN_CERT_FORMAT },
        { "garbage encryption certificate", tax, 1, 2, Base64("MIIgarbage"), kPin,
            ErrorKey::ENC_CERT_FORMAT },
        { "garbage key", tax, 1, 1, Base64(std::string(100, '\x30')), kPin, ErrorKey::PARSE_FAILED },
        { "key under another password", tax, 1, 3, Base64(EncryptKey(set.encKeyDer, "11112222")), kPin,
            ErrorKey::WRONG_PASSWORD },
        { "keys swapped", tax, 1, 1, Base64(set.encKeyDer), kPin, ErrorKey::KEY_MISMATCH },
    };
    for (const Case& c : cases) {
        // A fresh copy of the good texts is made for every case, so one case's replacement cannot
        // carry over into the next.
        std::string texts[4] = { good[0], good[1], good[2], good[3] };
        if (c.replaced >= 0)
            texts[c.replaced] = c.text;
        EXPECT_EQ(service->ImportCertbyID(c.taxId, c.flag, texts[0], texts[1], texts[2], texts[3], c.pin),
            Error(c.expected))
            << c.what;
        // A refused import must leave no folder for the holder. This also guarantees that every
        // case starts without a set on disk.
        EXPECT_FALSE(platform::DirExists(CertFolder(tax))) << c.what;
    }
    // ImportCert needs the tax number in the signing certificate.
    HolderProfile noTax;
    noTax.withTaxExtension = false;
    TestCertificateSet anonymous = MakeCertificateSet(noTax);
    EXPECT_EQ(service->ImportCert(Base64(anonymous.encCertDer), Base64(anonymous.encKeyDer),
                  Base64(anonymous.signCertDer), Base64(anonymous.signKeyDer), kPin),
        Error(ErrorKey::PARSE_FAILED));
}

// Each round imports a fresh set, damages one file, and expects description and signing to report
// the same error. It then deletes the set so the next round starts empty.
TEST_F(CertificateSet, CorruptedFoldersAnswerWithoutCrashing)
{
    const std::string tax = Holder().taxId;
    const std::string folder = CertFolder(tax);
    struct Damage {
        const char* what;
        const char* file;
        std::optional<std::string> content; // nothing: the file is removed
        ErrorKey describe; // GetCertInfoEX
        ErrorKey sign; // SignData
    };
    // A removed file counts as no certificate. A garbage or empty certificate file gets the format
    // error of its slot, so an empty file is treated like garbage, not like a missing file.
    const Damage damages[] = {
        { "missing encryption key", "EncPriKey.key", std::nullopt, ErrorKey::NO_CERTIFICATE,
            ErrorKey::NO_CERTIFICATE },
        { "signing certificate garbage", "SignCert.cer", std::string(600, 'x'), ErrorKey::SIGN_CERT_FORMAT,
            ErrorKey::SIGN_CERT_FORMAT },
        { "encryption certificate empty", "EncCert.cer", std::string(), ErrorKey::ENC_CERT_FORMAT,
            ErrorKey::ENC_CERT_FORMAT },
    };
    for (const Damage& damage : damages) {
        ASSERT_EQ(ImportSet(Set(), tax), "OK");
        const std::string path = platform::JoinPath(folder, damage.file);
        if (damage.content)
            ASSERT_TRUE(platform::ReplaceFileAtomically(path, *damage.content));
        else
            std::filesystem::remove(path);
        EXPECT_EQ(service->GetCertInfoEX(tax), Error(damage.describe)) << damage.what;
        EXPECT_EQ(service->SignData(tax, 2, "data"), Error(damage.sign)) << damage.what;
        // A damaged folder can still be deleted and imported again.
        EXPECT_EQ(service->DeleteCertbyID(tax, kPin), "OK") << damage.what;
    }
    // A garbage signing key file is only noticed when the key is opened. Signing and CheckPin then
    // both report PARSE_FAILED rather than WRONG_PASSWORD.
    ASSERT_EQ(ImportSet(Set(), tax), "OK");
    ASSERT_TRUE(platform::ReplaceFileAtomically(platform::JoinPath(folder, "SignPriKey.key"), "garbage"));
    EXPECT_EQ(service->SignData(tax, 2, "data"), Error(ErrorKey::PARSE_FAILED));
    EXPECT_EQ(service->CheckPin(kInitialPassword, tax), Error(ErrorKey::PARSE_FAILED));
}

// Every lookup entry point must treat a tax number the same way. Empty or unknown gives
// GET_CERT_FAILED, while path-like or 200 characters long gives BAD_INPUT.
TEST_F(CertificateSet, UnknownOrMalformedTaxNumbersInEveryLookup)
{
    ASSERT_EQ(ImportSet(Set(), Holder().taxId), "OK");
    for (const std::string& tax :
        { std::string(), std::string("UNKNOWN123"), std::string("../.."), std::string(200, '9') }) {
        // For example, "../.." leads to BAD_INPUT and "UNKNOWN123" to GET_CERT_FAILED.
        ErrorKey expected
            = tax == "UNKNOWN123" || tax.empty() ? ErrorKey::GET_CERT_FAILED : ErrorKey::BAD_INPUT;
        EXPECT_EQ(service->GetAllCertInfoEX(kPin, tax), Error(expected)) << tax;
        EXPECT_EQ(service->GetCert(1, tax), Error(expected)) << tax;
        EXPECT_EQ(service->ExportPubKey(tax), Error(expected)) << tax;
        EXPECT_EQ(service->SignData(tax, 2, "x"), Error(expected)) << tax;
        EXPECT_EQ(service->CheckPin(kInitialPassword, tax), Error(expected)) << tax;
        EXPECT_EQ(service->ResetPin(kPin, tax, kInitialPassword, "abcdef12"), Error(expected)) << tax;
        EXPECT_EQ(service->DeleteCertbyID(tax, kPin), Error(expected)) << tax;
    }
    // With a valid tax number, an empty control PIN is a CONTROL_PASSWORD error, not BAD_INPUT.
    EXPECT_EQ(service->GetAllCertInfoEX("", Holder().taxId), Error(ErrorKey::CONTROL_PASSWORD));
}

} // namespace
} // namespace cacontrol::testing
