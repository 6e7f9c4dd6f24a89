// The voucher view of the value-added services page: taxpayer login, then the voucher list.
#pragma once

#include "framework/DialogBase.h"

class CPrintAuthDlg;
class CPrintMsgDlg;

class CPrintDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 245;
    enum Page { PAGE_LOGIN = 0, PAGE_VOUCHERS = 1 };
    // The page area of the main window, which the view covers until its host lays it out.
    static constexpr int kWidth = 776;
    static constexpr int kHeight = 453;

    explicit CPrintDlg(QWidget* parent);
    ~CPrintDlg() override;

    // Page 0 resets the login page and shows it; page 1 prepares the voucher page and shows it.
    void ShowPage(int page);
    int CurrentPage() const { return m_page; }
    CPrintAuthDlg* AuthPage() const { return m_auth; }
    CPrintMsgDlg* MsgPage() const { return m_msg; }

    // The voucher view of the process, through which its pages switch; null while there is none.
    static CPrintDlg* Instance();

protected:
    // The two pages always cover the whole view.
    void resizeEvent(QResizeEvent* event) override;

private:
    CPrintAuthDlg* m_auth;
    CPrintMsgDlg* m_msg;
    int m_page = PAGE_LOGIN;
};
