// Upload rows from the upload list's snapshots; pause, resume and delete go to the engine.
#include "clouddisk/ui/YPFileUpListDlg.h"

#include "clouddisk/UploadList.h"

CYPFileUpListDlg::CYPFileUpListDlg(
    QWidget* parent, clouddisk::UploadList& uploads, const clouddisk::TransferClock& clock)
    : CYPTransferListDlg(parent, kListId, clock)
    , m_uploads(uploads)
{
    m_uploads.SetChangeCallback(RebuildRequest());
    Refresh();
}

std::vector<clouddisk::TransferRow> CYPFileUpListDlg::ReadRows(bool tick)
{
    return RowBuilder().Uploads(m_uploads.Snapshot(tick), tick);
}

void CYPFileUpListDlg::TogglePause(std::int64_t rowId)
{
    m_uploads.TogglePause(rowId);
}

void CYPFileUpListDlg::Delete(std::int64_t rowId)
{
    m_uploads.Delete(rowId);
}
