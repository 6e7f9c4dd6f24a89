// A transfer engine fixture: a sandbox, its own ypdata.db, login values, file list and a fake service.
#pragma once

#include "FakeTransferService.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/FileMd5.h"
#include "clouddisk/TransferContext.h"
#include "clouddisk/TransferDb.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(db.OpenTransferDb(sandbox.Path("ypdata.db")), 0);
        login.SetCurrentMobile("13800138000");
        login.loggedIn = true;
    }

    clouddisk::TransferContext Context()
    {
        return { service, db, login, files, [this] { ++reloads; } };
    }

    // A file of `size` bytes whose content depends on `seed`.
    std::string MakeFile(const std::string& name, std::size_t size, int seed = 1)
    {
        std::string content(size, '\0');
        std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
        for (char& c : content) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        sandbox.WriteFile(name, content);
        return sandbox.Path(name);
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    template <class Condition>
    static bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    platform::testsupport::Sandbox sandbox;
    clouddisk::TransferDb db;
    clouddisk::CloudLogin login;
    clouddisk::CloudFileList files;
    FakeTransferService service;
    std::atomic<int> reloads { 0 };
};
