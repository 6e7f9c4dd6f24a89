// The value-added services page offscreen against caservice, with a certificate list the test fills.
#pragma once

#include "certs/CertFacade.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/CloudServiceCheck.h"
#include "clouddisk/ui/IncrementDlg.h"
#include "clouddisk/ui/LoginPageDlg.h"
#include "clouddisk/ui/YPFileNavDlg.h"
#include "clouddisk/ui/YPLoginNavDlg.h"
#include "clouddisk/ui/YPNavDlg.h"
#include "config/ParamConfig.h"
#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "controls/tests/UiEvents.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Each test gets its own sandbox, a caservice process rooted in it, and a new CIncrementDlg built
// on a config aimed at that process. Members are built in declaration order, so the sandbox exists
// before `server` asks it for a path, and `list` exists before `facade` is given it.
class CloudDoorFixture : public ::testing::Test {
protected:
    static constexpr const char* kDemoMobile = "13800138000";
    static constexpr const char* kDemoEmail = "demo@velmora.test";
    // Two tax numbers the tests rely on: the tariff check accepts a certificate with the first and
    // refuses one with the second, which sends the cloud tile to the buy page.
    static constexpr const char* kTaxWithService = "91350100MA8T2K4X1Q";
    static constexpr const char* kTaxWithout = "91350200MA2Y7H3N5E";
    // The tariff request path. TariffRequests counts calls to it, and the tests put faults on it.
    static constexpr const char* kTariffPath = "/corvane/yunpan/wheComTariffOpen.action";

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(server.Running());
        // The real binary directory is read before the program directory is moved into the
        // sandbox, so resources still load from beside the binary.
        m_binDir = platform::ProgramDir();
        platform::OverrideProgramDir(sandbox.MakeDir("program"));
        framework::OverrideResourceDir(platform::JoinPath(m_binDir, "resources"));
        config = DefaultParamConfig();
        config.serverName = "127.0.0.1";
        config.serverPort = std::to_string(server.Port());
        // The login object is shared by the whole process, so it is cleared before the page is
        // built and again in TearDown.
        ResetLogin();
        page = std::make_unique<CIncrementDlg>(nullptr, config, facade);
        // A fixed size keeps the tile geometry the tests check. WA_DontShowOnScreen lets show()
        // make the widgets report isVisible without a window appearing.
        page->resize(776, 453);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->show();
    }

    void TearDown() override
    {
        // The page goes first, while both overrides still point into the sandbox.
        page.reset();
        ResetLogin();
        framework::OverrideResourceDir("");
        platform::OverrideProgramDir("");
    }

    static void ResetLogin()
    {
        clouddisk::CloudLogin& login = clouddisk::ProcessLogin();
        login.loggedIn = false;
        login.loginSaved = false;
        login.recoveryByEmail = false;
        login.SetCurrentMobile("");
        login.SetCurrentEmail("");
        login.SetCurrentPassword("");
        login.SetTariffText("");
    }

    // Processes events until `done` holds or ten seconds passed.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        // Events are processed in 20 ms slices. The condition is checked once more on return, so a
        // condition met right at the deadline still counts.
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    void AddCertificate(const std::string& taxId)
    {
        certs::Cert cert;
        cert.taxId = taxId;
        list.PushBack(cert);
    }

    // These accessors dereference without checks and need SetUp to have built `page`.
    CYPNavDlg& Cloud() { return *page->CloudView(); }
    CYPLoginNavDlg& Login() { return *Cloud().LoginPages(); }
    CLoginPageDlg& Dialog(int number) { return *Login().PageDialog(number); }

    // Chooses the cloud tile and waits for the page the service check decides.
    int OpenCloud()
    {
        page->ShowView(CIncrementDlg::VIEW_CLOUD);
        EXPECT_TRUE(WaitUntil([this] { return !Cloud().Checking(); }));
        return Cloud().CurrentPage();
    }

    // Types into the shown page's field and clicks its main button; waits for its request.
    void TypeAndClick(const std::string& text)
    {
        CLoginPageDlg& shown = Dialog(Login().CurrentPage());
        // Empty text leaves the field as it is, whether that is a hint or a cleared field. Callers
        // that want an empty submit clear the field first.
        if (shown.Field() && !text.empty())
            shown.Field()->setText(framework::ToQt(text));
        ClickMain();
    }
    void ClickMain() { Click(Dialog(Login().CurrentPage()).MainButton()); }
    void ClickLink() { Click(Dialog(Login().CurrentPage()).LinkButton()); }
    void Click(QWidget* button)
    {
        // An ASSERT in a void helper returns only from Click. The calling test goes on with the
        // failure recorded.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        uitest::Click(button, button->rect().center());
        // Waits for the login pages' requests to drain. The extra processEvents then applies any
        // page switch queued by a reply.
        EXPECT_TRUE(WaitUntil([this] { return Login().RequestsRunning() == 0; }));
        QCoreApplication::processEvents();
    }
    std::string Message(int number) { return framework::FromQt(Dialog(number).Label()->Text()); }
    std::string Password(const std::string& mobile)
    {
        return server.AdminGetJson("/admin/cloud/account", { { "mobile", mobile } })["password"].asString();
    }
    int Sent(const std::string& mobile)
    {
        return server.AdminGetJson("/admin/cloud/account", { { "mobile", mobile } })["sent"].asInt();
    }
    int TariffRequests()
    {
        return static_cast<int>(server.AdminGetJson("/admin/requests", { { "path", kTariffPath } }).size());
    }

    platform::testsupport::Sandbox sandbox;
    caservice::testsupport::CaServiceProcess server { sandbox.Path("ca") };
    ParamConfig config;
    certs::CertList list;
    certs::CertFacade facade { nullptr, list };
    std::unique_ptr<CIncrementDlg> page;

private:
    std::string m_binDir;
};
