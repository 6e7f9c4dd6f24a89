// PrintDevice: the printer as the voucher printing sees it; the page implements it with the print dialog.
#pragma once

#include "PrintLayout.h"

#include <string_view>

namespace voucher {

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Shows the print setup; false when the user cancels.
    virtual bool ChoosePrinter() = 0;
    // Sets the chosen printer to landscape and opens it; false on failure.
    virtual bool Open() = 0;
    virtual bool StartDoc(std::string_view name) = 0;
    // The physical page in device units.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual bool StartPage() = 0;
    virtual void DrawPage(const PageLayout& layout) = 0;
    virtual void EndPage() = 0;
    virtual void AbortDoc() = 0;
    virtual void EndDoc() = 0;
};

} // namespace voucher
