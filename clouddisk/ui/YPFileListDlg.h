// The file list view (view 10 of the file area): one row per file on the disk with a check box.
#pragma once

#include "clouddisk/YPFile.h"
#include "framework/DialogBase.h"

#include <functional>
#include <string>
#include <vector>

class CListCtrlCl;
class CMyCheckBox;
class CMyStatic;

class CYPFileListDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 293;
    enum ControlId { ID_LIST = 1063, ID_SELECT_ALL = 1109, ID_EMPTY_TEXT = 1126 };
    enum Column { COLUMN_EMPTY = 0, COLUMN_CHECK = 1, COLUMN_NAME = 2, COLUMN_SIZE = 3, COLUMN_TIME = 4 };
    static constexpr int kRowHeight = 32;
    static constexpr int kWidth = 776;
    static constexpr int kHeight = 331;
    static constexpr const char* kEmptyText = "您还没有上传文件哦~~";

    explicit CYPFileListDlg(QWidget* parent);

    // Deletes every row and adds one per entry, unchecked, with the number of its file id as row data.
    void FillRows(const std::vector<CYPFile>& files);
    // The file ids (row data written with "%d") of the checked rows, in row order.
    std::vector<std::string> CheckedFileIds() const;
    bool AnyChecked() const;
    CListCtrlCl* List() const { return m_list; }
    // Whether the header band is painted (only while the list has rows).
    bool ShowsHeader() const { return m_hasRows; }

    // Called after a row's check or the select-all box changed.
    void SetOnChecksChanged(std::function<void()> callback) { m_onChecks = std::move(callback); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CListCtrlCl* m_list;
    CMyCheckBox* m_selectAll;
    CMyStatic* m_emptyText;
    bool m_hasRows = false;
    std::function<void()> m_onChecks;
};
