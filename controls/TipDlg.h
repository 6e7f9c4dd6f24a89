// The program's message box: a title band, one message, up to two buttons, results IDOK, IDCANCEL or 0.
#pragma once

#include "controls/TipAnswerer.h"
#include "framework/DialogBase.h"
#include "framework/types/TipContent.h"

class CStaticButton;

class CTipDlg : public CDialogBase {
public:
    enum Buttons { BUTTON_NONE = 0, BUTTON_FIRST = 1, BUTTON_SECOND = 2, BUTTON_BOTH = 3 };
    enum ControlId { ID_CLOSE = 1006, ID_FIRST = 1053, ID_SECOND = 1054 };
    static constexpr int kWidth = 420;
    static constexpr int kHeightWithButtons = 196;
    static constexpr int kHeightWithoutButtons = 145;
    static constexpr const char* kWindowTitle = "NorvaleVelmoraCA证书助手";

    explicit CTipDlg(QWidget* owner = nullptr);

    void SetContent(const TipContent& content);
    const TipContent& Content() const { return m_content; }

    // Asks from any thread: runs the box modally on the UI thread and returns its result; a worker
    // waits for the answer. An installed answerer answers instead of the user.
    static int Ask(QWidget* owner, const TipContent& content);
    // Installs `answerer` for every box (nullptr restores the user); the caller keeps ownership.
    static void SetAnswerer(ITipAnswerer* answerer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Layout();

    TipContent m_content;
    CStaticButton* m_close;
    CStaticButton* m_first;
    CStaticButton* m_second;
};
