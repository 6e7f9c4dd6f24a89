// The guide's import of checked rows.
#include "guide/GuideImport.h"

#include <algorithm>

namespace guide {

std::vector<certs::CertSetRow> GuideRows(const std::vector<std::string>& folders)
{
    std::vector<certs::CertSetRow> rows;
    for (const std::string& folder : folders) {
        rows.push_back(certs::ReadCertSetRow(folder));
        // The flag is set after the push, so size() is the row's 1-based number: rows 1 to 301
        // start checked and row 302 onward unchecked.
        rows.back().checked = rows.size() <= kCheckedRows;
    }
    return rows;
}

int ImportCheckedSets(certs::CertFacade& facade, const std::vector<certs::CertSetRow>& rows)
{
    int imported = 0;
    // Rows past kCheckedRows are skipped even when checked.
    const std::size_t end = std::min(rows.size(), kCheckedRows);
    for (std::size_t i = 0; i < end; ++i) {
        // A nonzero result from importCertSet is simply not counted; the loop goes on.
        if (rows[i].checked
            && certs::importCertSet(facade, rows[i].path, rows[i].taxId, kGuideImportLimits) == 0)
            ++imported;
    }
    return imported;
}

} // namespace guide
