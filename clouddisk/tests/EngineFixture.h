// A transfer engine fixture: a sandbox, its own ypdata.db, login values, file list and a fake service.
#pragma once

#include "FakeTransferService.h"
#include "TestFiles.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/FileMd5.h"
#include "clouddisk/TransferContext.h"
#include "clouddisk/TransferDb.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <fstream>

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
        sandbox.WriteFile(name, clouddisk::testfiles::Pattern(size, seed));
        return sandbox.Path(name);
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // Requests answered before every further one fails (-1: no limit); the request count starts over.
    void SetBudget(int budget)
    {
        std::lock_guard guard(service.lock);
        service.budget = budget;
        service.calls = 0;
    }
    int Calls()
    {
        std::lock_guard guard(service.lock);
        return service.calls;
    }

    // The user logs out and another one logs in.
    void LogInAs(const std::string& mobile)
    {
        login.loggedIn = false;
        login.SetCurrentMobile(mobile);
        login.loggedIn = true;
    }
    void CloseGate()
    {
        std::lock_guard guard(service.lock);
        service.gateClosed = true;
    }

    template <class Condition> static bool WaitFor(Condition condition)
    {
        return clouddisk::testfiles::WaitFor(condition);
    }

    platform::testsupport::Sandbox sandbox;
    clouddisk::TransferDb db;
    clouddisk::CloudLogin login;
    clouddisk::CloudFileList files;
    FakeTransferService service;
    std::atomic<int> reloads { 0 };
};
