// The link: a text that opens a web address or a file, with normal, visited and mouse-over colours.
#pragma once

#include "framework/Colour.h"

#include <QWidget>

#include <string>

// Paints its text in the colour CurrentColour picks from m_over, then m_visited. On a click it
// passes m_target to ShellOpen.
class CHyperLinker : public QWidget {
public:
    // The message shown in the tip dialog when ShellOpen reports failure.
    static constexpr const char* kOpenFailedText = "提供的超级链接或者指定的文件无法执行";

    CHyperLinker(QWidget* parent, int id, const QString& text = {});

    void SetText(const QString& text);
    const QString& Text() const { return m_text; }
    // Setting a target neither repaints the link nor clears its visited state.
    void SetTarget(const std::string& target) { m_target = target; }
    const std::string& Target() const { return m_target; }
    void SetColours(framework::ColorRef normal, framework::ColorRef visited, framework::ColorRef over);
    // Lets the owner set or clear the visited state. Every click also sets it.
    void SetVisited(bool visited);
    bool IsVisited() const { return m_visited; }
    bool IsOver() const { return m_over; }
    framework::ColorRef CurrentColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Follow();

    QString m_text;
    std::string m_target;
    framework::ColorRef m_normal = 0xCC6600;
    framework::ColorRef m_visitedColour = 0x800080;
    framework::ColorRef m_overColour = 0x0000FF;
    bool m_visited = false;
    bool m_over = false;
};
