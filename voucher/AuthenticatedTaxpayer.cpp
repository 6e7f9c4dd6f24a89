// Two fixed fields shared by the login page and the voucher page; a mutex keeps readers whole.
#include "AuthenticatedTaxpayer.h"

#include "FixedField.h"

#include <mutex>

namespace voucher {
namespace {

struct Authenticated {
    std::mutex lock;
    char number[20 + 1] = {};
    char companyName[128 + 1] = {};
};

Authenticated& Shared()
{
    static Authenticated shared;
    return shared;
}

} // namespace

void SetAuthenticatedTaxpayer(std::string_view number, std::string_view companyName)
{
    Authenticated& shared = Shared();
    std::lock_guard guard(shared.lock);
    SetField(shared.number, number);
    SetField(shared.companyName, companyName);
}

std::string AuthenticatedTaxpayerNumber()
{
    Authenticated& shared = Shared();
    std::lock_guard guard(shared.lock);
    return std::string(FieldText(shared.number));
}

std::string AuthenticatedCompanyName()
{
    Authenticated& shared = Shared();
    std::lock_guard guard(shared.lock);
    return std::string(FieldText(shared.companyName));
}

} // namespace voucher
