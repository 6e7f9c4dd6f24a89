// Screens of the certificate page and its dialogs against the demo environment: a virtual key with a
// certificate, file certificates downloaded through the download engine, a set to find on disk.
#include "certs/ui/screens/CertScreens.h"

#include "certs/CAControl.h"
#include "certs/CertDownTips.h"
#include "certs/CertDownload.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/InstalledControl.h"
#include "certs/ui/CertDown.h"
#include "certs/ui/CertPwd.h"
#include "certs/ui/CertifInfoDlg.h"
#include "certs/ui/CertifSResultDlg.h"
#include "certs/ui/ImportCertifDlg.h"
#include "certs/ui/ImportOldCertifDlg.h"
#include "controls/ListCtrlCl.h"
#include "controls/TipDlg.h"
#include "controls/WEEditCtrl.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "net/ServiceClient.h"
#include "platform/Paths.h"
#include "screens/ScreenContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <vector>

namespace certs::screens {
namespace {

using ::screens::ScreenContext;

// The key's tax number and holder name go to InsertKeyWithCertificate; the other three are the tax
// numbers of kDownloads, and SelectTax picks the page's rows by them.
constexpr const char* kKeyTaxId = "91350100MA8T2K4X1Q";
constexpr const char* kKeyCompany = "福州榕安软件科技有限公司";
constexpr const char* kCloudTaxId = "91370100MA3C5E0001";
constexpr const char* kExpiringTaxId = "91350200MA2Y7H3N5E";
constexpr const char* kExpiredTaxId = "91350500MA31W8L6XR";

// One file certificate as PrepareCertificates passes it to downloadCert: its tax number and its
// download code.
struct Download {
    const char* taxId;
    const char* downCode;
};

// The demo's file certificates: one with the cloud service, one expiring in 20 days, one expired.
constexpr Download kDownloads[] = {
    { kCloudTaxId, "D4Q7M2K8" },
    { kExpiringTaxId, "B7N4P2X6" },
    { kExpiredTaxId, "C5R8T3W9" },
};

// Brings the environment to what the screens show: a key certificate, the cloud certificate
// registered with the service, and the three file certificates downloaded; false when a download
// failed.
bool PrepareCertificates(ScreenContext& context, CertFacade& facade)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    // A key is provisioned only when there is no control, no subject, or a subject starting with
    // "##"; a failed provisioning is reported through context.Fail and preparation goes on.
    const std::optional<std::string> subject
        = facade.Control() ? facade.Control()->GetCertSubject() : std::nullopt;
    if ((!subject || subject->starts_with("##")) && !demo.InsertKeyWithCertificate(kKeyTaxId, kKeyCompany))
        context.Fail("the virtual key could not be provisioned");
    // Registers the cloud certificate under the same identity and download code that kDownloads
    // gives it, so its download can succeed.
    demo.Service().AdminPost("/admin/certificates",
        { { "identity", kCloudTaxId }, { "name", "济南泉城云科技有限公司" }, { "downCode", "D4Q7M2K8" } });
    MakeCertFolders();
    const net::ServiceClient client(demo.Config());
    bool ok = true;
    for (const Download& download : kDownloads) {
        // The spaced "  1 2 3 4" has the nine-character layout that CertDownTest checks for a
        // drawn check code.
        const int result
            = downloadCert(client, facade, { download.taxId, download.downCode, "1234", "  1 2 3 4" });
        if (result != 0 && result != -8) { // -8: installed by an earlier run of the set
            context.Fail(std::string("download of ") + download.taxId + " gave " + std::to_string(result));
            ok = false;
        }
    }
    // Reloaded after the downloads, so the page built next lists the file certificates and the
    // key's.
    facade.loadFileCerts();
    facade.usbKeyCert();
    return ok;
}

// Selects and shows the first row with that tax number; an unknown tax number leaves the selection
// as it was.
void SelectTax(CCertifInfoDlg& page, const std::string& taxId)
{
    const std::vector<Cert>& rows = page.Table().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].taxId == taxId) {
            page.Item<CListCtrlCl>(CCertifInfoDlg::ID_LIST)->SetSelectedRow(static_cast<int>(i));
            page.ShowRow(static_cast<int>(i));
            return;
        }
    }
}

// Saves the modal dialog that `open` brings up, then ends it.
void SaveModal(ScreenContext& context, const std::string& name, const std::function<void()>& open)
{
    // The 50 ms poll fires inside the loop that open() runs; saved keeps a later tick from saving
    // again before the dialog has closed.
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CDialogBase*>(QApplication::activeModalWidget());
        if (!dialog || saved)
            return;
        saved = true;
        // Settle lets the dialog paint before it is saved.
        ScreenContext::Settle(100);
        context.Save(*dialog, name);
        dialog->EndDialog(framework::IDCANCEL);
    });
    poll.start(50);
    open();
    // If no modal dialog came up while open() ran, the screen is reported missing.
    if (!saved)
        context.Fail(name + " did not open");
}

void RenderPage(ScreenContext& context, CertFacade& facade)
{
    ParamConfig& config = context.Demo().Config();
    // One page is saved four times, once per selected row.
    CCertifInfoDlg page(nullptr, facade, config);
    page.resize(776, 453);
    SelectTax(page, kCloudTaxId);
    context.Save(page, "certs-page");
    SelectTax(page, kExpiringTaxId);
    context.Save(page, "certs-page-expiring");
    SelectTax(page, kExpiredTaxId);
    context.Save(page, "certs-page-expired");
    SelectTax(page, kKeyTaxId);
    context.Save(page, "certs-page-key");

    // A facade over an empty list with no control gives the page's empty state.
    CertList none;
    CertFacade empty(nullptr, none);
    CCertifInfoDlg emptyPage(nullptr, empty, config);
    emptyPage.resize(776, 453);
    context.Save(emptyPage, "certs-page-empty");
}

void RenderDownload(ScreenContext& context, CertFacade& facade)
{
    CCertDown dialog(nullptr, facade, context.Demo().Config());
    dialog.Item<CWEEditCtrl>(CCertDown::ID_TAX)->setText(QString::fromUtf8(kExpiringTaxId));
    dialog.Item<CWEEditCtrl>(CCertDown::ID_DOWN_CODE)->setText(QStringLiteral("B7N4P2X6"));
    context.Save(dialog, "certs-download");
    CTipDlg tip;
    // The message for code -3, which CertDownTest gets from an empty or wrong check code.
    tip.SetContent(CertDownTip(-3));
    context.Save(tip, "certs-download-error");
}

void RenderImport(ScreenContext& context, CertFacade& facade)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    // A set of another vendor's tax client, found by the search.
    const std::string nvca
        = platform::JoinPath(platform::SysRoot(), "ServYou/EPPortal_GS3.0/CA/NVCA/91350200MA9XK2P71L");
    demo.RunTool("cacert",
        { "--data", demo.Sandbox().Path("ca"), "--tax", "91350200MA9XK2P71L", "--name",
            "厦门海沧港务物流有限公司", "--out", nvca });
    // And one kept deep on a second disk.
    demo.RunTool("cacert",
        { "--data", demo.Sandbox().Path("ca"), "--tax", "91350102MA2XQ8R31T", "--name",
            "福州鼓楼区闽江会计师事务所", "--out",
            platform::JoinPath(platform::SysRoot(), "media/backup/2023/证书/闽江会计") });

    // The search dialog runs with its own open-dialog list and no manual rows; SaveModal catches
    // the result list that OnSearchDone opens at the search's end.
    COpenCertDialogs open;
    std::vector<CertSetRow> manual;
    CImportOldCertifDlg search(nullptr, facade, open, manual);
    context.Save(search, "certs-search");
    SaveModal(context, "certs-search-results", [&] {
        search.StartSearch();
        QElapsedTimer waited;
        waited.start();
        // The wait ends when the worker clears running or after 60 s; the extra 200 ms lets the
        // posted WM_SEARCH_DONE be handled, so the result list opens inside this call.
        while (search.WorkerRunning() && waited.elapsed() < 60000)
            ScreenContext::Settle(50);
        ScreenContext::Settle(200);
    });
    context.Save(search, "certs-search-done");

    // The scripted dialogs answer the open-file box, so Choose takes the pushed path; they are
    // unset after the save.
    framework::ScriptedSystemDialogs files;
    framework::SetSystemDialogs(&files);
    CImportCertifDlg choice(nullptr);
    files.PushAnswer({ platform::JoinPath(nvca, "SignPriKey.key") });
    // Per ImportCertifDlg.h, Choose also fills the folder's other files, so this one path fills
    // all four edits.
    choice.Choose(3);
    context.Save(choice, "certs-choose");
    framework::SetSystemDialogs(nullptr);

    // The sets are this set's own: the next sets' searches must not find them.
    std::error_code ec;
    // Errors go to ec and are ignored, so an already missing folder does not stop the screens.
    for (const char* made : { "ServYou", "media/backup" })
        std::filesystem::remove_all(platform::JoinPath(platform::SysRoot(), made), ec);
}

void RenderPassword(ScreenContext& context, CertFacade& facade)
{
    CCertPwd dialog(nullptr, facade, kKeyTaxId);
    dialog.Item<CWEEditCtrl>(CCertPwd::ID_CURRENT)->setText(QStringLiteral("24682468"));
    dialog.Item<CWEEditCtrl>(CCertPwd::ID_NEW)->setText(QStringLiteral("13572468"));
    context.Save(dialog, "certs-password");
}

} // namespace

// PrepareCertificates runs first because every screen after it reads the facade's list; its
// failures are already reported through context.Fail.
void RenderCertScreens(ScreenContext& context)
{
    context.Demo();
    CAControl control = CAControl::Create();
    // Without an installed control nothing is rendered and the failure is reported once.
    if (!control.IsInstalled()) {
        context.Fail("the CA control stand-in is not installed");
        return;
    }
    InstalledControl port(control);
    CertList list;
    CertFacade facade(&port, list);
    PrepareCertificates(context, facade);
    RenderPage(context, facade);
    RenderDownload(context, facade);
    RenderImport(context, facade);
    RenderPassword(context, facade);
}

} // namespace certs::screens
