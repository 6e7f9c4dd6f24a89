// The print run: setup, document, one layout per page.
#include "VoucherPrinting.h"

namespace voucher {

PrintOutcome PrintVouchers(PrintDevice& device, const VoucherTable& table, const std::string& amountWords,
    const platform::LocalTime& printDate)
{
    // Checked before the printer dialog, so an empty table never opens it.
    if (table.count <= 0)
        return PrintOutcome::NOTHING;
    if (!device.ChoosePrinter())
        return PrintOutcome::CANCELLED;
    // A failure to open the device and a failure to start the document both report FAILED.
    if (!device.Open() || !device.StartDoc(kDocumentName))
        return PrintOutcome::FAILED;

    PrintPageInput input;
    input.table = &table;
    input.width = device.PageWidth();
    input.height = device.PageHeight();
    input.rowsPerPage = RowsPerPage(input.width, input.height);
    input.amountWords = amountWords;
    input.printDate = printDate;
    // The page count comes from the record count and the rows per page, which depend on the
    // device's page size.
    const int pages = PageCount(table.count, input.rowsPerPage);
    for (input.page = 0; input.page < pages; ++input.page) {
        // A page that cannot start aborts the whole document, including pages already drawn.
        if (!device.StartPage()) {
            device.AbortDoc();
            return PrintOutcome::FAILED;
        }
        device.DrawPage(LayoutVoucherPage(input));
        device.EndPage();
    }
    device.EndDoc();
    return PrintOutcome::PRINTED;
}

} // namespace voucher
