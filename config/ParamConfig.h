// ParamConfig: the [Param] section of config.ini, the service host, port and endpoints.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// Every key at its default value.
ParamConfig DefaultParamConfig();

// config.ini in the program's data folder; a user's own copy starts from the program folder's file.
std::string ConfigFilePath();

// Reads the 25 keys of [Param]; a missing key, or one whose value is the word "Error", takes its default.
void LoadParamConfig(ParamConfig& config);

// Writes `values` into [Param] in their order (nothing for none) and reloads `config`.
void StoreParamValues(ParamConfig& config, const std::vector<std::pair<std::string, std::string>>& values);
