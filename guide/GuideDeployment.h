// Pellora's deployment values: the service it downloads from and the addresses it opens or writes out.
#pragma once

#include "config/BuiltinSettings.h"
#include "config/ParamConfig.h"

#include <string>

namespace guide {

struct GuideDeployment {
    ParamConfig service; // serverName, serverPort and certdown are set; the download uses nothing else
    std::string caSite; // the CA's web site: the window's link, page 7 and the error catalogue
    std::string controlPackage; // the control package, written out in the error catalogue
    std::string taxSite; // the tax bureau's online service page, opened by "完成" of the import page
};

// "Pellora.ini" beside the program.
std::string GuideDeploymentFile();

// The built-in values (the CA host of the build, port 80, the certificate path, the default addresses),
// each replaced by its key in [Deployment] of Pellora.ini when the file gives it: serverName, serverPort,
// certdown, CaSiteAddress, ControlPackageAddress, TaxOfficeAddress.
GuideDeployment LoadGuideDeployment();

} // namespace guide
