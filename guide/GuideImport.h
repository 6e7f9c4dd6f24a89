// Importing the checked certificate sets of the guide's lists.
#pragma once

#include "certs/CertImport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace certs {
class CertFacade;
}

namespace guide {

// Check states exist for the first 301 rows of a list; later rows are never imported.
inline constexpr std::size_t kCheckedRows = 301;
// Each file read up to 3000 bytes, each encoding in a 4096-byte buffer.
inline constexpr certs::SetImportLimits kGuideImportLimits { 3000, 4096 };

// One row per folder with what its EncCert.cer says (company name of capacity 256); the first 301 checked.
std::vector<certs::CertSetRow> GuideRows(const std::vector<std::string>& folders);

// Imports every checked row among the first 301 with the guide's limits, without a copy into oldcert;
// failures are not reported and do not stop the others. The number of sets imported.
int ImportCheckedSets(certs::CertFacade& facade, const std::vector<certs::CertSetRow>& rows);

} // namespace guide
