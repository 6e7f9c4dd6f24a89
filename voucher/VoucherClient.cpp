// The voucher requests: parameter texts, replies read as texts, and the voucher list decoding.
#include "VoucherClient.h"

#include "FixedField.h"
#include "VoucherListDecoder.h"
#include "VoucherSettings.h"

#include "config/ParamConfig.h"
#include "crypto/Wipe.h"
#include "net/JsonReply.h"
#include "net/ServiceRequest.h"

#include <ctime>
#include <random>
#include <string>

namespace voucher {
namespace {

// The exact length GetMessageCode accepts; any other length is refused without a request.
constexpr std::size_t kMobileLength = 11;

// A number from 0 to 32767 drawn after seeding with the current time in seconds.
int RandomParameter()
{
    // Seeded anew on each call from the time in seconds, so the value depends only on the second
    // in which it is drawn.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    return std::uniform_int_distribution<int>(0, 32767)(generator);
}

// A missing or unreadable member gives an empty text, so the matching field ends up empty.
std::string Text(const Json::Value& root, const char* name)
{
    return net::ReadTextMember(root, name).value_or(std::string());
}

// Wipes a text that held a password before it is released.
struct Wiped {
    // The destructor runs on every return path, so the parameter text holding the password is
    // wiped whether or not the request succeeded.
    std::string text;
    ~Wiped() { crypto::Wipe(text); }
};

// -1 for no answer or a reply that is not a JSON object with a readable "result"; else that number.
int ResultOf(const net::ServiceClient& client, const std::string& path, const std::string& params)
{
    // Any state other than PARSED, NO_ANSWER included, gives -1. A missing or non-numeric "result"
    // also gives -1 through value_or.
    const net::ServiceReply reply = net::GetReply(client, path, params);
    if (reply.state != net::ServiceReply::State::PARSED)
        return -1;
    return net::ReadCodeMember(reply.root, "result").value_or(-1);
}

} // namespace

VoucherClient::VoucherClient(const net::ServiceClient& client)
    : m_client(client)
{
}

int VoucherClient::GetEPMessage(
    std::string_view nsrsbh, std::string_view password, TaxpayerContacts* contacts)
{
    // Refused before any request, with the record left untouched.
    if (nsrsbh.empty() || password.empty() || contacts == nullptr)
        return -1;
    *contacts = TaxpayerContacts {};
    // Joined straight into Wiped so that the text carrying the password is cleared when params
    // leaves scope.
    const Wiped params { crypto::JoinedSecret({ "nsrsbh=", nsrsbh, "&password=", password }) };
    const net::ServiceReply reply = net::GetReply(m_client, m_client.Config().userInfoURL, params.text);
    // Only a missing answer returns -1. For any other reply the members are read from root, each
    // unreadable one becoming empty, so a bad reply shows up in the result field rather than in
    // the return value.
    if (reply.state == net::ServiceReply::State::NO_ANSWER)
        return -1;
    const Json::Value& root = reply.root;
    SetField(contacts->compName, Text(root, "compName"));
    SetField(contacts->mobile[TaxpayerContacts::LEGAL_PERSON], Text(root, "compCorpMobile"));
    SetField(contacts->mobile[TaxpayerContacts::TAX_FILER], Text(root, "taxStaffMobile"));
    SetField(contacts->mobile[TaxpayerContacts::FINANCE_MANAGER], Text(root, "taxManagerMobile"));
    SetField(contacts->result, Text(root, "result"));
    // 0 whenever an answer came; the outcome itself is in contacts->result.
    return 0;
}

int VoucherClient::GetMessageCode(std::string_view mobile)
{
    // Checks the length only, not the characters.
    if (mobile.size() != kMobileLength)
        return -1;
    return ResultOf(m_client, m_client.Config().msgCodeURL, "mobile=" + std::string(mobile));
}

int VoucherClient::AuthIdentity(std::string_view identity, std::string_view mobile, std::string_view password)
{
    if (identity.empty() || password.empty())
        return -1;
    // The random parameter follows the code, and the whole text is wiped on return.
    const Wiped params { crypto::JoinedSecret({ "identity=", identity, "&mobile=", mobile,
        "&password=", password, "&random=", std::to_string(RandomParameter()) }) };
    return ResultOf(m_client, m_client.Config().userAuthURL, params.text);
}

int VoucherClient::GetTailMessage(const VoucherQuery* query, VoucherTable* table)
{
    if (query == nullptr || table == nullptr)
        return -1;
    // Count cleared first so that every failure path leaves an empty table.
    table->count = 0;
    const std::string params = "identity=" + std::string(FieldText(query->identity)) + "&startTime="
        + std::string(FieldText(query->startTime)) + "&endTime=" + std::string(FieldText(query->endTime))
        + "&printType=" + std::string(FieldText(query->printType))
        + "&random=" + std::to_string(RandomParameter());
    const net::ServiceReply reply = net::GetReply(m_client, m_client.Config().contentURL, params);
    if (reply.state != net::ServiceReply::State::PARSED)
        return -1;
    // The encrypted list arrives as the text of "result"; a reply without it counts as a failure.
    const std::optional<std::string> result = net::ReadTextMember(reply.root, "result");
    if (!result)
        return -1;
    // The key text is fetched on each call and wiped after decoding; the return value is the
    // decoder's.
    Wiped key { ServiceKeyY() };
    return DecodeVoucherList(*result, key.text, *table);
}

int VoucherClient::PrintResult(std::string_view identity, std::string_view printType, std::string_view taxNo)
{
    // Refused when any text is empty; otherwise the result is the reply's "result" number or -1.
    if (identity.empty() || printType.empty() || taxNo.empty())
        return -1;
    return ResultOf(m_client, m_client.Config().resultURL,
        "identity=" + std::string(identity) + "&printType=" + std::string(printType)
            + "&taxNo=" + std::string(taxNo));
}

} // namespace voucher
