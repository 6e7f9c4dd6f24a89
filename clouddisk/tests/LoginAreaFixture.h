// A login area over the fakes: requests wait until the test finishes them, timers are recorded.
#pragma once

#include "clouddisk/CloudLogin.h"
#include "clouddisk/LoginArea.h"

#include "LoginFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

class LoginAreaFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStart = 1700000000;
    static constexpr const char* kMobile = "13800138000";
    static constexpr const char* kEmail = "demo@velmora.test";

    clouddisk::LoginArea::Hooks Hooks()
    {
        clouddisk::LoginArea::Hooks hooks;
        hooks.run = [this](std::function<int()> request, std::function<void(int)> done) {
            pending.push_back([request, done] { done(request()); });
        };
        hooks.openFileArea = [this] { ++fileAreaOpened; };
        hooks.leave = [this] { ++left; };
        hooks.setTimer = [this](int id, int milliseconds) { timers[id] = milliseconds; };
        hooks.killTimer = [this](int id) { timers.erase(id); };
        return hooks;
    }

    // Runs the requests sent so far, in order, and delivers their results.
    void Finish()
    {
        std::vector<std::function<void()>> now;
        now.swap(pending);
        for (auto& request : now)
            request();
    }
    // The current page's main button, then its request.
    void Click(std::string_view typed)
    {
        area.MainButton(typed);
        Finish();
    }
    clouddisk::LoginPage& Shown() { return *area.Page(area.CurrentPage()); }
    bool TimerRunning(int id) const { return timers.count(id) != 0; }

    clouddisk::CloudLogin login;
    MemoryLoginStore store;
    FakeLoginService service;
    std::int64_t now = kStart;
    std::vector<std::function<void()>> pending;
    std::map<int, int> timers;
    int fileAreaOpened = 0;
    int left = 0;
    clouddisk::LoginArea area { login, store, service, [this] { return now; }, Hooks() };
};
