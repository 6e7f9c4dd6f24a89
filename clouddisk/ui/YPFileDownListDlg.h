// The download list (view 12 of the file area).
#pragma once

#include "clouddisk/DownloadList.h"
#include "clouddisk/ui/YPTransferListOf.h"

class CYPFileDownListDlg : public CYPTransferListOf<clouddisk::DownloadList> {
public:
    static constexpr int kResourceId = 308;
    static constexpr int kListId = 1114;

    // `downloads` and `clock` must outlive the view.
    CYPFileDownListDlg(
        QWidget* parent, clouddisk::DownloadList& downloads, const clouddisk::TransferClock& clock)
        : CYPTransferListOf(parent, kListId, downloads, clock)
    {
    }
};
