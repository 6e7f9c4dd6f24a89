// A transfer view over one of the engine's lists: its snapshots become the rows, clicks go back to it.
#pragma once

#include "clouddisk/ui/YPTransferListDlg.h"

template <class Tasks> class CYPTransferListOf : public CYPTransferListDlg {
protected:
    // `tasks` and `clock` must outlive the view.
    CYPTransferListOf(QWidget* parent, int listId, Tasks& tasks, const clouddisk::TransferClock& clock)
        : CYPTransferListDlg(parent, listId, clock)
        , m_tasks(tasks)
    {
        m_tasks.SetChangeCallback(RebuildRequest());
        Refresh();
    }

    std::vector<clouddisk::TransferRow> ReadRows(bool tick) override
    {
        return RowBuilder().Rows(m_tasks.Snapshot(tick), tick);
    }
    void TogglePause(std::int64_t rowId) override { m_tasks.TogglePause(rowId); }
    void Delete(std::int64_t rowId) override { m_tasks.Delete(rowId); }

private:
    Tasks& m_tasks;
};
