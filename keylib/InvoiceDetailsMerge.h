// Merging invoice-detail documents: counts added, items appended, printed compactly.
#pragma once

#include <string>
#include <string_view>

namespace tesker {

// A document with a decimal "count" (text or number) and an "fpmx" array.
bool IsInvoiceDetails(std::string_view document);

// Appends the items of `added` to `stored` and sets "count" to the sum as decimal text. False when `added`
// lacks a decimal "count" or an "fpmx" array, or `stored` an "fpmx" array or has a "count" that is not
// decimal (a stored document without "count" counts 0; an empty `stored` takes `added` as it stands), and
// when the sum would pass the largest count a document may hold (10^15).
bool MergeInvoiceDetails(std::string_view stored, std::string_view added, std::string& merged);

} // namespace tesker
