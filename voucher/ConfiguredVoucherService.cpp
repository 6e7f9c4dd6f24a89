// A fresh parameter record, service client and voucher client for every request.
#include "ConfiguredVoucherService.h"

#include "VoucherClient.h"

#include "config/ParamConfig.h"
#include "net/ServiceClient.h"

namespace voucher {
namespace {

// Loads the parameters, builds the service client from them and the voucher client on top of it,
// then runs the request; all three are locals, so nothing outlives the call and each request uses
// the configuration as read at that moment.
template <class Request> int WithClient(const Request& request)
{
    ParamConfig config;
    LoadParamConfig(config);
    const net::ServiceClient client(config);
    VoucherClient voucher(client);
    return request(voucher);
}

} // namespace

int ConfiguredVoucherService::GetEPMessage(
    std::string_view nsrsbh, std::string_view password, TaxpayerContacts* contacts)
{
    // The lambda captures the arguments by reference; it runs inside WithClient before this method
    // returns, so the views and the pointer stay valid.
    return WithClient(
        [&](VoucherClient& voucher) { return voucher.GetEPMessage(nsrsbh, password, contacts); });
}

int ConfiguredVoucherService::GetMessageCode(std::string_view mobile)
{
    return WithClient([&](VoucherClient& voucher) { return voucher.GetMessageCode(mobile); });
}

int ConfiguredVoucherService::AuthIdentity(
    std::string_view identity, std::string_view mobile, std::string_view password)
{
    return WithClient(
        [&](VoucherClient& voucher) { return voucher.AuthIdentity(identity, mobile, password); });
}

int ConfiguredVoucherService::GetTailMessage(const VoucherQuery* query, VoucherTable* table)
{
    // The result is whatever VoucherClient returns; query and table are passed through unchanged.
    return WithClient([&](VoucherClient& voucher) { return voucher.GetTailMessage(query, table); });
}

int ConfiguredVoucherService::PrintResult(
    std::string_view identity, std::string_view printType, std::string_view taxNo)
{
    return WithClient(
        [&](VoucherClient& voucher) { return voucher.PrintResult(identity, printType, taxNo); });
}

} // namespace voucher
