// The query with its three attempts and the filling of the voucher page.
#include "VoucherPage.h"

#include "AmountInWords.h"
#include "AuthenticatedTaxpayer.h"
#include "FixedField.h"
#include "TaxPeriod.h"
#include "VoucherFormat.h"

#include <cstdio>

namespace voucher {
namespace {

constexpr int kAttempts = 3;
// The wait before the first attempt when the cache is not used; m_wait receives it converted to
// milliseconds.
constexpr std::chrono::seconds kUncachedWait(3);

std::string AttemptText(int attempt)
{
    char text[96];
    std::snprintf(text, sizeof text, "正在进行第 %d 次查询，请稍等...", attempt);
    return text;
}

} // namespace

VoucherPage::VoucherPage(VoucherService& service, Clock clock, Wait wait, Repaint repaint, Stopped stopped)
    : m_service(service)
    , m_clock(std::move(clock))
    , m_wait(std::move(wait))
    , m_repaint(std::move(repaint))
    , m_stopped(std::move(stopped))
    , m_table(std::make_unique<VoucherTable>())
{
}

std::vector<std::string> VoucherPage::Periods() const
{
    const platform::LocalTime now = m_clock();
    return PeriodList(now.year, now.month);
}

void VoucherPage::SetStatus(DisplayState state, std::string status)
{
    m_state = state;
    m_status = std::move(status);
    // Repaint is optional, and the state and text change even without it.
    if (m_repaint)
        m_repaint();
}

bool VoucherPage::RunQuery(int periodIndex, bool useCache)
{
    const platform::LocalTime now = m_clock();
    // Built from the taxpayer that TaxpayerLogin::Confirm published and from the period
    // PeriodBefore gives for periodIndex.
    m_query
        = BuildVoucherQuery(AuthenticatedTaxpayerNumber(), PeriodBefore(now.year, now.month, periodIndex));
    *m_table = VoucherTable {};
    // The first attempt's text is shown before the wait, so the page shows progress during it.
    SetStatus(QUERYING, AttemptText(1));
    if (!useCache)
        m_wait(kUncachedWait);

    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // Asked before each attempt. A stop returns false and leaves the state at QUERYING.
        if (m_stopped && m_stopped())
            return false;
        // Any result other than -1 is success, even a decoded list with zero records.
        if (m_service.GetTailMessage(&m_query, m_table.get()) != -1) {
            SetStatus(LIST_SHOWN, {});
            Fill();
            return true;
        }
        // There is no pause between attempts, and after the third failure the state goes straight
        // to QUERY_FAILED.
        if (attempt < kAttempts)
            SetStatus(QUERYING, AttemptText(attempt + 1));
    }
    SetStatus(QUERY_FAILED, std::string(kFailureText));
    return false;
}

void VoucherPage::Fill()
{
    // Dates are rewritten in place, so Rows, HeaderTexts and printing all see the reformatted
    // forms.
    for (int i = 0; i < m_table->count; ++i)
        ReformatRecordDates(m_table->records[i]);
    if (m_table->count == 0)
        return;
    // m_amountWords is replaced only when the total converts; an empty table or a failed
    // conversion leaves it as it was.
    if (std::optional<std::string> words = AmountInWords(TotalPaid(*m_table)))
        m_amountWords = std::move(*words);
}

std::vector<std::array<std::string, VoucherPage::kColumns>> VoucherPage::Rows() const
{
    std::vector<std::array<std::string, kColumns>> rows;
    // The period column joins both dates, for example "24/03/01 - 24/03/31".
    for (int i = 0; i < m_table->count; ++i) {
        const VoucherRecord& r = m_table->records[i];
        rows.push_back({ std::string(FieldText(r.SPHM)), std::string(FieldText(r.ZSXMMC)),
            std::string(FieldText(r.ZSPMMC)),
            std::string(FieldText(r.SSSQ_Q)) + " - " + std::string(FieldText(r.SSSQ_Z)),
            std::string(FieldText(r.SJJE)), std::string(FieldText(r.JKSJ)), std::string(FieldText(r.BZ)) });
    }
    return rows;
}

std::array<std::string, 5> VoucherPage::HeaderTexts() const
{
    std::array<std::string, 5> texts
        = { "纳税人识别码：", "税务征收机关：", "纳税人全称：", "银行账号：", "大写(合计)金额：" };
    // An empty table gives the captions alone.
    if (m_table->count == 0)
        return texts;
    const VoucherRecord& first = m_table->records[0];
    texts[0] += FieldText(first.NSRSBH);
    texts[1] += FieldText(first.NSRSWJGMC);
    texts[2] += FieldText(first.NSRMC);
    texts[3] += FieldText(first.YHZH);
    texts[4] += m_amountWords;
    return texts;
}

} // namespace voucher
