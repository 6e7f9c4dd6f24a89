// The download list (view 12 of the file area).
#pragma once

#include "clouddisk/ui/YPTransferListDlg.h"

namespace clouddisk {
class DownloadList;
}

class CYPFileDownListDlg : public CYPTransferListDlg {
public:
    static constexpr int kResourceId = 308;
    static constexpr int kListId = 1114;

    // `downloads` and `clock` must outlive the view.
    CYPFileDownListDlg(
        QWidget* parent, clouddisk::DownloadList& downloads, const clouddisk::TransferClock& clock);

protected:
    std::vector<clouddisk::TransferRow> ReadRows(bool tick) override;
    void TogglePause(std::int64_t rowId) override;
    void Delete(std::int64_t rowId) override;

private:
    clouddisk::DownloadList& m_downloads;
};
