// The skinned drop-down list: a flat frame, a drawn arrow, a grey placeholder entry.
#pragma once

#include <QComboBox>

class CBitComboBox : public QComboBox {
public:
    CBitComboBox(QWidget* parent, int id);

    // The entry at `index` is a placeholder: shown in grey while it is the current one (-1: none).
    void SetPlaceholderIndex(int index)
    {
        m_placeholder = index;
        update();
    }
    bool ShowsPlaceholder() const { return m_placeholder >= 0 && currentIndex() == m_placeholder; }
    void SetItemHeight(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_placeholder = -1;
    bool m_over = false;
};
