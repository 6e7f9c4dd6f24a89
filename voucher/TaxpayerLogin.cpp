// The three actions of the taxpayer login page and their messages.
#include "TaxpayerLogin.h"

#include "AuthenticatedTaxpayer.h"
#include "FixedField.h"
#include "VoucherSettings.h"

#include "crypto/Wipe.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace voucher {
namespace {

// Returned by Authenticate while the list shows only its placeholder, that is, before any Confirm
// has succeeded.
constexpr std::string_view kConfirmFirst = "请先输入纳税人识别码并点击确认！";
// Longest accepted taxpayer number: 20 characters pass CheckNumber, 21 get its second message.
constexpr std::size_t kMaxNumberLength = 20;

// List position i shows the contact of this reply slot, with this suffix.
struct ListContact {
    TaxpayerContacts::ReplySlot slot;
    std::string_view suffix;
};
// List position i shows the mobile in reply slot kListOrder[i].slot: position 0 is the tax filer,
// 1 the finance manager and 2 the legal person.
constexpr std::array<ListContact, TaxpayerContacts::kMobileSlots> kListOrder = { {
    { TaxpayerContacts::TAX_FILER, " 报税人号码" },
    { TaxpayerContacts::FINANCE_MANAGER, " 财务负责人号码" },
    { TaxpayerContacts::LEGAL_PERSON, " 企业法人" },
} };

// Only ASCII digits and letters pass, so a space, a hyphen or any byte of a multi-byte character
// makes CheckNumber reject the number.
bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

TaxpayerLogin::TaxpayerLogin(VoucherService& service)
    : m_service(service)
{
    Reset();
}

void TaxpayerLogin::Reset()
{
    // Exactly one placeholder entry, the state that ShowsPlaceholder tests for.
    m_entries.assign(1, std::string(kPlaceholder));
}

bool TaxpayerLogin::ShowsPlaceholder() const
{
    return m_entries.size() == 1 && m_entries.front() == kPlaceholder;
}

std::string TaxpayerLogin::MaskMobile(std::string_view mobile)
{
    // A number of 10 or fewer characters gives an empty text, so its list entry is the suffix
    // alone. An 11-character mobile keeps characters 0–2 and 7–10 around "****".
    if (mobile.size() <= 10)
        return {};
    return std::string(mobile.substr(0, 3)) + "****" + std::string(mobile.substr(mobile.size() - 4));
}

std::string TaxpayerLogin::CheckNumber(std::string_view number)
{
    if (number.empty())
        return "请输入纳税人识别码！";
    // Length and characters share one message, so "ABC-123" fails on the hyphen just as a
    // 21-character number fails on length.
    if (number.size() > kMaxNumberLength || !std::all_of(number.begin(), number.end(), IsAsciiAlnum))
        return "请输入正确的纳税人识别码。";
    return {};
}

std::string TaxpayerLogin::ContactsMessage(int requestResult, int resultCode)
{
    // A failed request takes precedence over any result code, because the record then holds no
    // usable reply.
    if (requestResult == -1)
        return "获取登录人信息失败，网络超时，请稍后重试！";
    switch (resultCode) {
    case 1:
        return {};
    case 0:
        return "获取登录人信息失败，请核对纳税人识别号输入是否正确后重试！";
    case 2:
        return "参数不能为空，请稍后重试！";
    default:
        return "服务器返回信息失败，请稍后重试！";
    }
}

void TaxpayerLogin::ReorderContactSlots(TaxpayerContacts& contacts)
{
    // The copy is needed because slots are read from the untouched reply while the same array is
    // overwritten; reading in place could copy over slot 0 before it is read.
    const TaxpayerContacts reply = contacts;
    for (std::size_t i = 0; i < kListOrder.size(); ++i)
        std::memcpy(contacts.mobile[i], reply.mobile[kListOrder[i].slot], sizeof contacts.mobile[i]);
}

std::string TaxpayerLogin::Confirm(std::string_view numberField, bool hintShown)
{
    // A field that still shows its hint counts as empty, so CheckNumber returns its empty-number
    // message.
    m_number = hintShown ? std::string() : std::string(numberField);
    if (std::string message = CheckNumber(m_number); !message.empty())
        return message;

    // Cleared before the request so that no contact from an earlier lookup survives a failed one.
    m_contacts = TaxpayerContacts {};
    std::string password = VoucherAccessPassword();
    const int requestResult = m_service.GetEPMessage(m_number, password, &m_contacts);
    // The password copy is wiped right after the request, whatever the request returned.
    crypto::Wipe(password);
    // The result code arrives as text in the record and is parsed to its leading integer.
    const int resultCode = static_cast<int>(platform::ParseLeadingInteger(FieldText(m_contacts.result)));
    if (std::string message = ContactsMessage(requestResult, resultCode); !message.empty()) {
        // On failure the list goes back to the placeholder, so GetCode and Authenticate refuse
        // until a later Confirm succeeds.
        Reset();
        return message;
    }

    m_entries.clear();
    // Entries are built while the mobiles are still in reply order, indexed through each slot.
    // After the reorder below, m_contacts.mobile[i] is the number behind entry i, which
    // SelectedMobile relies on.
    for (const ListContact& contact : kListOrder)
        m_entries.push_back(
            MaskMobile(FieldText(m_contacts.mobile[contact.slot])) + std::string(contact.suffix));
    ReorderContactSlots(m_contacts);
    // Published only after a successful lookup, with the number as validated.
    SetAuthenticatedTaxpayer(m_number, FieldText(m_contacts.compName));
    return {};
}

std::string TaxpayerLogin::SelectedMobile(int selected) const
{
    // Empty for the placeholder or for a position outside both the slots and the list; the service
    // is then given an empty mobile.
    if (ShowsPlaceholder() || selected < 0 || selected >= TaxpayerContacts::kMobileSlots
        || static_cast<std::size_t>(selected) >= m_entries.size())
        return {};
    return std::string(FieldText(m_contacts.mobile[selected]));
}

std::string TaxpayerLogin::GetCode(int selected)
{
    // Any result above 0 counts as sent. -1 (refused or no answer) and 0 both give the failure
    // message.
    if (m_service.GetMessageCode(SelectedMobile(selected)) > 0)
        return "验证码获取成功！";
    return "获取登录人信息失败，请核对纳税人识别号输入是否正确，然后重试！";
}

std::string TaxpayerLogin::Authenticate(int selected, std::string_view codeField, bool hintShown)
{
    if (ShowsPlaceholder())
        return std::string(kConfirmFirst);
    const std::string mobile = SelectedMobile(selected);
    // As in Confirm, a field that shows its hint counts as empty.
    const std::string_view code = hintShown ? std::string_view() : codeField;
    if (code.empty())
        return "请输入验证码！";
    // The number from the last Confirm serves as the identity, and only a result above 0
    // authenticates.
    if (m_service.AuthIdentity(m_number, mobile, code) > 0)
        return {};
    return "用户身份认证失败！";
}

} // namespace voucher
