// The skinned list box: flat rows of a fixed height with the skin's selection colour.
#pragma once

#include <QListWidget>

class CBitListBox : public QListWidget {
public:
    CBitListBox(QWidget* parent, int id);

    void SetItemHeight(int pixels);
    int ItemHeight() const { return m_itemHeight; }

private:
    int m_itemHeight = 26;
};
