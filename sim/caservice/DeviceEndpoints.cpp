// deviceCount counts reports per device id; /admin/devices lists them.
#include "DeviceEndpoints.h"

namespace caservice {
namespace {

bool CreateSchema(Store& store)
{
    // There is one row per pair of device id and type. The times use SQLite's CURRENT_TIMESTAMP
    // text, in UTC.
    return store.Exec("CREATE TABLE IF NOT EXISTS devices ("
                      " deviceId TEXT NOT NULL,"
                      " type TEXT NOT NULL,"
                      " reports INTEGER NOT NULL DEFAULT 0,"
                      " firstSeen TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                      " lastSeen TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                      " PRIMARY KEY (deviceId, type))");
}

bool Seed(ServiceContext& context)
{
    return context.store.Exec("DELETE FROM devices");
}

void DeviceCount(Exchange& exchange)
{
    Json::Value reply(Json::objectValue);
    const std::string deviceId = exchange.Param("deviceId");
    // Without a deviceId, the answer is result -1 with a message, and nothing is stored.
    if (deviceId.empty()) {
        reply["result"] = "-1";
        reply["resultMsg"] = "缺少设备标识";
        exchange.SendJson(reply);
        return;
    }
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    // The first report of a pair inserts reports 1. Each repeat adds one and moves lastSeen, while
    // firstSeen keeps its first value.
    const bool ok = store
                        .Prepare("INSERT INTO devices (deviceId, type, reports) VALUES (?1, ?2, 1)"
                                 " ON CONFLICT(deviceId, type) DO UPDATE SET reports = reports + 1,"
                                 " lastSeen = CURRENT_TIMESTAMP")
                        .Bind(1, deviceId)
                        .Bind(2, exchange.Param("type"))
                        .Run();
    // Success is result "0" here, unlike the cloud endpoints, where 1 means success.
    reply["result"] = ok ? "0" : "-1";
    reply["resultMsg"] = ok ? "成功" : "记录失败";
    exchange.SendJson(reply);
}

// GET /admin/devices: [{"deviceId","type","reports"}].
void AdminDevices(Exchange& exchange)
{
    Json::Value list(Json::arrayValue);
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& rows
        = store.Prepare("SELECT deviceId, type, reports FROM devices ORDER BY firstSeen, deviceId");
    while (rows.Step()) {
        Json::Value item(Json::objectValue);
        item["deviceId"] = rows.Text(0);
        item["type"] = rows.Text(1);
        // reports goes out as a JSON number, while deviceCount's result is text.
        item["reports"] = Json::Int64(rows.Int(2));
        list.append(item);
    }
    exchange.SendJson(list);
}

void Register(ServiceRouter& router)
{
    // The report route is a plain GET; the listing goes through router.Admin.
    router.Get(kDeviceCountPath, DeviceCount);
    router.Admin("GET", "/admin/devices", AdminDevices);
}

} // namespace

EndpointModule DeviceModule()
{
    return { "devices", CreateSchema, Seed, Register };
}

} // namespace caservice
