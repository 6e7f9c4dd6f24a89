// The voucher page against the voucher service: the query on its worker with its attempts, the list, and
// printing to a PDF file with the report of the printed numbers.
#include "VoucherUiFixture.h"

#include "voucher/TaxPeriod.h"

#include "controls/BitComboBox.h"
#include "controls/ListCtrlCl.h"
#include "controls/MyStatic.h"
#include "controls/PictureEx.h"
#include "framework/QtText.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Process.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace voucher::ui::tests {
namespace {

// Path of the list query; Requests(kListPath) holds one entry per attempt the page made, which the
// tests compare with the injected faults.
constexpr const char* kListPath = "/corvane/printvoucher/getTailMessage.action";
// Path of the printed-numbers report; a fault set here makes only the report fail, so the PDF is
// still written.
constexpr const char* kReportPath = "/corvane/printvoucher/printResult.action";

// The first period PeriodList gives for today's year and month; the list test checks it is item 0
// of the period box and the period the first query asks for.
std::string CurrentPeriod()
{
    const platform::LocalTime now = platform::NowLocal();
    return PeriodList(now.year, now.month).front();
}

class PrintMsgDlgTest : public VoucherUiFixture {
protected:
    // Looked up by id on each call.
    CListCtrlCl* List() const { return Msg()->Item<CListCtrlCl>(CPrintMsgDlg::ID_LIST); }

    // Both conditions must hold, so a page whose request has finished but which still shows
    // QUERYING keeps the wait going; false after WaitUntil's twenty seconds, which the ASSERT_TRUE
    // callers turn into a failure.
    bool QueryEnded()
    {
        return WaitUntil(
            [&] { return !Msg()->IsQuerying() && Msg()->DisplayState() != VoucherPage::QUERYING; });
    }
    void LogInAndList()
    {
        LogIn();
        // Counts the tips the login left, so PageTips can skip them.
        m_loginTips = m_tips.Records().size();
        ASSERT_EQ(m_view->CurrentPage(), CPrintDlg::PAGE_VOUCHERS);
        ASSERT_TRUE(QueryEnded());
    }
    void ListFault(const std::string& mode, int times)
    {
        // Makes the next `times` list answers fail in the named mode; the tests use it for failed
        // attempts and for an empty period.
        ASSERT_EQ(m_service.AdminPost(
                      "/admin/voucher/listfault", { { "mode", mode }, { "times", std::to_string(times) } }),
            200);
    }
    // Adds payments of the current period, paid on 2015\07\15, with numbers P0001, P0002 ...; the period
    // already holds two demo payments.
    void AddPayments(int count)
    {
        // The numbers run P0001 to P00NN; with the two demo payments, a count of 5 gives 7 listed
        // rows.
        for (int i = 1; i <= count; ++i) {
            char number[16];
            // %04d pads with zeros to four digits, so i = 12 gives "P0012".
            std::snprintf(number, sizeof number, "P%04d", i);
            ASSERT_EQ(m_service.AdminPost("/admin/voucher/records",
                          { { "nsrsbh", kTaxpayer }, { "period", CurrentPeriod() }, { "SPHM", number },
                              { "JKSJ", "2015\\07\\15" } }),
                200);
        }
    }
    // Prints the listed payments into a PDF file chosen in the print dialog; its path.
    std::string PrintToPdf(const std::string& name)
    {
        const std::string pdf = m_sandbox.Path(name);
        // The answer is queued before the press, so the print dialog that the press opens takes
        // this path without user input.
        m_dialogs.PushAnswer({ pdf });
        Press(Msg(), CPrintMsgDlg::ID_PRINT);
        return pdf;
    }
    // The messages of the voucher page, after those of the login.
    std::vector<std::string> PageTips() const
    {
        const std::vector<std::string> all = Tips();
        // Drops the first m_loginTips entries; this relies on the login's tips being recorded
        // first.
        return { all.begin() + static_cast<std::ptrdiff_t>(m_loginTips), all.end() };
    }
    std::vector<std::string> ReportedNumbers()
    {
        std::vector<std::string> reported;
        // One entry per report the service received; its taxNo holds one batch of printed numbers
        // joined by commas.
        for (const Json::Value& report : m_service.AdminGetJson("/admin/voucher/reports")) {
            EXPECT_EQ(report["identity"].asString(), kTaxpayer);
            EXPECT_EQ(report["printType"].asString(), "04");
            reported.push_back(report["taxNo"].asString());
        }
        return reported;
    }
    static std::string PdfInfo(const std::string& pdf)
    {
        // When the tool is missing or exits non-zero, the expectation fails and an empty text is
        // returned.
        const std::optional<platform::ToolResult> info = platform::RunTool("pdfinfo", { pdf });
        EXPECT_TRUE(info && info->exitCode == 0) << "pdfinfo (poppler-utils) did not read " << pdf;
        return info ? info->output : std::string();
    }
    static int PdfPages(const std::string& pdf)
    {
        const std::string info = PdfInfo(pdf);
        const std::size_t at = info.find("Pages:");
        // atoi skips the blanks after "Pages:", so "Pages:          2" gives 2; -1 when the field
        // is absent, so it never matches an expected count.
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }
    static std::string PdfText(const std::string& pdf, int page)
    {
        // The same page for -f and -l extracts just that page, "-" sends the text to standard
        // output, and -layout keeps the columns side by side.
        const std::optional<platform::ToolResult> text = platform::RunTool(
            "pdftotext", { "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-" });
        EXPECT_TRUE(text && text->exitCode == 0) << "pdftotext (poppler-utils) did not read " << pdf;
        return text ? text->output : std::string();
    }

    std::size_t m_loginTips = 0;
};

TEST_F(PrintMsgDlgTest, ListsThePeriodWithItsTextsAndTheAmountInWords)
{
    LogInAndList();
    EXPECT_EQ(Msg()->DisplayState(), VoucherPage::LIST_SHOWN);
    EXPECT_TRUE(List()->isVisible());
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(List()->ColumnCount(), 7);
    const std::string period = CurrentPeriod();
    // The number is "320", the period and a four-digit index, so period "201507" gives
    // "3202015070001".
    EXPECT_EQ(framework::FromQt(List()->GetItemText(0, 0)), "320" + period + "0001");
    // The paid date is shown as year/month/day, so "201507" gives "2015/07/15".
    EXPECT_EQ(
        framework::FromQt(List()->GetItemText(0, 5)), period.substr(0, 4) + "/" + period.substr(4) + "/15");
    EXPECT_EQ(framework::FromQt(List()->GetItemText(1, 6)), "正常申报");
    // Eleven characters: two-digit year, month, day 01 and " - ", as in "15/07/01 - ".
    EXPECT_EQ(framework::FromQt(List()->GetItemText(0, 3)).substr(0, 11),
        period.substr(2, 2) + "/" + period.substr(4) + "/01 - ");
    EXPECT_EQ(Msg()->Item<CMyStatic>(CPrintMsgDlg::ID_NUMBER_TEXT)->Text(),
        QStringLiteral("纳税人识别码：91320100MA1XDEMO01"));
    EXPECT_EQ(Msg()->Item<CMyStatic>(CPrintMsgDlg::ID_ACCOUNT_TEXT)->Text(),
        QStringLiteral("银行账号：6222020100012345678"));
    EXPECT_TRUE(Msg()
                    ->Item<CMyStatic>(CPrintMsgDlg::ID_AMOUNT_TEXT)
                    ->Text()
                    .startsWith(QStringLiteral("大写(合计)金额：叁佰")));
    EXPECT_FALSE(Msg()->Item<CPictureEx>(CPrintMsgDlg::ID_BUSY)->isVisible());

    const Json::Value queries = Requests(kListPath);
    ASSERT_EQ(queries.size(), 1u);
    // The target carries the taxpayer, day 01 and day 30 of the period, printType 00 and a random
    // value that is not checked.
    EXPECT_NE(queries[0]["target"].asString().find("identity=91320100MA1XDEMO01&startTime=" + period
                  + "01&endTime=" + period + "30&printType=00&random="),
        std::string::npos);

    // Another period of the list queries again.
    auto* periods = Msg()->Item<CBitComboBox>(CPrintMsgDlg::ID_PERIOD);
    ASSERT_EQ(periods->count(), 12);
    EXPECT_EQ(framework::FromQt(periods->itemText(0)), period);
    // Changing the selection alone starts a new query; the second request must start at day 01 of
    // the newly chosen period.
    periods->setCurrentIndex(1);
    ASSERT_TRUE(QueryEnded());
    ASSERT_EQ(Requests(kListPath).size(), 2u);
    EXPECT_NE(Requests(kListPath)[1]["target"].asString().find(
                  "startTime=" + framework::FromQt(periods->itemText(1)) + "01"),
        std::string::npos);
}

TEST_F(PrintMsgDlgTest, TheQueryRunsOnAWorkerWhileThePageShowsItsBusyPicture)
{
    // Only the first list answer is delayed by 1500 ms, which keeps the page querying long enough
    // to watch it.
    m_service.SetFault(kListPath, { { "delay", "1500" }, { "times", "1" } });
    LogIn();
    ASSERT_TRUE(WaitUntil([&] { return Msg()->IsQuerying(); }));
    // The window's own events go on while the request waits for its answer.
    bool timerRan = false;
    // A 50 ms timer that fires while the request waits shows that the event loop is not blocked.
    QTimer::singleShot(50, [&] { timerRan = true; });
    ASSERT_TRUE(WaitUntil([&] { return timerRan; }));
    EXPECT_TRUE(Msg()->IsQuerying());
    EXPECT_EQ(Msg()->DisplayState(), VoucherPage::QUERYING);
    // Attempts are counted from 1.
    EXPECT_EQ(Msg()->StatusText(), "正在进行第 1 次查询，请稍等...");
    EXPECT_TRUE(Msg()->Item<CPictureEx>(CPrintMsgDlg::ID_BUSY)->isVisible());
    EXPECT_TRUE(Msg()->Item<CPictureEx>(CPrintMsgDlg::ID_BUSY)->IsPlaying());
    EXPECT_FALSE(List()->isVisible());

    // A query asked for meanwhile runs after this one.
    Press(Msg(), CPrintMsgDlg::ID_QUERY);
    // The query pressed during the running one is queued rather than dropped, so two requests are
    // logged when both end.
    ASSERT_TRUE(QueryEnded());
    EXPECT_EQ(Requests(kListPath).size(), 2u);
    EXPECT_EQ(List()->GetItemCount(), 2);
    EXPECT_FALSE(Msg()->Item<CPictureEx>(CPrintMsgDlg::ID_BUSY)->isVisible());
}

TEST_F(PrintMsgDlgTest, TwoFailedAttemptsThenTheThirdLists)
{
    // Two bad answers, then the third attempt lists; retries show no tip.
    ListFault("oddhex", 2);
    LogInAndList();
    EXPECT_EQ(Msg()->DisplayState(), VoucherPage::LIST_SHOWN);
    EXPECT_EQ(Requests(kListPath).size(), 3u);
    EXPECT_EQ(List()->GetItemCount(), 2);
    EXPECT_TRUE(PageTips().empty());
}

TEST_F(PrintMsgDlgTest, ThreeFailedAttemptsEndInTheFailureState)
{
    LogInAndList();
    ListFault("oddhex", 3);
    Press(Msg(), CPrintMsgDlg::ID_QUERY);
    ASSERT_TRUE(QueryEnded());
    EXPECT_EQ(Msg()->DisplayState(), VoucherPage::QUERY_FAILED);
    // One request from the login plus three failed attempts; the third failure ends in
    // QUERY_FAILED with a single tip.
    EXPECT_EQ(Requests(kListPath).size(), 4u);
    EXPECT_EQ(
        PageTips(), (std::vector<std::string> { "查询税表数据|请求税表数据失败，请点击重新查询按钮重试！" }));
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(List()->GetItemCount(), 0);

    // The table was cleared: printing does nothing.
    PrintToPdf("nothing.pdf");
    // With the table cleared, the press opens no system dialog at all.
    EXPECT_TRUE(m_dialogs.Requests().empty());
}

TEST_F(PrintMsgDlgTest, AnEmptyPeriodPrintsNothing)
{
    ListFault("nospxxs", 1);
    LogInAndList();
    EXPECT_EQ(Msg()->DisplayState(), VoucherPage::LIST_SHOWN);
    EXPECT_EQ(List()->GetItemCount(), 0);
    // The label shows nothing after its prefix when the period holds no payments.
    EXPECT_EQ(Msg()->Item<CMyStatic>(CPrintMsgDlg::ID_NUMBER_TEXT)->Text(), QStringLiteral("纳税人识别码："));
    const std::string pdf = PrintToPdf("empty.pdf");
    EXPECT_TRUE(m_dialogs.Requests().empty());
    // No dialog was opened, so no file exists and nothing is reported.
    EXPECT_FALSE(platform::FileExists(pdf));
    EXPECT_TRUE(ReportedNumbers().empty());
}

TEST_F(PrintMsgDlgTest, SevenPaymentsPrintOnOnePageAndAreReportedInTwoBatches)
{
    // Five added plus the two demo payments make seven rows.
    AddPayments(5);
    LogInAndList();
    ASSERT_EQ(List()->GetItemCount(), 7);
    const std::string pdf = PrintToPdf("seven.pdf");
    ASSERT_EQ(m_dialogs.Requests().size(), 1u);
    EXPECT_EQ(m_dialogs.Requests()[0].kind, framework::ScriptedSystemDialogs::Kind::PRINT_SETUP);
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("CDC::StartDoc() Code Fragment"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = PdfText(pdf, 1);
    std::vector<std::string> numbers;
    for (int row = 0; row < 7; ++row) {
        numbers.push_back(framework::FromQt(List()->GetItemText(row, 0)));
        EXPECT_NE(text.find(numbers.back()), std::string::npos) << numbers.back();
    }
    EXPECT_NE(text.find("2015/07/15"), std::string::npos);
    // A date entered with backslashes is printed with slashes.
    EXPECT_EQ(text.find("2015\\07\\15"), std::string::npos);
    EXPECT_NE(text.find("Norvale省国家税务电子缴款凭证"), std::string::npos);
    EXPECT_NE(text.find("所属日期(年/月/日)"), std::string::npos);
    EXPECT_NE(text.find("Norvale示范科技有限公司"), std::string::npos);
    // Wider than its column: drawn smaller, not cut short.
    EXPECT_NE(text.find("企业所得税"), std::string::npos);

    // Joins numbers[from, to) with commas, the form a report's taxNo takes.
    const auto Joined = [&](std::size_t from, std::size_t to) {
        std::string joined;
        for (std::size_t i = from; i < to; ++i)
            joined += (i == from ? "" : ",") + numbers[i];
        return joined;
    };
    // Batches of at most five: rows 0 to 4, then rows 5 and 6.
    EXPECT_EQ(ReportedNumbers(), (std::vector<std::string> { Joined(0, 5), Joined(5, 7) }));
    EXPECT_TRUE(PageTips().empty());
}

TEST_F(PrintMsgDlgTest, TwentyPaymentsTakeTwoPagesOfNineteenRows)
{
    // 18 added plus 2 demo make 20 rows: rows 0 to 18 fill page 1, and row 19 goes to page 2
    // together with the amount in words.
    AddPayments(18);
    LogInAndList();
    ASSERT_EQ(List()->GetItemCount(), 20);
    const std::string pdf = PrintToPdf("twenty.pdf");
    ASSERT_EQ(PdfPages(pdf), 2); // A4 landscape: 19 rows a page
    const std::string last = framework::FromQt(List()->GetItemText(19, 0));
    const std::string nineteenth = framework::FromQt(List()->GetItemText(18, 0));
    EXPECT_EQ(PdfText(pdf, 1).find(last), std::string::npos);
    EXPECT_NE(PdfText(pdf, 1).find(nineteenth), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find(last), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find("大写(合计)金额："), std::string::npos);
    // Twenty numbers in batches of five make four reports.
    EXPECT_EQ(ReportedNumbers().size(), 4u);
}

TEST_F(PrintMsgDlgTest, TenPaymentsAreReportedInExactlyTwoBatches)
{
    // Ten rows must form exactly two batches of five, each with four commas, and no empty third
    // batch.
    AddPayments(8);
    LogInAndList();
    ASSERT_EQ(List()->GetItemCount(), 10);
    PrintToPdf("ten.pdf");
    const std::vector<std::string> reported = ReportedNumbers();
    ASSERT_EQ(reported.size(), 2u);
    for (const std::string& batch : reported)
        EXPECT_EQ(std::count(batch.begin(), batch.end(), ','), 4) << batch;
}

TEST_F(PrintMsgDlgTest, CancellingThePrintDialogStopsSilently)
{
    LogInAndList();
    // The print dialog is cancelled; it is still requested once, but no tip appears and nothing is
    // reported.
    m_dialogs.PushCancel();
    Press(Msg(), CPrintMsgDlg::ID_PRINT);
    EXPECT_EQ(m_dialogs.Requests().size(), 1u);
    EXPECT_TRUE(PageTips().empty());
    EXPECT_TRUE(ReportedNumbers().empty());
}

TEST_F(PrintMsgDlgTest, FailuresOfThePrintAndOfTheReportAreShown)
{
    LogInAndList();
    // A document that cannot be written fails to start.
    m_dialogs.PushAnswer({ platform::JoinPath(platform::testsupport::UnwritableFolder(), "voucher.pdf") });
    Press(Msg(), CPrintMsgDlg::ID_PRINT);
    EXPECT_EQ(PageTips(), (std::vector<std::string> { "NorvaleVelmoraCA证书助手|打印失败" }));
    EXPECT_TRUE(ReportedNumbers().empty());

    // Only the first report call answers 500; the PDF is still written with one page and a second
    // tip is added.
    m_service.SetFault(kReportPath, { { "status", "500" }, { "times", "1" } });
    const std::string pdf = PrintToPdf("printed.pdf");
    EXPECT_EQ(PdfPages(pdf), 1);
    ASSERT_EQ(PageTips().size(), 2u);
    EXPECT_EQ(PageTips()[1], "打印报税凭证|向服务器发打印报税凭证失败");
    EXPECT_EQ(m_tips.Records().back().content.firstText, "确  认");
}

} // namespace
} // namespace voucher::ui::tests
