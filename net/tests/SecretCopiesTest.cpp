// The transport's own copies of a POST body and of GET parameters are wiped before they go back to the heap.
#include "net/tests/ServiceFixture.h"

#include "crypto/Wipe.h"
#include "platform/testsupport/FreedSecretScan.h"

using net::tests::ServiceFixture;

namespace {

// Long enough to live on the heap in every text that holds it.
constexpr const char* kPassword = "transport-wipe-marker-8c41e2d9b06f4a75";

// The password as UTF-16LE bytes, the form a conversion through wide text would leave behind.
std::string WideForm(std::string_view text)
{
    std::string wide;
    for (char c : text)
        wide.append({ c, '\0' });
    return wide;
}

class SecretCopiesTest : public ServiceFixture { };

} // namespace

TEST_F(SecretCopiesTest, BodiesAndParametersLeaveNoCopyBehind)
{
    struct Case {
        const char* name;
        bool post;
        std::string lookedFor;
    };
    const Case cases[] = {
        { "a POST body", true, kPassword },
        { "GET parameters", false, kPassword },
        { "GET parameters in wide text", false, WideForm(kPassword) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string secret = std::string("nsrsbh=91350100MA8T2K4X1Q&password=") + kPassword;
        std::string reply;
        int hits = 0;
        {
            platform::testsupport::FreedSecretScan scan(c.lookedFor);
            const int result = c.post
                ? m_client.Post("127.0.0.1", m_service.Port(), m_config.paramURL, secret, reply, false)
                : m_client.Get("127.0.0.1", m_service.Port(), m_config.paramURL, secret, reply);
            EXPECT_EQ(result, 0);
            crypto::Wipe(secret);
            hits = scan.Hits();
        }
        EXPECT_EQ(hits, 0);
        EXPECT_NE(reply.find("resultCode"), std::string::npos) << "the request went through";
    }
}
