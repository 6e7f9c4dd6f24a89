// queryParams answers the stored list; /admin/params edits it.
#include "ParamsEndpoints.h"

#include <cstdlib>

namespace caservice {
namespace {

// The UNIQUE constraint on paramName is the conflict target SetParam's upsert depends on.
bool CreateSchema(Store& store)
{
    return store.Exec("CREATE TABLE IF NOT EXISTS params ("
                      " paramId INTEGER PRIMARY KEY AUTOINCREMENT,"
                      " paramName TEXT NOT NULL UNIQUE,"
                      " paramType INTEGER NOT NULL DEFAULT 1,"
                      " paramValue TEXT NOT NULL)");
}

// An upsert under the store lock. A new name inserts a row with a fresh paramId. An existing name
// keeps its paramId, and so its place in the list, while its type and value are replaced; ?2 and
// ?3 are reused in the update clause.
bool SetParam(Store& store, const std::string& name, const std::string& value, std::int64_t type)
{
    auto lock = store.Lock();
    return store
        .Prepare("INSERT INTO params (paramName, paramType, paramValue) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT(paramName) DO UPDATE SET paramType = ?2, paramValue = ?3")
        .Bind(1, name)
        .Bind(2, type)
        .Bind(3, value)
        .Run();
}

// Replaces all rows with the three demo rows. The "{base}" text is stored as written and expanded
// only when QueryParams answers. A failing write stops the loop, leaving the rows written so far.
// Because of AUTOINCREMENT, SQLite does not reuse ids, so reseeded rows get ids after the earlier
// highest rather than restarting at 1.
bool Seed(ServiceContext& context)
{
    // Full addresses point back at this service, whatever port it gets.
    static const std::pair<const char*, const char*> demo[] = {
        { "msgURL", "{base}/corvane/servicecenter.html" },
        { "newCertURL", "{base}/ruzovov/applycert.html" },
        { "chromeURL", "{base}/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe" },
    };
    if (!context.store.Exec("DELETE FROM params"))
        return false;
    for (const auto& [name, value] : demo)
        if (!SetParam(context.store, name, value, 1))
            return false;
    return true;
}

// Answers {"resultCode":0,"list":[{paramId, paramName, paramType, paramValue}, ...]}, ordered by
// paramId, which is insertion order since upserts keep ids.
void QueryParams(Exchange& exchange)
{
    Json::Value reply(Json::objectValue);
    reply["resultCode"] = 0;
    Json::Value& list = reply["list"] = Json::Value(Json::arrayValue);
    Store& store = exchange.context.store;
    // The lock is held across Prepare and the whole Step loop, and until the function ends, so no
    // other thread uses the store while the rows are read.
    auto lock = store.Lock();
    Statement& rows
        = store.Prepare("SELECT paramId, paramName, paramType, paramValue FROM params ORDER BY paramId");
    while (rows.Step()) {
        Json::Value item(Json::objectValue);
        item["paramId"] = Json::Int64(rows.Int(0));
        item["paramName"] = rows.Text(1);
        item["paramType"] = Json::Int64(rows.Int(2));
        // Only the value passes through context.Expand, which is how the stored "{base}" rows
        // reach clients as full addresses; names are returned as stored.
        item["paramValue"] = exchange.context.Expand(rows.Text(3));
        list.append(item);
    }
    exchange.SendJson(reply);
}

// POST /admin/params?name=&value=[&type=]: adds or replaces one element of the list.
void AdminSetParam(Exchange& exchange)
{
    // A missing or empty name answers 400 with no body and changes nothing.
    const std::string name = exchange.Param("name");
    if (name.empty()) {
        exchange.response.status = 400;
        return;
    }
    const std::string type = exchange.Param("type");
    // A missing type stores 1. A type that is not a number, such as "x", becomes 0 through atoll.
    // A missing value stores an empty string.
    const bool ok = SetParam(
        exchange.context.store, name, exchange.Param("value"), type.empty() ? 1 : std::atoll(type.c_str()));
    exchange.response.status = ok ? 200 : 500;
}

// POST /admin/params/delete?name=: removes one element, or all when name is empty.
void AdminDeleteParam(Exchange& exchange)
{
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    const std::string name = exchange.Param("name");
    // Deletes every row when name is empty; a name with no row still answers 200.
    const bool ok = name.empty()
        ? store.Exec("DELETE FROM params")
        : store.Prepare("DELETE FROM params WHERE paramName = ?1").Bind(1, name).Run();
    exchange.response.status = ok ? 200 : 500;
}

// queryParams goes on the regular GET route, while both edits go through router.Admin as POST.
void Register(ServiceRouter& router)
{
    router.Get(kQueryParamsPath, QueryParams);
    router.Admin("POST", "/admin/params", AdminSetParam);
    router.Admin("POST", "/admin/params/delete", AdminDeleteParam);
}

} // namespace

EndpointModule ParamsModule()
{
    // Supplies all three hooks, so this module both creates its table and seeds demo rows.
    return { "params", CreateSchema, Seed, Register };
}

} // namespace caservice
