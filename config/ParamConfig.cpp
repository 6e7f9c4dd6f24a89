// Reading and writing config.ini's [Param] section.
#include "ParamConfig.h"

#include "platform/DataFolders.h"
#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <mutex>
#include <utility>

namespace {

constexpr std::string_view kSection = "Param";
// Passed to each read as the fallback. A stored value equal to it is treated as absent, so a
// literal "Error" in the file also yields the built-in default.
constexpr std::string_view kMissing = "Error";
constexpr std::size_t kReadCapacity = 1024;
constexpr std::string_view kConfigFile = "config.ini";

std::string HostAddress(std::string_view path)
{
    return "http://" VELMORA_CA_HOST + std::string(path);
}

} // namespace

// Maps each key name to a pointer-to-member of ParamConfig, and the default, load and store paths
// all walk this table. The 25 in the type must equal the entry count. Adding a field needs an
// entry here and one in DefaultParamValue.
const std::array<ParamKey, 25> kParamKeys { {
    { "serverName", &ParamConfig::serverName },
    { "serverPort", &ParamConfig::serverPort },
    { "ocxVersion", &ParamConfig::ocxVersion },
    { "msgURL", &ParamConfig::msgURL },
    { "paramURL", &ParamConfig::paramURL },
    { "newCertURL", &ParamConfig::newCertURL },
    { "certdown", &ParamConfig::certdown },
    { "chromeURL", &ParamConfig::chromeURL },
    { "userInfoURL", &ParamConfig::userInfoURL },
    { "msgCodeURL", &ParamConfig::msgCodeURL },
    { "userAuthURL", &ParamConfig::userAuthURL },
    { "contentURL", &ParamConfig::contentURL },
    { "resultURL", &ParamConfig::resultURL },
    { "devicestat", &ParamConfig::devicestat },
    { "yCertService", &ParamConfig::yCertService },
    { "yCellService", &ParamConfig::yCellService },
    { "yRegistURL", &ParamConfig::yRegistURL },
    { "yLoginURL", &ParamConfig::yLoginURL },
    { "yPassPhone", &ParamConfig::yPassPhone },
    { "yPassMail", &ParamConfig::yPassMail },
    { "yFileList", &ParamConfig::yFileList },
    { "yFileUpload", &ParamConfig::yFileUpload },
    { "yFileDown", &ParamConfig::yFileDown },
    { "yFileDel", &ParamConfig::yFileDel },
    { "yFileNameChk", &ParamConfig::yFileNameChk },
} };

std::string DefaultParamValue(std::string_view key)
{
    static const std::pair<std::string_view, std::string> defaults[] = {
        { "serverName", VELMORA_CA_HOST },
        { "serverPort", "80" },
        { "ocxVersion", "/corvane/ocxJson/ocxVersionCheck.action" },
        { "msgURL", HostAddress("/corvane/servicecenter.html") },
        { "paramURL", "/corvane/param/queryParams.action" },
        { "newCertURL", HostAddress("/ruzovov/applycert.html") },
        { "certdown", "/corvane/certif/getCert.action" },
        { "chromeURL", HostAddress("/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe") },
        { "userInfoURL", "/corvane/printvoucher/getEPMessage.action" },
        { "msgCodeURL", "/corvane/printvoucher/getMessageCode.action" },
        { "userAuthURL", "/corvane/printvoucher/authIdentity.action" },
        { "contentURL", "/corvane/printvoucher/getTailMessage.action" },
        { "resultURL", "/corvane/printvoucher/printResult.action" },
        { "devicestat", "/corvane/device/deviceCount.action" },
        { "yCertService", "/corvane/yunpan/wheComTariffOpen.action" },
        { "yCellService", "/corvane/yunpan/loginWithKey.action" },
        { "yRegistURL", "/corvane/yunpan/preRegistYP.action" },
        { "yLoginURL", "/corvane/yunpan/loginNoKey.action" },
        { "yPassPhone", "/corvane/yunpan/queryPwdByTele.action" },
        { "yPassMail", "/corvane/yunpan/queryPwdByEmail.action" },
        { "yFileList", "/corvane/yunpan/getYPInfo.action" },
        { "yFileUpload", "/corvane/yunpan/upLoadFile.action" },
        { "yFileDown", "/corvane/yunpan/downLoadFilel.action" },
        { "yFileDel", "/corvane/yunpan/deleteFile.action" },
        { "yFileNameChk", "/corvane/yunpan/checkFileRepeat.action" },
    };
    for (const auto& [name, value] : defaults)
        if (name == key)
            return value;
    // An unknown key gets an empty string, not an error.
    return {};
}

std::string ConfigFilePath()
{
    const std::string program = platform::ProgramDir();
    const std::string data = platform::ProgramDataDir();
    const std::string path = platform::JoinPath(data, kConfigFile);
    // When data and program folders match, the shipped file itself is the working copy and no
    // seeding happens.
    if (data == program)
        return path;
    // The user's copy starts as the program folder's config.ini, the read-only default.
    static std::mutex seeding;
    // The mutex stops two threads from both seeing the file missing and both copying it. If the
    // shipped file cannot be read, nothing is written and the path is returned anyway.
    std::lock_guard lock(seeding);
    if (!platform::FileExists(path))
        if (const auto shipped = platform::ReadWholeFile(platform::JoinPath(program, kConfigFile)))
            platform::ReplaceFileAtomically(path, *shipped);
    return path;
}

ParamConfig DefaultParamConfig()
{
    ParamConfig config;
    for (const ParamKey& key : kParamKeys)
        config.*key.member = DefaultParamValue(key.name);
    return config;
}

void LoadParamConfig(ParamConfig& config)
{
    const std::string file = ConfigFilePath();
    // Values are loaded into a fresh object and moved in at the end, so config is replaced whole.
    // Every key missing from the file gets its default.
    ParamConfig loaded;
    for (const ParamKey& key : kParamKeys) {
        std::string value = platform::ReadIniString(file, kSection, key.name, kMissing, kReadCapacity);
        loaded.*key.member = value == kMissing ? DefaultParamValue(key.name) : std::move(value);
    }
    config = std::move(loaded);
}

void StoreParamValues(ParamConfig& config, const std::vector<std::pair<std::string, std::string>>& values)
{
    // An empty list skips the write but still reloads, so config always matches the file
    // afterwards.
    if (!values.empty())
        platform::WriteIniStrings(ConfigFilePath(), kSection, values);
    LoadParamConfig(config);
}
