// Fixture of the voucher page tests: the CA service with its demo taxpayers, config.ini pointing at it, the
// real skin, scripted message boxes and system dialogs, and the voucher view itself.
#pragma once

#include "voucher/ui/PrintAuthDlg.h"
#include "voucher/ui/PrintDlg.h"
#include "voucher/ui/PrintMsgDlg.h"

#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "controls/testsupport/TipScript.h"
#include "framework/Resources.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace voucher::ui::tests {

inline constexpr const char* kTaxpayer = "91320100MA1XDEMO01";

class VoucherUiFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Running()) << "caservice did not start";
        framework::OverrideResourceDir(platform::JoinPath(m_binDir, "resources"));
        platform::OverrideProgramDir(m_sandbox.MakeDir("program"));
        m_sandbox.WriteFile("program/config.ini",
            "[Param]\r\nserverName=127.0.0.1\r\nserverPort=" + std::to_string(m_service.Port()) + "\r\n");
        framework::SetSystemDialogs(&m_dialogs);
        m_view = std::make_unique<CPrintDlg>(nullptr);
        m_view->show();
    }

    void TearDown() override
    {
        m_view.reset();
        framework::SetSystemDialogs(nullptr);
        platform::OverrideProgramDir("");
        framework::OverrideResourceDir("");
    }

    CPrintAuthDlg* Auth() const { return m_view->AuthPage(); }
    CPrintMsgDlg* Msg() const { return m_view->MsgPage(); }

    // Presses and releases the skinned button `id` of `page` as the mouse does.
    static void Press(CDialogBase* page, int id)
    {
        auto* button = page->Item<CStaticButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks into the field (its hint leaves) and types `text`.
    static void Type(CDialogBase* page, int id, const QString& text)
    {
        auto* field = page->Item<CWEEditCtrl>(id);
        ASSERT_NE(field, nullptr) << id;
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Processes events until `done` holds or twenty seconds passed.
    static bool WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

    // The messages shown so far, each as "title|message".
    std::vector<std::string> Tips() const
    {
        std::vector<std::string> shown;
        for (const CTipScript::Record& record : m_tips.Records())
            shown.push_back(record.content.title + "|" + record.content.message);
        return shown;
    }

    // The requests the service logged for the configuration key's default path.
    Json::Value Requests(const std::string& path)
    {
        return m_service.AdminGetJson("/admin/requests", { { "path", path } });
    }
    std::string SentCode(const std::string& mobile)
    {
        return m_service.AdminGetJson("/admin/voucher/codes", { { "mobile", mobile } })[0]["code"].asString();
    }

    // Logs the demo taxpayer in with the tax filer's SMS code; the voucher page shows.
    void LogIn(const char* taxpayer = kTaxpayer)
    {
        Type(Auth(), CPrintAuthDlg::ID_NUMBER, QString::fromUtf8(taxpayer));
        Press(Auth(), CPrintAuthDlg::ID_CONFIRM);
        Press(Auth(), CPrintAuthDlg::ID_GET_CODE);
        Type(Auth(), CPrintAuthDlg::ID_CODE, QString::fromStdString(SentCode("13900000002")));
        Press(Auth(), CPrintAuthDlg::ID_AUTHENTICATE);
    }

    std::string m_binDir = platform::ProgramDir();
    platform::testsupport::Sandbox m_sandbox;
    caservice::testsupport::CaServiceProcess m_service { m_sandbox.Path("ca") };
    CTipScript m_tips;
    framework::ScriptedSystemDialogs m_dialogs;
    std::unique_ptr<CPrintDlg> m_view;
};

} // namespace voucher::ui::tests
