// Batches of printed ticket numbers and the reports that carry them.
#include "PrintReport.h"

#include "FixedField.h"

namespace voucher {

std::vector<std::string> PrintReportBatches(const VoucherTable& table)
{
    constexpr int kBatch = 5;
    std::vector<std::string> batches;
    for (int i = 0; i < table.count; ++i) {
        // A new batch starts at every fifth record, so 7 records give "a,b,c,d,e" and "f,g".
        if (i % kBatch == 0)
            batches.emplace_back();
        else
            batches.back() += ',';
        batches.back() += FieldText(table.records[i].SPHM);
    }
    return batches;
}

bool SendPrintReport(VoucherService& service, std::string_view identity, const VoucherTable& table)
{
    for (const std::string& batch : PrintReportBatches(table))
        if (service.PrintResult(identity, "04", batch) <= 0)
            return false;
    return true;
}

} // namespace voucher
