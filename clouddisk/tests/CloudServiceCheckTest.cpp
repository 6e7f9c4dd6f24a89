// Which page the cloud disk opens on: the tariff text from the certificates and the tariff check.
#include "clouddisk/CloudServiceCheck.h"
#include "clouddisk/CloudLogin.h"

#include "LoginFakes.h"

#include <gtest/gtest.h>

using namespace clouddisk;

namespace {

// Tax numbers by index; an empty entry cannot be fetched.
TaxIdAt TaxIds(std::vector<std::string> ids)
{
    // The lambda owns the moved vector; it returns false for an index outside the vector or an
    // empty entry and leaves taxId unchanged, which is how a certificate whose tax number cannot
    // be read is modelled.
    return [ids = std::move(ids)](int index, std::string& taxId) {
        if (index < 0 || index >= static_cast<int>(ids.size()) || ids[index].empty())
            return false;
        taxId = ids[index];
        return true;
    };
}

} // namespace

TEST(CloudServiceCheckTest, TariffTextJoinsTheTaxNumbersThatCanBeFetched)
{
    const struct {
        std::vector<std::string> ids;
        std::string text;
    } cases[] = {
        { { "A" }, "A" },
        { { "A", "B" }, "A,B" },
        { { "A", "", "C" }, "A,C" },
        { { "A", "B", "" }, "A,B" }, // no closing comma when the last one fails
        { { "", "B" }, "B" },
        { { "", "" }, "" },
        { {}, "" },
    };
    // The vector size is passed as the certificate count. For example, {"A","","C"} gives "A,C":
    // the unreadable middle entry is skipped without leaving a double comma, and an all-empty or
    // empty list gives "".
    for (const auto& c : cases)
        EXPECT_EQ(TariffText(static_cast<int>(c.ids.size()), TaxIds(c.ids)), c.text);
}

TEST(CloudServiceCheckTest, NoCertificateOpensTheBuyPageWithoutARequest)
{
    FakeLoginService service;
    CloudLogin login;
    login.SetTariffText("old");
    // With zero certificates the check goes straight to the buy page.
    EXPECT_EQ(CheckCloudService(service, login, 0, TaxIds({})), CLOUD_PAGE_BUY);
    // No request reaches the service, and the earlier tariff text "old" is kept, so the text is
    // only replaced when there is at least one certificate to read.
    EXPECT_TRUE(service.calls.empty());
    EXPECT_EQ(login.TariffText(), "old");
}

TEST(CloudServiceCheckTest, TheTariffCheckDecidesBetweenLoginAndBuy)
{
    const struct {
        int answer;
        CloudPage page;
    } cases[] = {
        { 1, CLOUD_PAGE_LOGIN },
        { 0, CLOUD_PAGE_BUY },
        { -1, CLOUD_PAGE_BUY },
        { 3, CLOUD_PAGE_BUY },
    };
    // Each case gets a fresh fake service and login, so the call list starts empty and the tariff
    // text starts unset.
    for (const auto& c : cases) {
        FakeLoginService service;
        // Only an answer of 1 opens the login page; 0, -1 and any other value such as 3 all lead
        // to the buy page.
        service.answers["TariffCheck"] = c.answer;
        CloudLogin login;
        EXPECT_EQ(
            CheckCloudService(service, login, 2, TaxIds({ "91350100MA8T2K4X1Q", "91370100MA3C5E0001" })),
            c.page);
        // Whatever the answer, exactly one TariffCheck request is sent with the two tax numbers
        // joined by a comma, and that same joined text is stored on the login.
        ASSERT_EQ(service.calls.size(), 1u);
        EXPECT_EQ(
            service.calls[0], (LoginCall { "TariffCheck", { "91350100MA8T2K4X1Q,91370100MA3C5E0001" } }));
        EXPECT_EQ(login.TariffText(), "91350100MA8T2K4X1Q,91370100MA3C5E0001");
    }
}
