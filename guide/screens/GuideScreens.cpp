// Screens of the guide against the demo environment.
#include "guide/screens/GuideScreens.h"

#include "controls/WEEditCtrl.h"
#include "guide/DownCertifDlg.h"
#include "guide/GuideStep2Dlg.h"
#include "guide/ManImportDlg.h"
#include "guide/PelloraDlg.h"
#include "platform/Paths.h"
#include "screens/ScreenContext.h"

#include <QElapsedTimer>
#include <QTest>

#include <filesystem>

namespace guide::screens {
namespace {

// The folder under the system root where the search looks; both demo sets are issued into
// subfolders of it.
constexpr const char* kNvcaFolder = "ServYou/EPPortal_GS3.0/CA/NVCA";

// Issues a set from the demo CA into `folder`.
bool IssueSet(::screens::DemoEnvironment& demo, const std::string& folder, const std::string& taxId,
    const std::string& companyName)
{
    // Runs the demo's cacert tool on the sandbox's CA data; only exit code 0 counts as issued.
    return demo.RunTool("cacert",
               { "--data", demo.Sandbox().Path("ca"), "--tax", taxId, "--name", companyName, "--out",
                   folder })
        == 0;
}

bool WaitForSearch(const CGuideStep2Dlg& page)
{
    QElapsedTimer timer;
    timer.start();
    // Settles the event loop in steps of 50 until the search ends or 10000 ms have passed; the
    // final check decides, so an end at the last moment still counts.
    while (!page.SearchDone() && timer.elapsed() < 10000)
        ::screens::ScreenContext::Settle(50);
    return page.SearchDone();
}

} // namespace

void RenderGuideScreens(::screens::ScreenContext& context)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    GuideDeployment deployment;
    // The service points at the demo's host and port with the default certdown path, so the
    // download page talks to the demo.
    deployment.service.serverName = demo.Service().Host();
    deployment.service.serverPort = std::to_string(demo.Service().Port());
    deployment.service.certdown = DefaultParamValue("certdown");
    deployment.caSite = "http://ca.velmora.example";
    deployment.controlPackage = deployment.caSite + "/ruzovov/statics/apk/Corvane.zip";
    deployment.taxSite = "http://etax.velmora.example";

    // Two sets where the search looks, removed again so that other sets do not see them.
    const std::string nvca = platform::JoinPath(platform::SysRoot(), kNvcaFolder);
    // The && skips the second set once the first fails, and Fail is called once for either
    // failure.
    const bool issued = IssueSet(demo, platform::JoinPath(nvca, "91350200MA2Y7H3N5E"), "91350200MA2Y7H3N5E",
                            "厦门鹭岛贸易有限公司")
        && IssueSet(demo, platform::JoinPath(nvca, "91350500MA31W8L6XR"), "91350500MA31W8L6XR",
            "泉州清源机械制造有限公司");
    if (!issued)
        context.Fail("cacert could not issue the demo sets");

    CPelloraDlg window(deployment);
    context.Save(window, "guide-welcome");
    // ShowPage(PAGE_SEARCH) starts the search, which must end before its results are saved.
    window.ShowPage(CPelloraDlg::PAGE_SEARCH);
    if (!WaitForSearch(*window.SearchPage()))
        context.Fail("the guide's search did not end");
    context.Save(window, "guide-search-results");
    // Later pages are shown directly rather than through the buttons, so no import or download
    // runs.
    window.ShowPage(CPelloraDlg::PAGE_IMPORTED);
    context.Save(window, "guide-imported");
    window.ShowPage(CPelloraDlg::PAGE_NOTHING_FOUND);
    context.Save(window, "guide-nothing-found");

    window.ShowPage(CPelloraDlg::PAGE_MANUAL);
    CManImportDlg& manual = *window.ManualPage();
    // One file of the set chooses its folder; OnAdd then adds it as the list's first row.
    manual.OnChosenFile(platform::JoinPath(platform::JoinPath(nvca, "91350200MA2Y7H3N5E"), "EncCert.cer"));
    manual.OnAdd();
    context.Save(window, "guide-manual");

    window.ShowPage(CPelloraDlg::PAGE_DOWNLOAD);
    CDownCertifDlg& download = *window.DownloadPage();
    // Typed with QTest key clicks so the edits receive real key events.
    QTest::keyClicks(download.Edit(CDownCertifDlg::ID_TAX), QStringLiteral("91350100MA8T2K4X1Q"));
    QTest::keyClicks(download.Edit(CDownCertifDlg::ID_CODE), QStringLiteral("A8K3M9Q2"));
    QTest::keyClicks(download.Edit(CDownCertifDlg::ID_CHECK), QStringLiteral("12"));
    context.Save(window, "guide-download");

    window.ShowPage(CPelloraDlg::PAGE_NO_CERTIFICATE);
    context.Save(window, "guide-no-certificate");

    std::error_code ec;
    // Removes the whole tree the sets were issued into; errors go into ec instead of throwing.
    std::filesystem::remove_all(platform::JoinPath(platform::SysRoot(), "ServYou"), ec);
}

} // namespace guide::screens
