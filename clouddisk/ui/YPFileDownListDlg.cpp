// Download rows from the download list's snapshots; pause, resume and delete go to the engine.
#include "clouddisk/ui/YPFileDownListDlg.h"

#include "clouddisk/DownloadList.h"

CYPFileDownListDlg::CYPFileDownListDlg(
    QWidget* parent, clouddisk::DownloadList& downloads, const clouddisk::TransferClock& clock)
    : CYPTransferListDlg(parent, kListId, clock)
    , m_downloads(downloads)
{
    m_downloads.SetChangeCallback(RebuildRequest());
    Refresh();
}

std::vector<clouddisk::TransferRow> CYPFileDownListDlg::ReadRows(bool tick)
{
    return RowBuilder().Downloads(m_downloads.Snapshot(tick), tick);
}

void CYPFileDownListDlg::TogglePause(std::int64_t rowId)
{
    m_downloads.TogglePause(rowId);
}

void CYPFileDownListDlg::Delete(std::int64_t rowId)
{
    m_downloads.Delete(rowId);
}
