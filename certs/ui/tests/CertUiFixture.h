// Fixture of the certificate window tests: the CA service, the registered control stand-in, a facade over
// it, the skin, and scripted message boxes, file dialogs and shell links.
#pragma once

#include "certs/CAControl.h"
#include "certs/CertDownload.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/InstalledControl.h"
#include "controls/testsupport/TipScript.h"
#include "framework/Resources.h"
#include "framework/ShellOpen.h"
#include "framework/testsupport/EventWait.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "net/tests/ServiceFixture.h"
#include "platform/Process.h"
#include "platform/com/ServerLibrary.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace certs::uitest {

class CertUiFixture : public net::tests::ServiceFixture {
protected:
    void SetUp() override
    {
        m_bin = platform::DirName(platform::ProgramPath());
        ServiceFixture::SetUp();
        framework::OverrideResourceDir(platform::JoinPath(m_bin, "resources"));
        com::RegistrationRequest request;
        request.path = platform::JoinPath(m_bin, "libCAControl.so");
        ASSERT_EQ(com::RunRegistration(request).stage, com::RegistrationStage::DONE);
        m_control = CAControl::Create();
        ASSERT_TRUE(m_control.IsInstalled());
        MakeCertFolders();
        framework::SetSystemDialogs(&m_files);
        framework::SetShellOpenHook([this](const std::string& target) {
            m_opened.push_back(target);
            return true;
        });
    }

    void TearDown() override
    {
        m_polls.reset();
        framework::SetShellOpenHook({});
        framework::SetSystemDialogs(nullptr);
        framework::OverrideResourceDir("");
        ServiceFixture::TearDown();
    }

    // A holder of the service, valid for `days` days, or expired `expiredDays` ago.
    void Holder(const std::string& taxId, const std::string& name, int days = 730, int expiredDays = 0)
    {
        std::map<std::string, std::string> params { { "identity", taxId }, { "name", name },
            { "downCode", kDownCode }, { "days", std::to_string(days) } };
        if (expiredDays > 0)
            params["expiredDays"] = std::to_string(expiredDays);
        ASSERT_EQ(m_service.AdminPost("/admin/certificates", params), 200);
    }
    // A file certificate in the control, downloaded from the service through the download engine.
    void InstallFileCert(
        const std::string& taxId, const std::string& name, int days = 730, int expiredDays = 0)
    {
        Holder(taxId, name, days, expiredDays);
        ASSERT_EQ(downloadCert(m_client, m_facade, { taxId, kDownCode, "1234", "  1 2 3 4" }), 0) << taxId;
    }
    // A virtual key provisioned with the service's set of the holder, inserted.
    void InsertKey(const std::string& taxId, const std::string& name)
    {
        const std::string set = m_sandbox.Path("keyset-" + taxId);
        const std::string image = m_sandbox.Path("key-" + taxId + ".zfk");
        ASSERT_EQ(RunTool("cacert",
                      { "--data", m_sandbox.Path("ca"), "--tax", taxId, "--name", name, "--out", set }),
            0);
        ASSERT_EQ(RunTool("zfkey", { "create", image }), 0);
        ASSERT_EQ(RunTool("zfkey", { "provision", image, set }), 0);
        ASSERT_EQ(RunTool("zfkey", { "insert", image }), 0);
    }
    int RunTool(const std::string& name, const std::vector<std::string>& arguments)
    {
        platform::ChildProcess child;
        if (!child.Start(platform::JoinPath(m_bin, name), arguments,
                { .outputFile = m_sandbox.Path(name + ".out"), .errorFile = m_sandbox.Path(name + ".err") }))
            return -1;
        return child.Wait();
    }
    // Rebuilds the process list as the main window does at start.
    void LoadList()
    {
        m_facade.loadFileCerts();
        m_facade.usbKeyCert();
    }

    // Processes events until `done` holds or ten seconds passed.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        return framework::ProcessEventsUntil(done, 10000);
    }

    // A list of `count` certificates with tax numbers only.
    static void FillList(CertList& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            Cert cert;
            cert.taxId = "L" + std::to_string(i);
            list.PushBack(cert);
        }
    }

    // Runs `act` on the next modal dialog of type T, from inside its modal run; a poll that found none
    // ends with the test.
    template <class T> void WhenModal(std::function<void(T&)> act)
    {
        auto* poll = new QTimer(m_polls.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                act(*dialog);
            }
        });
        poll->start(20);
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const CTipScript::Record& record : m_tips.Records())
            messages.push_back(record.content.message);
        return messages;
    }

    static constexpr const char* kDownCode = "Ui2026dl";

    std::string m_bin;
    CTipScript m_tips;
    framework::ScriptedSystemDialogs m_files;
    std::vector<std::string> m_opened;
    CAControl m_control;
    InstalledControl m_port { m_control };
    CertList m_list;
    CertFacade m_facade { &m_port, m_list };
    std::unique_ptr<QObject> m_polls = std::make_unique<QObject>();
};

} // namespace certs::uitest
