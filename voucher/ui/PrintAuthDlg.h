// The taxpayer login page of the voucher view: number, contact person, SMS code.
#pragma once

#include "voucher/ConfiguredVoucherService.h"
#include "voucher/TaxpayerLogin.h"

#include "framework/DialogBase.h"

class CBitComboBox;
class CWEEditCtrl;

class CPrintAuthDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 244;
    enum ControlId {
        ID_NUMBER = 1068,
        ID_CONFIRM = 1070,
        ID_CONTACTS = 1069,
        ID_CODE = 1032,
        ID_GET_CODE = 1071,
        ID_AUTHENTICATE = 1072
    };
    static constexpr const char* kNumberHint = "请先输入纳税人识别码并点击确认！";
    static constexpr const char* kCodeHint = "可直接输入上一次的验证码";

    explicit CPrintAuthDlg(QWidget* parent);

    // Both fields back to their hints, the contact list back to its placeholder.
    void Reset();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnConfirm();
    void OnGetCode();
    void OnAuthenticate();
    // The contact list as the login logic holds it; the placeholder is drawn grey.
    void ShowContacts();
    void Tell(const std::string& message);

    voucher::ConfiguredVoucherService m_service;
    voucher::TaxpayerLogin m_login { m_service };
    CWEEditCtrl* m_number;
    CBitComboBox* m_contacts;
    CWEEditCtrl* m_code;
};
