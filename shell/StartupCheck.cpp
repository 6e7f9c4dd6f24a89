// Start-up check against the CA service, and the self-update.
#include "shell/StartupCheck.h"

#include "config/Log.h"
#include "config/ParamConfig.h"
#include "envcheck/SysInfo.h"
#include "net/DeviceCount.h"
#include "net/QueryParams.h"
#include "shell/InstallerLauncher.h"
#include "shell/InstallerVerifier.h"
#include "shell/UpdateQuestion.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kAccept = 1;

} // namespace

CStartupCheck::CStartupCheck(ParamConfig& config, IUpdateQuestion& question, IInstallerVerifier& verifier,
    IInstallerLauncher& launcher)
    : m_config(config)
    , m_question(question)
    , m_verifier(verifier)
    , m_launcher(launcher)
{
}

std::string CStartupCheck::InstallerPath()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return ((error ? std::filesystem::path(".") : folder) / "setup").string();
}

int CStartupCheck::Run(const std::string& deviceId, const std::string& programVersion)
{
    net::ServiceClient client(m_config);
    const net::QueryParamsResult params = net::queryParams(client);
    if (!params.answered) {
        WriteLog("从服务器获取配置参数失败");
        m_config.msgURL.clear();
    } else {
        WriteLog("从服务器获取配置参数成功");
    }
    net::deviceCount(client, deviceId);
    int result = RESULT_CONTINUE;
    if (params.transport == 0) {
        const net::OcxCheckRequest request = net::MakeOcxCheckRequest("CERTCLIENT", "ALL", "ALL", "1");
        net::OcxCheckReply reply;
        reply.resultCode = -1;
        if (net::ocxVersionCheck(client, request, reply) == 0)
            result = CheckForUpdate(reply, programVersion);
    }
    WriteLog("服务器获取参数及检测新版本结束");
    return result;
}

int CStartupCheck::CheckForUpdate(const net::OcxCheckReply& reply, const std::string& programVersion)
{
    if (std::atoi(reply.ocxType) != 1 || reply.resultCode != 0)
        return RESULT_CONTINUE;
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

    const std::string installer = InstallerPath();
    net::ServiceClient client(m_config);
    if (client.DownloadToFile(reply.ocxUrl, installer) != 1) {
        WriteLog("从服务器下载新版本控件助手失败");
        return RESULT_CONTINUE;
    }
    // An installer that does not carry the publisher's signature is removed, never run.
    if (!m_verifier.Verify(reply.ocxUrl, installer)) {
        WriteLog("新版本安装程序签名校验失败");
        WriteLog("从服务器下载新版本控件助手失败");
        std::error_code ignored;
        std::filesystem::remove(installer, ignored);
        return RESULT_CONTINUE;
    }
    std::error_code ignored;
    std::filesystem::permissions(
        installer, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add, ignored);
    m_launcher.Start(installer, { "/S" });
    return RESULT_INSTALLER_STARTED;
}
