// The voucher requests that carry the taxpayer's password leave no copy of it on the heap.
#include "net/tests/ServiceFixture.h"

#include "platform/testsupport/FreedSecretScan.h"
#include "voucher/VoucherClient.h"

#include <functional>

namespace voucher {
namespace {

// Long enough to live on the heap in every text that holds it.
constexpr const char* kPassword = "voucher-wipe-marker-1e6b93f07ad2c854";

class VoucherSecretsTest : public net::tests::ServiceFixture { };

} // namespace

TEST_F(VoucherSecretsTest, ParametersWithThePasswordAreWiped)
{
    VoucherClient client(m_client);
    TaxpayerContacts contacts {};
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    const Case cases[] = {
        { "GetEPMessage", [&] { return client.GetEPMessage("91320100MA1XDEMO01", kPassword, &contacts); } },
        { "AuthIdentity",
            [&] { return client.AuthIdentity("91320100MA1XDEMO01", "13900000001", kPassword); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hits = 0;
        {
            platform::testsupport::FreedSecretScan scan(kPassword);
            c.call();
            hits = scan.Hits();
        }
        EXPECT_EQ(hits, 0);
    }
    EXPECT_EQ(Requests(m_config.userInfoURL).size(), 1u) << "the requests went out";
}

} // namespace voucher
