// The upload list (view 11 of the file area).
#pragma once

#include "clouddisk/UploadList.h"
#include "clouddisk/ui/YPTransferListOf.h"

class CYPFileUpListDlg : public CYPTransferListOf<clouddisk::UploadList> {
public:
    static constexpr int kResourceId = 294;
    static constexpr int kListId = 1063;

    // `uploads` and `clock` must outlive the view.
    CYPFileUpListDlg(QWidget* parent, clouddisk::UploadList& uploads, const clouddisk::TransferClock& clock)
        : CYPTransferListOf(parent, kListId, uploads, clock)
    {
    }
};
