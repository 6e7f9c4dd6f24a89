// Start-up check against the CA service, and the self-update.
#include "shell/StartupCheck.h"

#include "config/Log.h"
#include "config/ParamConfig.h"
#include "envcheck/SysInfo.h"
#include "net/DeviceCount.h"
#include "net/QueryParams.h"
#include "net/VerifiedInstaller.h"
#include "platform/Process.h"
#include "shell/UpdateQuestion.h"

#include <cstdlib>

namespace {

// The answer Ask must give for the update to go ahead; any other answer keeps the current program.
constexpr int kAccept = 1;

} // namespace

CStartupCheck::CStartupCheck(ParamConfig& config, IUpdateQuestion& question)
    : m_config(config)
    , m_question(question)
{
}

int CStartupCheck::Run(const std::string& deviceId, const std::string& programVersion)
{
    net::ServiceClient client(m_config);
    const net::QueryParamsResult params = net::queryParams(client);
    // When the parameter query goes unanswered, msgURL is cleared, so the service centre page
    // shows its offline picture instead of navigating.
    if (!params.answered) {
        WriteLog("从服务器获取配置参数失败");
        m_config.msgURL.clear();
    } else {
        WriteLog("从服务器获取配置参数成功");
    }
    // The device count is reported whatever the parameter query gave, and its outcome is not
    // checked.
    net::deviceCount(client, deviceId);
    int result = RESULT_CONTINUE;
    // The version check depends on the transport result alone, so it runs even when the parameter
    // query had no transport error but was not answered.
    if (params.transport == 0) {
        const net::OcxCheckRequest request = net::MakeOcxCheckRequest("CERTCLIENT", "ALL", "ALL", "1");
        net::OcxCheckReply reply;
        // resultCode starts at -1, so a reply the call leaves unfilled fails CheckForUpdate's
        // resultCode test.
        reply.resultCode = -1;
        if (net::ocxVersionCheck(client, request, reply) == 0)
            result = CheckForUpdate(reply, programVersion);
    }
    WriteLog("服务器获取参数及检测新版本结束");
    return result;
}

int CStartupCheck::CheckForUpdate(const net::OcxCheckReply& reply, const std::string& programVersion)
{
    // Only a reply with ocxType 1 and resultCode 0 can offer an update.
    if (std::atoi(reply.ocxType) != 1 || reply.resultCode != 0)
        return RESULT_CONTINUE;
    // The same comparison is applied to the downloaded manifest's version below, so the installer
    // must pass the test the reply passed.
    if (CSysInfo::CompareVersions(programVersion, reply.ocxVersion) != 1)
        return RESULT_CONTINUE;
    TipContent question;
    question.title = "程序升级";
    question.message = std::string("发现新版本") + reply.ocxVersion + ",是否下载并安装新版本?";
    question.buttons = 3;
    question.firstText = "确  认";
    question.secondText = "取  消";
    if (m_question.Ask(question) != kAccept)
        return RESULT_CONTINUE;

    // This second client is made only for its timeouts, which the installer download uses.
    const net::ServiceClient client(m_config);
    net::VerifiedInstaller installer(client.Timeouts());
    // The requirement ties the download to kProgramName and checks its manifest version again, so
    // a manifest that does not match the offer is refused.
    const net::ManifestRequirement update { kProgramName, [&programVersion](std::string_view version) {
                                               return CSysInfo::CompareVersions(programVersion, version) == 1;
                                           } };
    const net::InstallerResult fetched = installer.Fetch(reply.ocxUrl, kInstallerName, update);
    if (fetched != net::InstallerResult::VERIFIED) {
        // A refusal reason is logged only when it is non-empty, and always before the general
        // failure line.
        if (*net::InstallerRefusal(fetched) != '\0')
            WriteLog(net::InstallerRefusal(fetched));
        WriteLog("从服务器下载新版本控件助手失败");
        return RESULT_CONTINUE;
    }
    // The installer outlives the program; a start that fails still ends it, as a started one would.
    platform::ChildProcess setup;
    installer.Start({ "/S" }, setup);
    setup.Detach();
    // This is the only path that reports a started installer; every refusal above returns
    // RESULT_CONTINUE.
    return RESULT_INSTALLER_STARTED;
}
