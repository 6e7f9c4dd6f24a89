// Reading Pellora.ini.
#include "guide/GuideDeployment.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

namespace guide {

std::string GuideDeploymentFile()
{
    return platform::JoinPath(platform::ProgramDir(), "Pellora.ini");
}

GuideDeployment LoadGuideDeployment()
{
    // Every value, whether for the service or an address, is read with the same capacity.
    constexpr std::size_t kCapacity = 1024;
    const std::string file = GuideDeploymentFile();
    // The path is computed once and shared by all lookups, and every key comes from [Deployment].
    auto value = [&file](std::string_view key, std::string_view builtIn) {
        return platform::ReadIniString(file, "Deployment", key, builtIn, kCapacity);
    };
    // Service keys fall back to DefaultParamValue of the same key. Addresses use the setting's
    // name as the key and its default value as the fallback.
    auto param = [&value](std::string_view key) { return value(key, DefaultParamValue(key)); };
    auto address = [&value](const setting::BuiltinSetting& builtIn) {
        return value(builtIn.name, builtIn.defaultValue);
    };

    // Only three service fields are filled; the rest of `service` keeps its defaults.
    GuideDeployment deployment;
    deployment.service.serverName = param("serverName");
    deployment.service.serverPort = param("serverPort");
    deployment.service.certdown = param("certdown");
    deployment.caSite = address(setting::kCaSiteAddress);
    deployment.controlPackage = address(setting::kControlPackageAddress);
    deployment.taxSite = address(setting::kTaxOfficeAddress);
    return deployment;
}

} // namespace guide
