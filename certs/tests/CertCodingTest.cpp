// Base64Decode's and encodeCertFile's buffers, sizes and log line (the decoding itself in crypto/tests).
#include "certs/CertCoding.h"
#include "TestCerts.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace certs {
namespace {

// Decodes into a buffer of capacity bytes. It copies at most capacity bytes back, because size may
// report more than the buffer holds.
std::string Decode(const std::string& text, std::size_t capacity, int& result)
{
    std::vector<unsigned char> out(capacity);
    std::size_t size = capacity;
    result = Base64Decode(text.data(), text.size(), out.data(), &size);
    return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(size, capacity)));
}

TEST(Base64DecodeTest, SameBytesWithAndWithoutLineBreaks)
{
    std::string bytes;
    // 300 bytes is a multiple of 3, so the 400 characters carry no padding; wrapping at 64 gives 7
    // CRLF-ended lines.
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    const std::string flat = test::Base64(bytes);
    std::string wrapped;
    for (std::size_t i = 0; i < flat.size(); i += 64)
        wrapped += flat.substr(i, 64) + "\r\n";
    int result = 0;
    EXPECT_EQ(Decode(wrapped, 400, result), bytes);
    // A result of 1 marks a complete decode.
    EXPECT_EQ(result, 1);
}

TEST(Base64DecodeTest, MissingArgumentsNoBufferAndOverflow)
{
    platform::testsupport::Sandbox sandbox;
    // Points ProgramDir at the sandbox so the overflow line goes to a corvane.log there; it is
    // reset at the end of the test.
    platform::OverrideProgramDir(sandbox.MakeDir("program"));
    std::size_t size = 10;
    // A null input, or a null size, gives 0.
    EXPECT_EQ(Base64Decode(nullptr, 4, nullptr, &size), 0);
    EXPECT_EQ(Base64Decode("SGVsbG8=", 8, nullptr, nullptr), 0);

    size = 0;
    // Eight characters with one '=' decode to 8/4*3 - 1 = 5 bytes, which is reported even though
    // nothing is written.
    EXPECT_EQ(Base64Decode("SGVsbG8=", 8, nullptr, &size), 0);
    EXPECT_EQ(size, 5u) << "without a buffer the size needed is counted";

    unsigned char small[3] = {};
    size = sizeof small;
    // Three of the five bytes fit. Base64Decode returns 0, sets size to the 5 needed and logs the
    // overflow.
    EXPECT_EQ(Base64Decode("SGVsbG8=", 8, small, &size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 3), "Hel") << "bytes that fit are written";
    const std::string log
        = platform::ReadWholeFile(platform::JoinPath(platform::ProgramDir(), "corvane.log")).value_or("");
    EXPECT_NE(log.find("Base64Decode overflow"), std::string::npos);
    platform::OverrideProgramDir("");
}

TEST(EncodeCertFileTest, LinesOf64AndFinalLineFeed)
{
    std::string bytes(100, '\x01');
    char out[256];
    // 100 bytes make 4*34 = 136 characters. In lines of 64, 64 and 8 that adds 3 line feeds, for
    // 139, and the terminating NUL at out[139] is not counted.
    const int length
        = encodeCertFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, sizeof out);
    const std::string flat = test::Base64(bytes);
    ASSERT_EQ(flat.size(), 136u);
    ASSERT_EQ(length, 139);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)),
        flat.substr(0, 64) + "\n" + flat.substr(64, 64) + "\n" + flat.substr(128) + "\n");
    EXPECT_EQ(out[length], '\0');

    int result = 0;
    // Reading the output back checks that '\n' breaks are skipped, as in the CRLF test above.
    EXPECT_EQ(Decode(std::string(out), 200, result), bytes) << "the decoder reads the encoder's text back";
}

TEST(EncodeCertFileTest, BufferBounds)
{
    const std::string bytes(2048, 'x');
    char out[4096];
    // 2048 bytes make 2732 characters plus 43 line feeds, 2775 in all, which fits in 4096 with the
    // NUL.
    EXPECT_GT(
        encodeCertFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, sizeof out),
        0)
        << "2048 bytes fit the 4096-byte buffer";
    char small[8];
    // 6 bytes need 8 characters, a line feed and a NUL, 10 in all, more than 8, so the result is
    // -1.
    EXPECT_EQ(
        encodeCertFile(reinterpret_cast<const unsigned char*>(bytes.data()), 6, small, sizeof small), -1);
    // 3 bytes need 4 characters and a line feed, 5, and the NUL as the sixth byte still fits.
    EXPECT_EQ(
        encodeCertFile(reinterpret_cast<const unsigned char*>(bytes.data()), 3, small, sizeof small), 5);
}

} // namespace
} // namespace certs
