// A scripted voucher service that records every request the logic makes.
#pragma once

#include "voucher/FixedField.h"
#include "voucher/VoucherService.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace voucher::test {

// Each override appends its name and arguments to calls, then takes the next scripted result. The
// fill callbacks run only when that result is 0, so a failing answer leaves the output record as
// it was.
class FakeVoucherService : public VoucherService {
public:
    // Scripted answers; an empty queue answers -1.
    std::deque<int> results;
    // Fills the contacts record of GetEPMessage.
    std::function<void(TaxpayerContacts&)> contacts;
    // Fills the table of GetTailMessage.
    std::function<void(VoucherTable&)> table;
    // One entry per request in call order: the method name first, then each argument as a string.
    std::vector<std::vector<std::string>> calls;

    int GetEPMessage(std::string_view nsrsbh, std::string_view password, TaxpayerContacts* record) override
    {
        calls.push_back({ "GetEPMessage", std::string(nsrsbh), std::string(password) });
        const int result = Next();
        // The record is written only on a 0 result with a filler set, so a null record passes when
        // the result is non-zero.
        if (result == 0 && contacts)
            contacts(*record);
        return result;
    }
    int GetMessageCode(std::string_view mobile) override
    {
        calls.push_back({ "GetMessageCode", std::string(mobile) });
        return Next();
    }
    int AuthIdentity(std::string_view identity, std::string_view mobile, std::string_view password) override
    {
        calls.push_back(
            { "AuthIdentity", std::string(identity), std::string(mobile), std::string(password) });
        return Next();
    }
    int GetTailMessage(const VoucherQuery* query, VoucherTable* out) override
    {
        // The query is read without a null check, and its four fields are recorded in the order
        // identity, startTime, endTime, printType.
        calls.push_back({ "GetTailMessage", std::string(FieldText(query->identity)),
            std::string(FieldText(query->startTime)), std::string(FieldText(query->endTime)),
            std::string(FieldText(query->printType)) });
        const int result = Next();
        if (result == 0 && table)
            table(*out);
        return result;
    }
    int PrintResult(std::string_view identity, std::string_view printType, std::string_view taxNo) override
    {
        calls.push_back({ "PrintResult", std::string(identity), std::string(printType), std::string(taxNo) });
        return Next();
    }

private:
    // Pops the front answer. Once the queue runs dry, every request answers -1, which the tests
    // use as a request with no answer.
    int Next()
    {
        if (results.empty())
            return -1;
        const int r = results.front();
        results.pop_front();
        return r;
    }
};

} // namespace voucher::test
