// queryParams, deviceCount and ocxVersionCheck against caservice, with the reply rules' edge cases.
#include "net/tests/ServiceFixture.h"

#include "net/DeviceCount.h"
#include "net/OcxVersionCheck.h"
#include "net/QueryParams.h"
#include "platform/Ini.h"

#include <cstring>

using namespace net;
using net::tests::ServiceFixture;

namespace {

// The fixture alone is enough. Each test drives the operations through m_client and inspects
// m_config and the service's logs.
class RequestOperationsTest : public ServiceFixture { };

} // namespace

TEST_F(RequestOperationsTest, QueryParamsStoresTheServerListAndReloads)
{
    // queryParams asks paramURL for the parameter list and applies it to m_config. transport 0
    // means no curl error, answered means a usable reply came back, and applied 0 means the list
    // was applied.
    QueryParamsResult result = queryParams(m_client);
    EXPECT_EQ(result.transport, 0);
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.applied, 0);
    EXPECT_EQ(m_config.msgURL, m_service.BaseUrl() + "/corvane/servicecenter.html");
    EXPECT_EQ(
        m_config.chromeURL, m_service.BaseUrl() + "/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe");
    // Applied values are also written to config.ini under [Param], so a reload sees them.
    EXPECT_EQ(platform::ReadIniString(ConfigFilePath(), "Param", "msgURL", "", 1024), m_config.msgURL);
    // With no parameters the GET target is the path plus a lone "?".
    EXPECT_EQ(Requests(m_config.paramURL)[0]["target"].asString(), m_config.paramURL + "?");

    // A parameter for the port moves every later request.
    ASSERT_EQ(m_service.AdminPost("/admin/params", { { "name", "serverPort" }, { "value", "1" } }), 200);
    EXPECT_EQ(queryParams(m_client).applied, 0);
    EXPECT_EQ(m_config.serverPort, "1");
    // serverPort is now "1", where nothing listens, so a later request fails at the transport
    // level.
    EXPECT_NE(queryParams(m_client).transport, 0);
}

TEST_F(RequestOperationsTest, QueryParamsWithoutAnswerChangesNothing)
{
    const ParamConfig before = m_config;
    // Only the next request gets status 500; "times" 1 limits the fault to one answer.
    m_service.SetFault(m_config.paramURL, { { "status", "500" }, { "times", "1" } });
    QueryParamsResult result = queryParams(m_client);
    // A 500 returns transport 0 with the reply untouched, so it shows up only as answered being
    // false.
    EXPECT_EQ(result.transport, 0) << "a status is no transport error";
    EXPECT_FALSE(result.answered);
    EXPECT_EQ(m_config.msgURL, before.msgURL);

    // A reply with resultCode 1 counts as answered, but its list is refused. applied becomes -1
    // and msgURL keeps its old value.
    ReplyOnce(m_config.paramURL, R"({"resultCode":1,"list":[{"paramName":"msgURL","paramValue":"x"}]})");
    result = queryParams(m_client);
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.applied, -1);
    EXPECT_EQ(m_config.msgURL, before.msgURL);

    // With the service stopped, curl fails, so transport is nonzero and nothing is answered.
    m_service.Stop();
    result = queryParams(m_client);
    EXPECT_NE(result.transport, 0);
    EXPECT_FALSE(result.answered);
}

TEST_F(RequestOperationsTest, DeviceCountRecordsTheDeviceAndPassesTheCodeOn)
{
    // The service records the id with type "1" and answers result "0", which deviceCount returns
    // as 0.
    EXPECT_EQ(deviceCount(m_client, "0123456789ABCDEF0123456789ABCDEF"), 0);
    Json::Value devices = m_service.AdminGetJson("/admin/devices");
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]["deviceId"].asString(), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(devices[0]["type"].asString(), "1");

    // An empty id returns -1 without a request. The log still holds only the first call.
    EXPECT_EQ(deviceCount(m_client, ""), -1);
    EXPECT_EQ(Requests(m_config.devicestat).size(), 1u) << "an empty id is refused before sending";

    struct Case {
        const char* reply;
        int code;
    };
    // A string of digits becomes its number ("7" gives 7), and a number passes as is. A
    // non-numeric string or a missing result gives 0. An array or object result, a top-level array
    // or string, invalid JSON, or a comment alone gives -1.
    const Case cases[] = {
        { R"({"result":"7"})", 7 },
        { R"({"result":-1})", -1 },
        { R"({"result":"ok"})", 0 },
        { R"({})", 0 },
        { R"({"result":[1]})", -1 },
        { R"({"result":{"a":1}})", -1 },
        { R"([{"result":"5"}])", -1 },
        { R"("text")", -1 },
        { "not json", -1 },
        { "// only a comment", -1 },
    };
    // ReplyOnce replaces only the next answer, so each case is sent against a fresh reply.
    for (const Case& c : cases) {
        ReplyOnce(m_config.devicestat, c.reply);
        EXPECT_EQ(deviceCount(m_client, "ID"), c.code) << c.reply;
    }
    // Both a body that is not JSON and a 500 status give -1.
    m_service.SetFault(m_config.devicestat, { { "notjson", "1" }, { "times", "1" } });
    EXPECT_EQ(deviceCount(m_client, "ID"), -1);
    m_service.SetFault(m_config.devicestat, { { "status", "500" }, { "times", "1" } });
    EXPECT_EQ(deviceCount(m_client, "ID"), -1);
}

TEST_F(RequestOperationsTest, OcxVersionCheckForProgramAndControl)
{
    OcxCheckReply reply;
    // Type "1" with CERTCLIENT gets the setup.exe address, while type "2" further down gets
    // NorvaleControl.exe.
    ASSERT_EQ(ocxVersionCheck(m_client, MakeOcxCheckRequest("CERTCLIENT", "ALL", "ALL", "1"), reply), 0);
    EXPECT_EQ(reply.resultCode, 0);
    EXPECT_STREQ(reply.ocxName, "CERTCLIENT");
    EXPECT_STREQ(reply.ocxVersion, "1.0.0");
    EXPECT_STREQ(reply.ocxType, "1");
    EXPECT_EQ(reply.ocxUrl, m_service.BaseUrl() + "/corvane/uploadFile/setup.exe");
    EXPECT_STREQ(reply.resultDesc, "查询成功");
    // The query names the fields in the fixed order ocxName, sysEvn, bowserEvn, ocxType, with no
    // encoding of these plain values.
    EXPECT_EQ(Requests(m_config.ocxVersion)[0]["target"].asString(),
        m_config.ocxVersion + "?ocxName=CERTCLIENT&sysEvn=ALL&bowserEvn=ALL&ocxType=1");

    OcxCheckReply control;
    ASSERT_EQ(ocxVersionCheck(m_client, MakeOcxCheckRequest("OCX", "WIN7X86", "IE8", "2"), control), 0);
    EXPECT_STREQ(control.ocxName, "OCX");
    EXPECT_EQ(control.ocxUrl, m_service.BaseUrl() + "/corvane/uploadFile/NorvaleControl.exe");

    // The installer address of the answer downloads.
    EXPECT_EQ(m_client.DownloadToFile(control.ocxUrl, m_sandbox.Path("NorvaleControl.exe")), 1);

    OcxCheckReply unknown;
    // For an unknown type the service answers resultCode 1. The call returns -1, and ocxVersion
    // stays empty because data fields are read only when the code is 0.
    EXPECT_EQ(ocxVersionCheck(m_client, MakeOcxCheckRequest("OCX", "WIN7X86", "IE8", "9"), unknown), -1);
    EXPECT_EQ(unknown.resultCode, 1);
    EXPECT_STRNE(unknown.resultDesc, "");
    EXPECT_STREQ(unknown.ocxVersion, "") << "data members stay unread";
}

TEST_F(RequestOperationsTest, OcxVersionCheckReplyRules)
{
    // The address is 17 + 200 = 217 bytes, longer than the ocxUrl field keeps.
    const std::string longUrl = "http://127.0.0.1/" + std::string(200, 'u');
    struct Case {
        std::string reply;
        int result;
        int code;
        std::string version;
    };
    // A missing resultCode counts as 0, and a numeric version becomes the text "2.5". Code "3" is
    // returned with -1 and no data. An array version fails with code 0, while an array code, a
    // top-level array or HTML leave code -1. A leading comment is accepted.
    const Case cases[] = {
        { R"({"ocxVersion":"2.0","ocxName":"OCX","ocxType":"2","ocxUrl":"u"})", 0, 0, "2.0" },
        { R"({"resultCode":0,"ocxVersion":2.5})", 0, 0, "2.5" },
        { R"({"resultCode":"3","resultDesc":"no","ocxVersion":"9"})", -1, 3, "" },
        { R"({"resultCode":"0","ocxVersion":["9"]})", -1, 0, "" },
        { R"({"resultCode":[0],"ocxVersion":"9"})", -1, -1, "" },
        { R"([{"resultCode":"0"}])", -1, -1, "" },
        { "<html>", -1, -1, "" },
        { R"(/* c */ {"resultCode":"0","ocxVersion":"1.2.3"})", 0, 0, "1.2.3" },
    };
    for (const Case& c : cases) {
        ReplyOnce(m_config.ocxVersion, c.reply);
        OcxCheckReply reply;
        EXPECT_EQ(
            ocxVersionCheck(m_client, MakeOcxCheckRequest("OCX", "WIN7X86", "CHROME", "2"), reply), c.result)
            << c.reply;
        EXPECT_EQ(reply.resultCode, c.code) << c.reply;
        EXPECT_EQ(reply.ocxVersion, c.version) << c.reply;
    }

    // Texts are cut to their fields, never across a character.
    std::string chinese;
    // 60 characters of three bytes each make 180 bytes, more than the field holds.
    for (int i = 0; i < 60; ++i)
        chinese += "版";
    ReplyOnce(m_config.ocxVersion,
        R"({"resultCode":"0","resultDesc":")" + chinese + R"(","ocxUrl":")" + longUrl + R"("})");
    OcxCheckReply reply;
    ASSERT_EQ(ocxVersionCheck(m_client, MakeOcxCheckRequest("OCX", "WIN7X86", "CHROME", "2"), reply), 0);
    // The ASCII address keeps exactly its first 127 bytes.
    EXPECT_EQ(std::string(reply.ocxUrl), longUrl.substr(0, 127));
    // Cutting at 126 bytes keeps 42 whole characters; a 43rd would end at byte 129 and is left out
    // entirely rather than split.
    EXPECT_EQ(std::strlen(reply.resultDesc), 126u) << "42 characters of three bytes";

    // A 500 status returns -1 and leaves resultCode at -1.
    m_service.SetFault(m_config.ocxVersion, { { "status", "500" }, { "times", "1" } });
    OcxCheckReply none;
    EXPECT_EQ(ocxVersionCheck(m_client, MakeOcxCheckRequest("OCX", "WIN7X86", "CHROME", "2"), none), -1);
    EXPECT_EQ(none.resultCode, -1);
}

TEST(OcxCheckRequestTest, FieldsAreCutToThirtyOneBytes)
{
    // The 40-byte name is cut to 31 bytes. The browser text is 15 three-byte characters (45
    // bytes), and 31 bytes would split the 11th character (bytes 31 to 33), so 10 characters, 30
    // bytes, are kept.
    OcxCheckRequest request
        = MakeOcxCheckRequest(std::string(40, 'n'), "WIN7X86", "浏览器浏览器浏览器浏览器浏览器", "2");
    EXPECT_EQ(std::string(request.ocxName), std::string(31, 'n'));
    EXPECT_STREQ(request.sysEvn, "WIN7X86");
    EXPECT_EQ(std::string(request.bowserEvn), "浏览器浏览器浏览器浏"); // 30 of 31 bytes
    EXPECT_STREQ(request.ocxType, "2");
}
