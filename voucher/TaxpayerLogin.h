// TaxpayerLogin: what the taxpayer login page does with its fields, its contact list and the service.
#pragma once

#include "TaxpayerContacts.h"
#include "VoucherService.h"

#include <string>
#include <string_view>
#include <vector>

namespace voucher {

// The page shows every returned message in its tip popup titled kTitle; an empty message means success.
class TaxpayerLogin {
public:
    static constexpr std::string_view kTitle = "纳税人登录";
    static constexpr std::string_view kPlaceholder = "请选择登录人信息";

    explicit TaxpayerLogin(VoucherService& service);

    // Contact list back to its single placeholder entry, selected.
    void Reset();

    // Looks the taxpayer up. `numberField` is the field's text, `hintShown` whether it still shows its hint.
    // On success the list holds the three contacts and the number and company name are published.
    std::string Confirm(std::string_view numberField, bool hintShown);
    // Sends an SMS code to the contact at list position `selected`; always returns a message.
    std::string GetCode(int selected);
    // Checks the identity with the contact at `selected` and the typed code.
    std::string Authenticate(int selected, std::string_view codeField, bool hintShown);

    const std::vector<std::string>& Entries() const { return m_entries; }
    // True while the list holds only its placeholder (drawn grey).
    bool ShowsPlaceholder() const;
    const TaxpayerContacts& Contacts() const { return m_contacts; }
    const std::string& Number() const { return m_number; }

    // First 3 characters, "****" and the last 4 of a number longer than 10 characters; otherwise empty.
    static std::string MaskMobile(std::string_view mobile);
    // The message for a number that may not be sent, or empty when it may.
    static std::string CheckNumber(std::string_view number);
    // The message of a contacts lookup: request result -1, else the reply's result code; empty for found.
    static std::string ContactsMessage(int requestResult, int resultCode);
    // Moves the mobiles from reply order (legal person, tax filer, finance manager) to list order.
    static void ReorderContactSlots(TaxpayerContacts& contacts);

private:
    std::string SelectedMobile(int selected) const;

    VoucherService& m_service;
    std::string m_number;
    TaxpayerContacts m_contacts {};
    std::vector<std::string> m_entries;
};

} // namespace voucher
