// The printed voucher: pagination and the positioned items of each page, in device units.
#pragma once

#include "VoucherTable.h"

#include "platform/Clock.h"

#include <string>
#include <vector>

namespace voucher {

struct PrintFont {
    std::string face;
    int decipoints = 0; // point size times ten
    bool bold = false;
};

struct PrintItem {
    enum Kind { TEXT, LINE, IMAGE };

    Kind kind = TEXT;
    int x = 0;
    int y = 0;
    // LINE: the end point; IMAGE: the size it is stretched to.
    int x2 = 0;
    int y2 = 0;
    std::string text; // TEXT, UTF-8; may hold tabs
    int width = 0; // TEXT: the room it may take; a longer text is cut short. 0: no limit
    PrintFont font; // TEXT
    int resource = 0; // IMAGE: bitmap resource number
};

struct PageLayout {
    std::vector<PrintItem> items;

    // One line per item, for review and for tests.
    std::string Dump() const;
};

// Rows of records on a page of width x height device units; at least 1.
int RowsPerPage(int width, int height);
// Pages for `records` records, rounded up.
int PageCount(int records, int rowsPerPage);

struct PrintPageInput {
    const VoucherTable* table = nullptr;
    int page = 0; // from 0
    int rowsPerPage = 1;
    int width = 0;
    int height = 0;
    std::string amountWords;
    platform::LocalTime printDate;
};

// The items of one page; every position is width * n / 1000 but the title's height, which uses height.
// Texts in a column or a half of the header may take the room up to the next column or the frame.
PageLayout LayoutVoucherPage(const PrintPageInput& input);

} // namespace voucher
