// The tile button: a rounded panel with a picture, a title and a description; a click message.
#pragma once

#include <QWidget>

class CAreaStaticButton : public QWidget {
public:
    CAreaStaticButton(QWidget* parent, int id);

    void SetContent(int image, const QString& title, const QString& description);
    bool IsOver() const { return m_over; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_id;
    int m_image = 0;
    QString m_title;
    QString m_description;
    bool m_over = false;
};
