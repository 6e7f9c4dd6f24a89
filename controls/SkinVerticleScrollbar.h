// The list's own vertical scroll bar: a flat track and a thumb that can be dragged or paged.
#pragma once

#include <QWidget>

#include <functional>

class CSkinVerticleScrollbar : public QWidget {
public:
    static constexpr int kWidth = 10;

    explicit CSkinVerticleScrollbar(QWidget* parent);

    // Content and view heights in pixels; the value is the content offset at the top of the view.
    void SetRange(int contentHeight, int viewHeight);
    void SetValue(int value);
    int Value() const { return m_value; }
    int Maximum() const;
    void SetOnScroll(std::function<void(int value)> onScroll) { m_onScroll = std::move(onScroll); }
    QRect ThumbRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_content = 0;
    int m_view = 0;
    int m_value = 0;
    bool m_dragging = false;
    int m_dragStartY = 0;
    int m_dragStartValue = 0;
    std::function<void(int)> m_onScroll;
};
