// The frame the certificate dialogs share: a popup with the title band, its title and the close cross.
#pragma once

#include "framework/DialogBase.h"

#include <QString>

class CStaticButton;

class CCertPopup : public CDialogBase {
public:
    static constexpr int kDefaultCloseId = 1006;

    CCertPopup(QWidget* parent, int width, int height, const QString& title, int closeId = kDefaultCloseId);

    const QString& Title() const { return m_title; }

protected:
    // A click of one of the dialog's skinned buttons other than the close cross.
    virtual void OnButton(int id) = 0;
    // The close cross, Esc and the system's close request; by default the run ends without OK.
    virtual void OnClose() { EndDialog(framework::IDCANCEL); }
    // Drawing of the dialog's own texts over the frame.
    virtual void PaintBody(QPainter&) { }

    void OnEscapeKey() override { OnClose(); }
    void OnCloseRequest() override { OnClose(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    int m_closeId;
};
