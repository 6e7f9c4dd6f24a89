// ParamConfig: the [Param] section of config.ini, the service host, port and endpoints.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct ParamConfig {
    std::string serverName;
    std::string serverPort;
    std::string ocxVersion;
    std::string msgURL;
    std::string paramURL;
    std::string newCertURL;
    std::string certdown;
    std::string chromeURL;
    std::string userInfoURL;
    std::string msgCodeURL;
    std::string userAuthURL;
    std::string contentURL;
    std::string resultURL;
    std::string devicestat;
    std::string yCertService;
    std::string yCellService;
    std::string yRegistURL;
    std::string yLoginURL;
    std::string yPassPhone;
    std::string yPassMail;
    std::string yFileList;
    std::string yFileUpload;
    std::string yFileDown;
    std::string yFileDel;
    std::string yFileNameChk;
};

struct ParamKey {
    std::string_view name;
    std::string ParamConfig::*member;
};

// The 25 keys in reading order.
extern const std::array<ParamKey, 25> kParamKeys;

// The value a key takes when config.ini does not give it.
std::string DefaultParamValue(std::string_view key);

// config.ini beside the program.
std::string ConfigFilePath();

// Reads the 25 keys of [Param]; a missing key, or one whose value is the word "Error", takes its default.
void LoadParamConfig(ParamConfig& config);

// Stores the parameter list of a queryParams reply in [Param] and reloads `config`.
// Returns -1 for an empty reply, a non-zero resultCode or a reply that is not an object with a list;
// 0 for a reply that is not JSON (nothing changed) and after a successful store.
int ApplyServerParams(ParamConfig& config, std::string_view reply);
