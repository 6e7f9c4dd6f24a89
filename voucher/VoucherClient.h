// VoucherClient: the five voucher requests as GETs of the service client.
#pragma once

#include "VoucherService.h"

namespace net {
class ServiceClient;
}

namespace voucher {

// Host, port and paths come from the client's ParamConfig at each call; the client must outlive this.
class VoucherClient : public VoucherService {
public:
    explicit VoucherClient(const net::ServiceClient& client);

    int GetEPMessage(std::string_view nsrsbh, std::string_view password, TaxpayerContacts* contacts) override;
    int GetMessageCode(std::string_view mobile) override;
    int AuthIdentity(std::string_view identity, std::string_view mobile, std::string_view password) override;
    int GetTailMessage(const VoucherQuery* query, VoucherTable* table) override;
    int PrintResult(std::string_view identity, std::string_view printType, std::string_view taxNo) override;

private:
    const net::ServiceClient& m_client;
};

} // namespace voucher
