// Test fixture: certificate sets made with OpenSSL (P-256 keys, a small CA, a signing and an encryption
// certificate carrying the tax-number extension and a UTF8String commonName).
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace cacontrol::testing {

struct HolderProfile {
    std::string taxId = "91350100TEST0001X";
    std::string commonName = "福州测试科技有限公司";
    long notBeforeDays = -1; // relative to now
    long notAfterDays = 365;
    bool withTaxExtension = true;
};

struct TestCertificateSet {
    std::string signCertDer;
    std::string signKeyDer; // plain PKCS#8
    std::string encCertDer;
    std::string encKeyDer;
};

TestCertificateSet MakeCertificateSet(const HolderProfile& holder = {});

// Encrypted PKCS#8 DER of a plain PKCS#8 DER key.
std::string EncryptKey(const std::string& plainDer, const std::string& password);
// PEM text of a certificate or a plain PKCS#8 key.
std::string CertificatePem(const std::string& der);
std::string KeyPem(const std::string& plainDer);
std::string Base64(const std::string& bytes);

std::shared_ptr<EVP_PKEY> ReadPlainKey(const std::string& der);
std::shared_ptr<X509> ReadCertificate(const std::string& der);

} // namespace cacontrol::testing
