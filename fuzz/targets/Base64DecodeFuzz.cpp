// The service reply decoder with its buffer conventions, and the other Base64 decoders over the same text;
// each decoder gives back what its encoder made of the input's bytes.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/ProgramFolderScope.h"

#include "certs/CertCoding.h"
#include "crypto/Base64.h"

#include <cstring>
#include <memory>

namespace fuzz {
namespace {

// Decodes into a heap buffer of exactly `capacity` bytes, so that a write past it is seen.
int DecodeInto(const std::string& text, std::size_t capacity, std::string& bytes, std::size_t& size)
{
    std::unique_ptr<unsigned char[]> buffer(capacity > 0 ? new unsigned char[capacity] : nullptr);
    size = capacity;
    const int result = certs::Base64Decode(text.data(), text.size(), buffer.get(), &size);
    bytes.clear();
    if (buffer)
        bytes.assign(reinterpret_cast<const char*>(buffer.get()), std::min(size, capacity));
    return result;
}

void CheckServiceDecoder(const std::string& text)
{
    std::size_t needed = 0;
    FUZZ_CHECK(certs::Base64Decode(text.data(), text.size(), nullptr, &needed) == 0);
    const std::string expected = crypto::Base64DecodeGroups(text);
    FUZZ_CHECK(needed == expected.size());

    if (needed == 0)
        return;
    std::string bytes;
    std::size_t size = 0;
    FUZZ_CHECK(DecodeInto(text, needed, bytes, size) == 1);
    FUZZ_CHECK(size == needed && bytes == expected);
    // One byte short: the count goes on, the bytes written are the ones that fitted.
    FUZZ_CHECK(DecodeInto(text, needed - 1, bytes, size) == 0);
    FUZZ_CHECK(size == needed && bytes == expected.substr(0, needed - 1));
}

void CheckRoundTrips(const std::string& bytes)
{
    const std::string line = crypto::Base64Encode(bytes);
    FUZZ_CHECK(crypto::Base64Decode(line) == bytes);
    FUZZ_CHECK(crypto::Base64DecodeText(line) == bytes);
    FUZZ_CHECK(crypto::Base64DecodeGroups(line) == bytes);
    const std::optional<std::string> lines = crypto::Base64EncodeLines(bytes);
    FUZZ_CHECK(lines.has_value());
    FUZZ_CHECK(crypto::Base64DecodePem(*lines) == bytes);
    FUZZ_CHECK(crypto::Base64DecodeText(*lines) == bytes);
}

} // namespace

int FuzzBase64Decode(const std::uint8_t* data, std::size_t size)
{
    // The decoder logs its overflow beside the program.
    const ProgramFolderScope folder;
    const std::string text = InputText(data, size);
    CheckServiceDecoder(text);
    // The decoders that refuse what they do not expect must not fail any other way.
    crypto::Base64Decode(text);
    crypto::Base64DecodeText(text);
    crypto::Base64DecodePem(text);
    const std::string filtered = crypto::Base64DecodeFiltered(text);
    FUZZ_CHECK(filtered.size() <= text.size());
    CheckRoundTrips(text);
    return 0;
}

} // namespace fuzz
