// The image check box: unchecked, checked and pressed pictures; WM_CHECKBOX_TOGGLED to its dialog.
#pragma once

#include <QWidget>

class CMyCheckBox : public QWidget {
public:
    CMyCheckBox(QWidget* parent, int id);

    void SetImages(int unchecked, int checked, int pressed);
    // Sets or reads the flag without a message.
    void SetCheck(bool checked);
    bool GetCheck() const { return m_checked; }
    bool IsPressed() const { return m_pressed; }
    int CurrentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_id;
    bool m_checked = false;
    bool m_pressed = false;
    int m_unchecked = 227;
    int m_checkedImage = 229;
    int m_pressedImage = 228;
};
