// The voucher page: the payments of one tax period, printed as the electronic tax payment voucher.
#pragma once

#include "voucher/ConfiguredVoucherService.h"
#include "voucher/VoucherQueryThread.h"

#include "framework/DialogBase.h"

#include <string>

class CBitComboBox;
class CListCtrlCl;
class CMyCheckBox;
class CPictureEx;

class CPrintMsgDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 246;
    enum ControlId {
        ID_PRINT = 1003,
        ID_LIST = 1063,
        ID_PERIOD = 1073,
        ID_LOGOUT = 1074,
        ID_USE_CACHE = 1075,
        ID_COMPANY = 1076,
        ID_PERIOD_CAPTION = 1077,
        ID_CACHE_CAPTION = 1078,
        ID_NUMBER_TEXT = 1079,
        ID_AUTHORITY_TEXT = 1080,
        ID_NAME_TEXT = 1081,
        ID_ACCOUNT_TEXT = 1082,
        ID_AMOUNT_TEXT = 1083,
        ID_AUTHORITY_CAPTION = 1084,
        ID_NOTE = 1085,
        ID_QUERY = 1087,
        ID_BUSY = 1088
    };
    static constexpr const char* kReportTitle = "打印报税凭证";
    static constexpr int kBusyAnimation = 324;

    explicit CPrintMsgDlg(QWidget* parent);

    // Shows the company name and queries the selected period right after.
    void Prepare();
    // Stops a query under way at its next step (its request still ends by itself).
    void StopQuery();

    voucher::VoucherPage::DisplayState DisplayState() const { return m_state; }
    const std::string& StatusText() const { return m_status; }
    // True from the start of a query until its end has reached the page.
    bool IsQuerying() const { return m_querying; }

protected:
    void OnTimer(int id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Queries now, or as soon as the query or the printing under way has ended.
    void RequestQuery();
    void StartQuery();
    void OnProgress(voucher::VoucherPage::DisplayState state, const std::string& status);
    void OnQueryFinished(voucher::VoucherPage::DisplayState state);
    void FillPage();
    // Shows what belongs to the display state: the list and its texts in state 1, the busy picture in 0.
    void ShowState();
    void OnPrint();
    void OnLogout();

    voucher::ConfiguredVoucherService m_service;
    CBitComboBox* m_period;
    CMyCheckBox* m_useCache;
    CListCtrlCl* m_list;
    CPictureEx* m_busy;
    voucher::VoucherPage::DisplayState m_state = voucher::VoucherPage::QUERYING;
    std::string m_status;
    bool m_querying = false;
    bool m_printing = false;
    bool m_queryWanted = false;
    // Last, so that its worker ends before anything it reports to goes away.
    voucher::VoucherQueryThread m_query;
};
