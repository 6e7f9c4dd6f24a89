// The upload list (view 11 of the file area).
#pragma once

#include "clouddisk/ui/YPTransferListDlg.h"

namespace clouddisk {
class UploadList;
}

class CYPFileUpListDlg : public CYPTransferListDlg {
public:
    static constexpr int kResourceId = 294;
    static constexpr int kListId = 1063;

    // `uploads` and `clock` must outlive the view.
    CYPFileUpListDlg(QWidget* parent, clouddisk::UploadList& uploads, const clouddisk::TransferClock& clock);

protected:
    std::vector<clouddisk::TransferRow> ReadRows(bool tick) override;
    void TogglePause(std::int64_t rowId) override;
    void Delete(std::int64_t rowId) override;

private:
    clouddisk::UploadList& m_uploads;
};
