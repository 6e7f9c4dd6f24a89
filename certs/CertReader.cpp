// Certificate parsing and the file reads of the tax number and the holder's name.
#include "CertReader.h"

#include "CertFields.h"

#include "crypto/Base64.h"

#include <openssl/x509.h>

#include <cstdio>
#include <fstream>
#include <optional>

namespace certs {
namespace {

constexpr std::size_t kMinCertBytes = 512;
constexpr std::size_t kMaxFileBytes = 4096;

X509Ptr ParseDer(const unsigned char* der, std::size_t length)
{
    const unsigned char* p = der;
    return X509Ptr(d2i_X509(nullptr, &p, static_cast<long>(length)));
}

// At most kMaxFileBytes of the file, printing the reader's messages on failure.
std::optional<std::string> ReadCertFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::printf("open file %s error\n", path.c_str());
        return std::nullopt;
    }
    std::string bytes(kMaxFileBytes, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.empty()) {
        std::printf("read file error\n");
        return std::nullopt;
    }
    return bytes;
}

} // namespace

X509Ptr getX509(std::string_view bytes)
{
    if (bytes.size() < kMinCertBytes)
        return nullptr;
    if (static_cast<unsigned char>(bytes[0]) == 0x30)
        return ParseDer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());

    const std::size_t begin = bytes.find("MII");
    if (begin == std::string_view::npos)
        return nullptr;
    const std::size_t end = bytes.find('-', begin);
    const std::string_view body = bytes.substr(begin, end == std::string_view::npos ? end : end - begin);

    // Standard decoder: line breaks inside the body are allowed, anything else outside the alphabet fails.
    const std::optional<std::string> der = crypto::Base64DecodePem(body);
    if (!der)
        return nullptr;
    return ParseDer(reinterpret_cast<const unsigned char*>(der->data()), der->size());
}

int getCertTaxId(const std::string& path, std::string& taxId)
{
    const std::optional<std::string> bytes = ReadCertFile(path);
    return bytes ? ReadCertTaxId(*bytes, taxId) : -1;
}

int getCertCompanyName(const std::string& path, std::string& name, std::size_t& capacity)
{
    // The capacity is judged before the file is opened.
    if (capacity <= 32)
        return 2;
    const std::optional<std::string> bytes = ReadCertFile(path);
    return bytes ? ReadCertCompanyName(*bytes, name, capacity) : -1;
}

} // namespace certs
