// The file area against caservice: the demo account logged in, the program folder with its config.ini and
// ypdata.db in a sandbox, message boxes and system dialogs answered by script.
#pragma once

#include "certs/CertFacade.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/TransferDb.h"
#include "clouddisk/tests/DiskFiles.h"
#include "clouddisk/tests/LiveFixture.h"
#include "clouddisk/tests/TestFiles.h"
#include "clouddisk/ui/YPFileNavDlg.h"
#include "controls/ListCtrlCl.h"
#include "controls/tests/UiEvents.h"
#include "controls/testsupport/TipScript.h"
#include "framework/Resources.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class FileAreaFixture : public LiveFixture {
protected:
    void SetUp() override
    {
        LiveFixture::SetUp();
        framework::OverrideResourceDir(platform::JoinPath(platform::ProgramDir(), "resources"));
        platform::OverrideProgramDir(sandbox.MakeDir("program"));
        sandbox.WriteFile("program/config.ini",
            "[Param]\r\nserverName=127.0.0.1\r\nserverPort=" + config.serverPort + "\r\n");
        ASSERT_EQ(clouddisk::ProcessTransferDb().OpenTransferDb(sandbox.Path("program/ypdata.db")), 0);
        clouddisk::ProcessFileList().Clear();
        clouddisk::CloudLogin& login = clouddisk::ProcessLogin();
        login.loggedIn = false;
        login.loginSaved = false;
        const std::string password
            = server.AdminGetJson("/admin/cloud/account", { { "mobile", kDemoMobile } })["password"]
                  .asString();
        ASSERT_EQ(cloud.LoginWithPassword(kDemoMobile, password), 1);
        login.SetCurrentMobile(kDemoMobile);
        framework::SetSystemDialogs(&dialogs);
    }

    void TearDown() override
    {
        area.reset();
        framework::SetSystemDialogs(nullptr);
        clouddisk::ProcessLogin().loggedIn = false;
        clouddisk::ProcessTransferDb().CloseTransferDb();
        platform::OverrideProgramDir("");
        framework::OverrideResourceDir("");
    }

    // The file area as the cloud container shows it after a login.
    CYPFileNavDlg& OpenFileArea()
    {
        area = std::make_unique<CYPFileNavDlg>(nullptr, config, facade);
        area->show();
        area->PrepareFileArea();
        return *area;
    }

    // Stores `content` on the disk under `name` as the client sends it, piece by piece.
    void PutOnDisk(const std::string& name, const std::string& content)
    {
        ASSERT_TRUE(clouddisk::testfiles::PutOnDisk(cloud, kDemoMobile, name, content)) << name;
    }

    std::string MakeFile(const std::string& name, std::size_t size, int seed)
    {
        sandbox.WriteFile(name, clouddisk::testfiles::Pattern(size, seed));
        return sandbox.Path(name);
    }

    // Lets the UI thread run until `done` holds or `limitMs` passed.
    static bool WaitUntil(const std::function<bool()>& done, int limitMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    static void Pump(int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // A click in the middle of a list cell.
    static void ClickCell(CListCtrlCl* list, int row, int column)
    {
        uitest::Click(list, list->CellRect(row, column).center());
    }

    static void ClickButton(CDialogBase& dialog, int id)
    {
        QWidget* button = dialog.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        uitest::Click(button, button->rect().center());
    }

    // The names of the list's rows.
    static std::vector<std::string> RowNames(CListCtrlCl* list, int column)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list->GetItemCount(); ++row)
            names.push_back(list->GetItemText(row, column).toStdString());
        return names;
    }

    CTipScript tips;
    framework::ScriptedSystemDialogs dialogs;
    certs::CertList certificates;
    certs::CertFacade facade { nullptr, certificates };
    std::unique_ptr<CYPFileNavDlg> area;
};
