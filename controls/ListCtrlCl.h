// The report list drawn by the program: own header and scroll bar, check columns, cell flags,
// cells drawn by the parent through WM_LIST_DRAW_CELL, clicks reported through WM_LIST_CELL_CLICK.
#pragma once

#include "framework/Colour.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class CHeaderCtrlCl;
class CSkinVerticleScrollbar;

class CListCtrlCl : public QWidget {
public:
    // Cell flags exist for the first 300 rows and 5 columns; the columns themselves are not limited.
    static constexpr int kMaxFlagRows = 300;
    static constexpr int kFlagColumns = 5;

    CListCtrlCl(QWidget* parent, int id);

    int InsertColumn(const QString& caption, int width);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    // Appends a row (or inserts it before `row`) and returns its index.
    int InsertItem(int row, const QString& text);
    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    void SetItemData(int row, std::intptr_t data);
    std::intptr_t GetItemData(int row) const;
    void DeleteItem(int row);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }

    void SetRowHeight(int height);
    int RowHeight() const { return m_rowHeight; }
    void SetHeaderVisible(bool visible);

    // Cells of a check column show their flag as a picture and invert it when clicked; only the columns
    // that have cell flags can be check columns.
    void SetCheckColumn(int column, bool on, int uncheckedImage = 306, int checkedImage = 307);
    // Flags of the first 300 rows and 5 columns, kept by row number.
    void SetCellFlag(int row, int column, bool flag);
    bool GetCellFlag(int row, int column) const;
    // A picture drawn centred in the cell; the hand cursor shows over it.
    void SetCellPicture(int row, int column, int image);
    // The hand cursor shows over the whole cell (an action text).
    void SetCellLink(int row, int column, bool on);
    void SetParentDrawn(bool on);
    void SetTrackSelect(bool on) { m_trackSelect = on; }
    void SetColours(framework::ColorRef background, framework::ColorRef text, framework::ColorRef selection);
    // Cell texts: their font size in pixels (13 by default) and the room left of them (8 by default).
    void SetTextStyle(int fontPixels, int leftMargin);

    int GetSelectedRow() const { return m_selected; }
    void SetSelectedRow(int row);
    int HoveredRow() const { return m_hovered; }
    void EnsureVisible(int row);
    void RedrawRow(int row);

    // The row at `point` (list coordinates) or -1, and the column under it or -1.
    int HitTest(const QPoint& point, int* column) const;
    QRect CellRect(int row, int column) const;
    bool IsOverPicture(const QPoint& point) const;
    CHeaderCtrlCl* Header() const { return m_header; }
    CSkinVerticleScrollbar* ScrollBar() const { return m_scrollBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Row {
        std::vector<QString> texts;
        std::vector<int> pictures;
        std::vector<bool> links;
        std::intptr_t data = 0;
    };
    struct Column {
        QString caption;
        int width;
        bool check = false;
        int uncheckedImage = 0;
        int checkedImage = 0;
    };

    bool IsCell(int row, int column) const;
    int Top() const;
    int PictureFor(int row, int column) const;
    QRect PictureRect(int row, int column) const;
    void UpdateScrollRange();
    void DrawCell(QPainter& painter, int row, int column, const QRect& cell);

    int m_id;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    std::array<std::array<bool, kFlagColumns>, kMaxFlagRows> m_flags {};
    int m_rowHeight = 24;
    bool m_parentDrawn = false;
    bool m_trackSelect = false;
    bool m_headerVisible = true;
    int m_selected = -1;
    int m_hovered = -1;
    framework::ColorRef m_background = 0xFFFFFF;
    framework::ColorRef m_text = 0x434343;
    framework::ColorRef m_selection = framework::Rgb(0xE1, 0xF5, 0xF8);
    int m_fontPixels = 13;
    int m_leftMargin = 8;
    CHeaderCtrlCl* m_header;
    CSkinVerticleScrollbar* m_scrollBar;
};
