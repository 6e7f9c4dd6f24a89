// InstallerSignature: checks a downloaded installer against its detached signature and the publisher key.
#pragma once

#include <string>
#include <string_view>

namespace net {

enum class SignatureCheck {
    VALID,
    NO_FILE, // the installer cannot be read, or is larger than kLargestSignedFile
    NO_SIGNATURE, // the signature file cannot be read, is empty or too long
    BAD_KEY, // the public key is not a PEM public key of a supported kind
    MISMATCH, // the signature does not belong to this content and key
};

// Largest installer that is checked (it is read whole).
constexpr std::size_t kLargestSignedFile = 512u * 1024 * 1024;

// The signature file holds the raw signature bytes: Ed25519 (or Ed448) over the whole file, or for RSA
// and EC keys a PKCS#1 v1.5 / ECDSA signature over its SHA-256 digest. publicKeyPem is a
// SubjectPublicKeyInfo in PEM ("-----BEGIN PUBLIC KEY-----").
SignatureCheck VerifyInstallerSignature(
    const std::string& installerPath, const std::string& signaturePath, const std::string& publicKeyPem);
// The same over bytes already read (the content up to kLargestSignedFile).
SignatureCheck VerifySignature(
    std::string_view content, std::string_view signature, const std::string& publicKeyPem);

} // namespace net
