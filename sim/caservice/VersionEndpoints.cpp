// ocxVersionCheck answers the stored newest version; /admin/versions changes it.
#include "VersionEndpoints.h"

#include "sim/caservice/DemoInstallers.h"

namespace caservice {
namespace {

bool CreateSchema(Store& store)
{
    // IF NOT EXISTS lets this run on a store that already has the table. ocxType is the key, so
    // each type has one row.
    return store.Exec("CREATE TABLE IF NOT EXISTS versions ("
                      " ocxType TEXT PRIMARY KEY,"
                      " ocxName TEXT NOT NULL,"
                      " ocxVersion TEXT NOT NULL,"
                      " ocxUrl TEXT NOT NULL)");
}

bool SetVersion(Store& store, const std::string& type, const std::string& name, const std::string& version,
    const std::string& url)
{
    // The lock is held from Prepare through Run, and the recursive mutex lets Prepare take it
    // again.
    auto lock = store.Lock();
    // Upsert: a new ocxType is inserted, and an existing one has its other three columns replaced.
    return store
        .Prepare("INSERT INTO versions (ocxType, ocxName, ocxVersion, ocxUrl) VALUES (?1, ?2, ?3, ?4)"
                 " ON CONFLICT(ocxType) DO UPDATE SET ocxName = ?2, ocxVersion = ?3, ocxUrl = ?4")
        .Bind(1, type)
        .Bind(2, name)
        .Bind(3, version)
        .Bind(4, url)
        .Run();
}

bool Seed(ServiceContext& context)
{
    // Wipes the table and writes the two default rows. The URLs keep "{base}" so that they follow
    // whatever port the service is bound to when the answer is made.
    return context.store.Exec("DELETE FROM versions")
        && SetVersion(context.store, "1", "CERTCLIENT", kUpdateVersion, "{base}/corvane/uploadFile/setup.exe")
        && SetVersion(
            context.store, "2", "OCX", kControlVersion, "{base}/corvane/uploadFile/NorvaleControl.exe");
}

void OcxVersionCheck(Exchange& exchange)
{
    Json::Value reply(Json::objectValue);
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& row
        = store.Prepare("SELECT ocxName, ocxVersion, ocxType, ocxUrl FROM versions WHERE ocxType = ?1");
    row.Bind(1, exchange.Param("ocxType"));
    // Answers resultCode "1" both for an unknown ocxType and for a stored type whose name differs
    // from the ocxName sent.
    if (!row.Step() || row.Text(0) != exchange.Param("ocxName")) {
        reply["resultCode"] = "1";
        reply["resultDesc"] = "未找到该控件的版本信息";
        exchange.SendJson(reply);
        return;
    }
    reply["resultCode"] = "0";
    reply["resultDesc"] = "查询成功";
    reply["ocxName"] = row.Text(0);
    reply["ocxVersion"] = row.Text(1);
    reply["ocxType"] = row.Text(2);
    // "{base}" is expanded only here, at answer time.
    reply["ocxUrl"] = exchange.context.Expand(row.Text(3));
    exchange.SendJson(reply);
}

// POST /admin/versions?ocxType=&ocxName=&ocxVersion=&ocxUrl=
void AdminSetVersion(Exchange& exchange)
{
    const std::string type = exchange.Param("ocxType");
    // Only ocxType is required. A missing ocxName, ocxVersion or ocxUrl is stored as empty text.
    if (type.empty()) {
        exchange.response.status = 400;
        return;
    }
    const bool ok = SetVersion(exchange.context.store, type, exchange.Param("ocxName"),
        exchange.Param("ocxVersion"), exchange.Param("ocxUrl"));
    exchange.response.status = ok ? 200 : 500;
}

void Register(ServiceRouter& router)
{
    // Registered as GET, so the router also answers it for HEAD and POST.
    router.Get(kOcxVersionCheckPath, OcxVersionCheck);
    router.Admin("POST", "/admin/versions", AdminSetVersion);
}

} // namespace

EndpointModule VersionModule()
{
    return { "versions", CreateSchema, Seed, Register };
}

} // namespace caservice
