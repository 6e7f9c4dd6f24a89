// SysInfoLoginStore: the login pages' remembered login and counters, kept where CSysInfo keeps them.
#pragma once

#include "clouddisk/LoginStore.h"

namespace cloudui {

class SysInfoLoginStore : public clouddisk::LoginStore {
public:
    int LoadLogin(std::string& mobile, std::string& password) override;
    int SaveLogin(std::string_view mobile, std::string_view password) override;
    int GetLoginErrorCount() override;
    void SetLoginErrorCount(int count) override;
    int GetLoginErrorTime(std::string& time) override;
    void SetLoginErrorTime(std::string_view time) override;
};

} // namespace cloudui
