// CLoginPageDlg: what the six login pages share on screen: heading, page text, input frame and field, message
// label, main button, link, and the busy view with its animation.
#pragma once

#include "framework/DialogBase.h"

#include <QRect>

namespace clouddisk {
class LoginArea;
class LoginPage;
} // namespace clouddisk
class CMyStatic;
class CPictureEx;
class CStaticButton;
class CWEEditCtrl;

class CLoginPageDlg : public CDialogBase {
public:
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 310;

    struct Layout {
        int editId = 0; // 0: no field
        int fieldLimit = 0; // 0: no limit
        bool password = false;
        int mainId = 0;
        int linkId = 0; // 0: no link
        QRect link {};
        int labelId = 0;
        QRect label {};
    };

    // `area` must outlive the page, which shows its page `number`.
    CLoginPageDlg(QWidget* parent, clouddisk::LoginArea& area, int number, const Layout& layout);

    int Number() const { return m_number; }
    // Shows the logic page's state: texts, busy view, message, field changes, enabled input.
    void Refresh();

    CWEEditCtrl* Field() const { return m_field; }
    CStaticButton* MainButton() const { return m_main; }
    CStaticButton* LinkButton() const { return m_link; }
    CMyStatic* Label() const { return m_label; }
    CPictureEx* Animation() const { return m_busy; }

protected:
    clouddisk::LoginPage& Logic() const;
    // The text of the message label (the countdown on the sent page).
    virtual QString LabelText() const;
    void paintEvent(QPaintEvent* event) override;

private:
    clouddisk::LoginArea& m_area;
    int m_number;
    Layout m_layout;
    CWEEditCtrl* m_field = nullptr;
    CStaticButton* m_main = nullptr;
    CStaticButton* m_link = nullptr;
    CMyStatic* m_label = nullptr;
    CPictureEx* m_busy = nullptr;
    int m_fieldSerial = 0;
};
