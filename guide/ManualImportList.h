// ManualImportList: the manual page's chosen folder, its import list and the two message lines of each step.
#pragma once

#include "certs/CertImport.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace certs {
class CertFacade;
}

namespace guide {

class ManualImportList {
public:
    static constexpr std::size_t kCapacity = 512;

    // What the page shows under its buttons.
    struct Lines {
        std::string first;
        std::string second;
        bool operator==(const Lines&) const = default;
    };

    // "选择证书文件" chose `file`: its folder becomes the choice when it is a certificate set.
    Lines Choose(const std::string& file);
    // "添加至导入列表": the chosen set joins the list, checked while it is among the first 301 rows.
    // Without a valid choice the lines ask for one again.
    Lines Add();
    // "确认导入": the lines to show when nothing can be imported; otherwise imports the checked rows
    // (failures not reported) and answers nothing, and the guide moves on.
    std::optional<Lines> Confirm(certs::CertFacade& facade);

    const std::vector<certs::CertSetRow>& Rows() const { return m_rows; }
    void SetChecked(std::size_t row, bool checked);

private:
    std::string m_folder; // the last chosen folder
    bool m_valid = false; // it is a certificate set
    std::vector<certs::CertSetRow> m_rows;
};

} // namespace guide
