// The view shared by the upload and the download list: parent-drawn rows of 48 pixels with name, sizes,
// status, speed, time left and bar, the pause/resume and delete buttons, and the 1000 ms redraw timer.
#pragma once

#include "clouddisk/TransferRow.h"
#include "clouddisk/TransferRows.h"
#include "framework/DialogBase.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CListCtrlCl;
class CMyStatic;
struct ListDrawCell;

namespace clouddisk {
class TransferClock;
}

// The rows come from the engine's snapshots on the UI thread; workers only ask for a rebuild, posted here.
class CYPTransferListDlg : public CDialogBase {
public:
    enum ControlId { ID_EMPTY_TEXT = 1126 };
    enum Column { COLUMN_NAME = 0, COLUMN_STATUS = 1, COLUMN_PAUSE = 2, COLUMN_DELETE = 3 };
    static constexpr int kRowHeight = 48;
    static constexpr int kRedrawTimer = 1;
    static constexpr int kRedrawMs = 1000;
    static constexpr int kWidth = 776;
    static constexpr int kHeight = 331;
    static constexpr const char* kEmptyText = "您当前没有传输任务~~";

    ~CYPTransferListDlg() override;

    // Reads the tasks again and redraws; `tick` also measures the speeds (the redraw timer). When the last
    // task has left since the previous rebuild, the emptied callback follows.
    void Rebuild(bool tick = false) { Update(tick, true); }
    // As Rebuild, for a view being shown: rows it held before do not count as just left.
    void Refresh() { Update(false, false); }
    const std::vector<clouddisk::TransferRow>& Rows() const { return m_rows; }
    CListCtrlCl* List() const { return m_list; }
    // Called when the last task leaves the list.
    void SetOnEmptied(std::function<void()> callback) { m_onEmptied = std::move(callback); }

protected:
    CYPTransferListDlg(QWidget* parent, int listId, const clouddisk::TransferClock& clock);

    // The change callback of the engine's list: posts one rebuild, however many changes come before it.
    std::function<void()> RebuildRequest();
    clouddisk::TransferRows& RowBuilder() { return m_builder; }

    virtual std::vector<clouddisk::TransferRow> ReadRows(bool tick) = 0;
    virtual void TogglePause(std::int64_t rowId) = 0;
    virtual void Delete(std::int64_t rowId) = 0;

    void OnTimer(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update(bool tick, bool notifyEmptied);
    void DrawCell(const ListDrawCell& cell);
    void OnCellClick(int column, int row);
    bool IsPointerIn(const QRect& cell) const;

    clouddisk::TransferRows m_builder;
    CListCtrlCl* m_list;
    CMyStatic* m_emptyText;
    std::vector<clouddisk::TransferRow> m_rows;
    std::function<void()> m_onEmptied;
    std::shared_ptr<std::atomic<bool>> m_rebuildPending = std::make_shared<std::atomic<bool>>(false);
};
