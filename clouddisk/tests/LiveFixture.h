// A fixture with caservice on a loopback port and the cloud requests going to it through ServiceClient.
#pragma once

#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/ServiceClientPoster.h"
#include "config/ParamConfig.h"
#include "net/ServiceClient.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <gtest/gtest.h>

class LiveFixture : public ::testing::Test {
protected:
    static constexpr const char* kDemoMobile = "13800138000";

    LiveFixture()
    {
        config = DefaultParamConfig();
        config.serverName = "127.0.0.1";
        config.serverPort = std::to_string(server.Port());
    }

    void SetUp() override { ASSERT_TRUE(server.Running()); }

    // The granted and used space and the listed files of the demo account.
    clouddisk::FileListBlock List()
    {
        clouddisk::FileListBlock block;
        EXPECT_EQ(cloud.RequestWholeList(kDemoMobile, block), 0);
        return block;
    }

    platform::testsupport::Sandbox sandbox;
    caservice::testsupport::CaServiceProcess server { sandbox.Path("caservice") };
    ParamConfig config;
    net::ServiceClient client { config };
    clouddisk::ServiceClientPoster poster { client };
    clouddisk::CloudFileList files;
    clouddisk::CloudService cloud { config, poster, files };
};
