// Voucher endpoints over the tables voucher_taxpayers, voucher_codes, voucher_records, voucher_reports
// and voucher_list_fault; admin endpoints under /admin/voucher/.
#include "VoucherEndpoints.h"

#include "sim/caservice/VoucherListEncoding.h"

#include "config/Settings.h"
#include "platform/Clock.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace caservice {
namespace {

// Looked up through ReadSetting on every call rather than kept here.
std::string AccessPassword()
{
    return ReadSetting(setting::kVoucherPassword);
}

std::string KeyY()
{
    return ReadSetting(setting::kDesKeyY);
}

bool CreateSchema(Store& store)
{
    // Creates all five tables in one Exec. The CHECK (id = 1) on voucher_list_fault allows at most
    // one row, the single pending list fault.
    return store.Exec("CREATE TABLE IF NOT EXISTS voucher_taxpayers ("
                      " nsrsbh TEXT PRIMARY KEY,"
                      " compName TEXT NOT NULL,"
                      " compCorpMobile TEXT NOT NULL,"
                      " taxStaffMobile TEXT NOT NULL,"
                      " taxManagerMobile TEXT NOT NULL);"
                      "CREATE TABLE IF NOT EXISTS voucher_codes ("
                      " mobile TEXT PRIMARY KEY,"
                      " code TEXT NOT NULL,"
                      " sentAt TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
                      "CREATE TABLE IF NOT EXISTS voucher_records ("
                      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                      " nsrsbh TEXT NOT NULL,"
                      " period TEXT NOT NULL,"
                      " fields TEXT NOT NULL);"
                      "CREATE INDEX IF NOT EXISTS voucher_records_period ON voucher_records (nsrsbh, period);"
                      "CREATE TABLE IF NOT EXISTS voucher_reports ("
                      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                      " identity TEXT NOT NULL,"
                      " printType TEXT NOT NULL,"
                      " taxNo TEXT NOT NULL);"
                      "CREATE TABLE IF NOT EXISTS voucher_list_fault ("
                      " id INTEGER PRIMARY KEY CHECK (id = 1),"
                      " mode TEXT NOT NULL,"
                      " times INTEGER NOT NULL)");
}

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

int LastDay(int year, int month)
{
    // month must be 1 to 12 because it indexes days directly. A year divisible by 100 but not by
    // 400 is not leap, so its February has 28 days.
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A payment record of `period` ("YYYYMM"); the payment date carries backslashes as the service sends it.
Json::Value DemoRecord(
    const std::string& nsrsbh, const std::string& compName, const std::string& period, int index)
{
    // atoi gives 0 for non-digits, so a malformed period still yields a record, with year or month
    // 0.
    const int year = std::atoi(period.substr(0, 4).c_str());
    const int month = std::atoi(period.substr(4, 2).c_str());
    char text[64];
    Json::Value r(Json::objectValue);
    // The receipt number is built from the period and index + 1: index 0 ends in "0001" and index
    // 11 in "0012".
    std::snprintf(text, sizeof text, "320%s%04d", period.c_str(), index + 1);
    r["SPHM"] = text;
    r["NSRSBH"] = nsrsbh;
    r["NSRMC"] = compName;
    r["NSRSWJGDM"] = "13201060000";
    r["NSRSWJGMC"] = "Norvale省国家税务局第一税务分局";
    r["SSSQ_Q"] = period + "01";
    // A month outside 1 to 12 gets 30, so LastDay is never called with an index outside its table.
    std::snprintf(
        text, sizeof text, "%s%02d", period.c_str(), month >= 1 && month <= 12 ? LastDay(year, month) : 30);
    r["SSSQ_Z"] = text;
    r["SL"] = "0.17";
    r["KSSL"] = "1";
    // The doubled backslash in the format yields one backslash in the text, placed between a
    // four-digit year, a two-digit month and the fixed day 15.
    std::snprintf(text, sizeof text, "%04d\\%02d\\15", year, month);
    r["JKSJ"] = text;
    // The amount varies with index and month: index 1 in month 5 gives 100*2+5 = 205 and
    // (37+5)%100 = 42, so "205.42".
    std::snprintf(text, sizeof text, "%d.%02d", 100 * (index + 1) + month, (index * 37 + month) % 100);
    r["SJJE"] = text;
    // Even indexes make one tax item and odd ones another, so a month with two records shows both
    // kinds.
    r["ZSXMDM"] = index % 2 == 0 ? "10101" : "10104";
    r["ZSXMMC"] = index % 2 == 0 ? "增值税" : "企业所得税";
    r["ZSPMDM"] = "101014001";
    r["ZSPMMC"] = index % 2 == 0 ? "商业(17%)" : "应纳税所得额";
    r["JYLXDM"] = "01";
    r["JYLXMC"] = "申报";
    r["PZZLDM"] = "1";
    r["PZZLMC"] = "电子缴款凭证";
    r["YHZH"] = "6222020100012345678";
    // Only the first record of each month has an empty BZ.
    r["BZ"] = index == 0 ? "" : "正常申报";
    std::snprintf(text, sizeof text, "332%s%06d", period.c_str(), index + 1);
    r["WSPZH"] = text;
    r["ZSSWJGDM"] = "13201060000";
    r["ZSSWJGMC"] = "Norvale省国家税务局第一税务分局";
    std::snprintf(text, sizeof text, "%04d%02d151030", year, month);
    r["WSZKJSJ"] = text;
    return r;
}

bool PutTaxpayer(Store& store, const std::string& nsrsbh, const std::string& name, const std::string& corp,
    const std::string& staff, const std::string& manager)
{
    auto lock = store.Lock();
    // INSERT OR REPLACE overwrites the taxpayer with the same nsrsbh, including all four other
    // columns.
    return store
        .Prepare("INSERT OR REPLACE INTO voucher_taxpayers"
                 " (nsrsbh, compName, compCorpMobile, taxStaffMobile, taxManagerMobile) VALUES (?1, ?2, ?3, "
                 "?4, ?5)")
        .Bind(1, nsrsbh)
        .Bind(2, name)
        .Bind(3, corp)
        .Bind(4, staff)
        .Bind(5, manager)
        .Run();
}

bool PutRecord(Store& store, const std::string& nsrsbh, const std::string& period, const Json::Value& fields)
{
    auto lock = store.Lock();
    // The fields are kept as one compact JSON text, which StoredRecords parses back.
    return store.Prepare("INSERT INTO voucher_records (nsrsbh, period, fields) VALUES (?1, ?2, ?3)")
        .Bind(1, nsrsbh)
        .Bind(2, period)
        .Bind(3, Compact(fields))
        .Run();
}

std::string PeriodText(int year, int month)
{
    char text[16];
    // Zero-padded so that periods compare correctly as text, which the BETWEEN in StoredRecords
    // relies on.
    std::snprintf(text, sizeof text, "%04d%02d", year, month);
    return text;
}

bool Seed(ServiceContext& context)
{
    Store& store = context.store;
    // Wipes all five tables, including pending codes, reports and the list fault, before writing
    // the demo data.
    if (!store.Exec("DELETE FROM voucher_taxpayers; DELETE FROM voucher_codes; DELETE FROM voucher_records;"
                    " DELETE FROM voucher_reports; DELETE FROM voucher_list_fault"))
        return false;
    struct Demo {
        const char* nsrsbh;
        const char* name;
        const char* corp;
        const char* staff;
        const char* manager;
        int perMonth;
    };
    // Two demo taxpayers: the first gets two records per month and the second gets one.
    const Demo demos[] = {
        { "91320100MA1XDEMO01", "Norvale示范科技有限公司", "13900000001", "13900000002", "13900000003", 2 },
        { "91320200MA1XDEMO02", "Norvale示范商贸有限公司", "13911112222", "1391111333", "", 1 },
    };
    // Records cover the twelve months ending with the current one, counted back from the local
    // clock.
    const platform::LocalTime now = platform::NowLocal();
    for (const Demo& demo : demos) {
        if (!PutTaxpayer(store, demo.nsrsbh, demo.name, demo.corp, demo.staff, demo.manager))
            return false;
        for (int back = 0; back < 12; ++back) {
            // Months are counted as year*12 + month-1, so stepping back crosses year ends: from
            // month 3, back = 3 gives an index whose remainder is 11, which is month 12 of the
            // previous year.
            const int index = now.year * 12 + now.month - 1 - back;
            const std::string period = PeriodText(index / 12, index % 12 + 1);
            for (int k = 0; k < demo.perMonth; ++k)
                if (!PutRecord(store, demo.nsrsbh, period, DemoRecord(demo.nsrsbh, demo.name, period, k)))
                    return false;
        }
    }
    return true;
}

void SendResult(Exchange& exchange, const std::string& result)
{
    Json::Value reply(Json::objectValue);
    reply["result"] = result;
    exchange.SendJson(reply);
}

void GetContacts(Exchange& exchange)
{
    const std::string nsrsbh = exchange.Param("nsrsbh");
    const std::string password = exchange.Param("password");
    // Result codes: "2" for a missing parameter, "9" for a wrong password, "0" for an unknown
    // nsrsbh, and "1" with the contacts.
    if (nsrsbh.empty() || password.empty())
        return SendResult(exchange, "2");
    if (password != AccessPassword())
        return SendResult(exchange, "9");
    Json::Value reply(Json::objectValue);
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& row = store
                         .Prepare("SELECT compName, compCorpMobile, taxStaffMobile, taxManagerMobile"
                                  " FROM voucher_taxpayers WHERE nsrsbh = ?1")
                         .Bind(1, nsrsbh);
    if (!row.Step())
        return SendResult(exchange, "0");
    reply["result"] = "1";
    reply["compName"] = row.Text(0);
    reply["compCorpMobile"] = row.Text(1);
    reply["taxStaffMobile"] = row.Text(2);
    reply["taxManagerMobile"] = row.Text(3);
    exchange.SendJson(reply);
}

bool IsContact(Store& store, const std::string& mobile, const std::string& nsrsbh)
{
    auto lock = store.Lock();
    // An empty nsrsbh drops the taxpayer condition, so the mobile then only needs to appear in one
    // of the three mobile columns of any taxpayer.
    return store
        .Prepare("SELECT 1 FROM voucher_taxpayers WHERE (?1 = '' OR nsrsbh = ?1)"
                 " AND ?2 IN (compCorpMobile, taxStaffMobile, taxManagerMobile)")
        .Bind(1, nsrsbh)
        .Bind(2, mobile)
        .Step();
}

// The code is "sent" by keeping it; /admin/voucher/codes shows it.
void GetCode(Exchange& exchange)
{
    const std::string mobile = exchange.Param("mobile");
    Store& store = exchange.context.store;
    // Only a mobile listed for some taxpayer gets a code. Any other mobile gets "0", and nothing
    // is stored.
    if (mobile.empty() || !IsContact(store, mobile, {}))
        return SendResult(exchange, "0");
    std::random_device device;
    char code[8];
    // Six digits with leading zeros, e.g. 4217 becomes "004217". The 8-byte buffer holds those six
    // digits and the terminator.
    std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(device() % 1000000));
    auto lock = store.Lock();
    // One code per mobile: a new request replaces the previous code and its time.
    const bool kept = store
                          .Prepare("INSERT OR REPLACE INTO voucher_codes (mobile, code, sentAt)"
                                   " VALUES (?1, ?2, CURRENT_TIMESTAMP)")
                          .Bind(1, mobile)
                          .Bind(2, std::string(code))
                          .Run();
    SendResult(exchange, kept ? "1" : "-1");
}

void AuthIdentity(Exchange& exchange)
{
    const std::string identity = exchange.Param("identity");
    const std::string mobile = exchange.Param("mobile");
    const std::string code = exchange.Param("password");
    Store& store = exchange.context.store;
    // The mobile must belong to the taxpayer named by identity. The code is then compared with the
    // last one kept for that mobile.
    if (identity.empty() || mobile.empty() || code.empty() || !IsContact(store, mobile, identity))
        return SendResult(exchange, "0");
    auto lock = store.Lock();
    const bool matches = store.Prepare("SELECT 1 FROM voucher_codes WHERE mobile = ?1 AND code = ?2")
                             .Bind(1, mobile)
                             .Bind(2, code)
                             .Step();
    SendResult(exchange, matches ? "1" : "0");
}

// The fault of the next voucher list answer, counting one use: "", "oddhex", "nospxxs", "many" or "nobz".
std::string TakeListFault(Store& store)
{
    // times counts the remaining uses: 1 removes the row after this use, more than 1 decrements,
    // and -1 is never changed, so that fault stays until reset. With times 2 the mode is returned
    // for two answers, then no more.
    auto lock = store.Lock();
    Statement& row = store.Prepare("SELECT mode, times FROM voucher_list_fault WHERE id = 1");
    if (!row.Step())
        return {};
    const std::string mode = row.Text(0);
    const std::int64_t times = row.Int(1);
    if (times == 1)
        store.Prepare("DELETE FROM voucher_list_fault").Run();
    else if (times > 1)
        store.Prepare("UPDATE voucher_list_fault SET times = times - 1").Run();
    return mode;
}

std::vector<Json::Value> StoredRecords(
    Store& store, const std::string& identity, const std::string& start, const std::string& end)
{
    std::vector<Json::Value> records;
    auto lock = store.Lock();
    // Only the first six characters of startTime and endTime are used, so a full date narrows to
    // its month, and both ends are inclusive.
    Statement& rows
        = store
              .Prepare("SELECT fields FROM voucher_records WHERE nsrsbh = ?1 AND period BETWEEN ?2 AND ?3"
                       " ORDER BY period, id")
              .Bind(1, identity)
              .Bind(2, start.substr(0, 6))
              .Bind(3, end.substr(0, 6));
    Json::CharReaderBuilder builder;
    while (rows.Step()) {
        Json::Value fields;
        std::string errors;
        std::istringstream in(rows.Text(0));
        // Rows whose stored text fails to parse are skipped, not reported.
        if (Json::parseFromStream(builder, in, &fields, &errors))
            records.push_back(fields);
    }
    return records;
}

void GetList(Exchange& exchange)
{
    const std::string identity = exchange.Param("identity");
    const std::string start = exchange.Param("startTime");
    // Taken before the answer is built, so each list request uses up one count even when encoding
    // then fails.
    const std::string mode = TakeListFault(exchange.context.store);

    std::vector<Json::Value> records;
    const std::string period = start.substr(0, 6);
    // "many" ignores stored data and makes 101 records for the start month. "nobz" makes three
    // records and removes BZ from the second.
    if (mode == "many") {
        for (int i = 0; i < 101; ++i)
            records.push_back(DemoRecord(identity, "Norvale示范科技有限公司", period, i));
    } else if (mode == "nobz") {
        for (int i = 0; i < 3; ++i)
            records.push_back(DemoRecord(identity, "Norvale示范科技有限公司", period, i));
        records[1].removeMember("BZ");
    } else {
        records = StoredRecords(exchange.context.store, identity, start, exchange.Param("endTime"));
    }
    // The XML is encoded with the key from KeyY(), and "nospxxs" passes false as the second
    // argument of VoucherListXml. An empty result gives 500.
    std::optional<std::string> hex = EncodeVoucherList(VoucherListXml(records, mode != "nospxxs"), KeyY());
    if (!hex) {
        exchange.response.status = 500;
        return;
    }
    // Drops the last hex digit, so the answer has an odd number of them.
    if (mode == "oddhex")
        hex->pop_back();
    SendResult(exchange, *hex);
}

void PrintResult(Exchange& exchange)
{
    const std::string identity = exchange.Param("identity");
    const std::string printType = exchange.Param("printType");
    const std::string taxNo = exchange.Param("taxNo");
    // All three parameters are required. Each print report is added as a new row, and ids keep
    // them oldest first.
    if (identity.empty() || printType.empty() || taxNo.empty())
        return SendResult(exchange, "0");
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    const bool kept
        = store.Prepare("INSERT INTO voucher_reports (identity, printType, taxNo) VALUES (?1, ?2, ?3)")
              .Bind(1, identity)
              .Bind(2, printType)
              .Bind(3, taxNo)
              .Run();
    SendResult(exchange, kept ? "1" : "-1");
}

// GET /admin/voucher/codes[?mobile=M]: [{"mobile","code"}], the SMS codes "sent".
void AdminCodes(Exchange& exchange)
{
    Json::Value list(Json::arrayValue);
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    // An empty or absent mobile lists every kept code.
    Statement& rows
        = store.Prepare("SELECT mobile, code FROM voucher_codes WHERE ?1 = '' OR mobile = ?1 ORDER BY mobile")
              .Bind(1, exchange.Param("mobile"));
    while (rows.Step()) {
        Json::Value item(Json::objectValue);
        item["mobile"] = rows.Text(0);
        item["code"] = rows.Text(1);
        list.append(item);
    }
    exchange.SendJson(list);
}

// GET /admin/voucher/reports: [{"identity","printType","taxNo"}], oldest first.
void AdminReports(Exchange& exchange)
{
    Json::Value list(Json::arrayValue);
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& rows = store.Prepare("SELECT identity, printType, taxNo FROM voucher_reports ORDER BY id");
    while (rows.Step()) {
        Json::Value item(Json::objectValue);
        item["identity"] = rows.Text(0);
        item["printType"] = rows.Text(1);
        item["taxNo"] = rows.Text(2);
        list.append(item);
    }
    exchange.SendJson(list);
}

// POST /admin/voucher/listfault?mode=oddhex|nospxxs|many|nobz|none[&times=N]
void AdminListFault(Exchange& exchange)
{
    const std::string mode = exchange.Param("mode");
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    // The old fault is removed first, so "none" just clears it, and an unknown mode both clears it
    // and answers 400.
    bool ok = store.Prepare("DELETE FROM voucher_list_fault").Run();
    if (mode == "oddhex" || mode == "nospxxs" || mode == "many" || mode == "nobz") {
        // A missing, zero, negative or non-numeric times is stored as -1, which TakeListFault
        // never counts down.
        const std::int64_t times
            = exchange.HasParam("times") ? std::atoll(exchange.Param("times").c_str()) : -1;
        ok = ok
            && store.Prepare("INSERT INTO voucher_list_fault (id, mode, times) VALUES (1, ?1, ?2)")
                   .Bind(1, mode)
                   .Bind(2, times > 0 ? times : -1)
                   .Run();
    } else if (mode != "none") {
        ok = false;
    }
    exchange.response.status = ok ? 200 : 400;
}

// POST /admin/voucher/taxpayers?nsrsbh=&compName=&compCorpMobile=&taxStaffMobile=&taxManagerMobile=
void AdminTaxpayer(Exchange& exchange)
{
    // Only nsrsbh is required. The other columns may be empty, and an existing taxpayer is
    // replaced whole.
    const bool ok = !exchange.Param("nsrsbh").empty()
        && PutTaxpayer(exchange.context.store, exchange.Param("nsrsbh"), exchange.Param("compName"),
            exchange.Param("compCorpMobile"), exchange.Param("taxStaffMobile"),
            exchange.Param("taxManagerMobile"));
    exchange.response.status = ok ? 200 : 400;
}

// POST /admin/voucher/records?nsrsbh=&period=YYYYMM[&count=N][&<element>=value...]: adds records whose
// elements take the given values.
void AdminRecords(Exchange& exchange)
{
    const std::string nsrsbh = exchange.Param("nsrsbh");
    const std::string period = exchange.Param("period");
    // count defaults to 1. atoi turns a non-numeric value into 0, which adds nothing and still
    // answers 200.
    const int count = exchange.HasParam("count") ? std::atoi(exchange.Param("count").c_str()) : 1;
    if (nsrsbh.empty() || period.size() != 6 || count < 0 || count > 1000) {
        exchange.response.status = 400;
        return;
    }
    for (int i = 0; i < count; ++i) {
        Json::Value record = DemoRecord(nsrsbh, "Norvale示范科技有限公司", period, i);
        // Each element named in the query overrides that field in every record this call adds.
        for (const std::string& name : VoucherElementNames())
            if (exchange.HasParam(name))
                record[name] = exchange.Param(name);
        // Each record is inserted on its own, so records already added stay in the table when a
        // later insert fails with 500.
        if (!PutRecord(exchange.context.store, nsrsbh, period, record)) {
            exchange.response.status = 500;
            return;
        }
    }
    exchange.response.status = 200;
}

void Register(ServiceRouter& router)
{
    router.Get(kVoucherContactsPath, GetContacts);
    router.Get(kVoucherCodePath, GetCode);
    router.Get(kVoucherAuthPath, AuthIdentity);
    router.Get(kVoucherListPath, GetList);
    router.Get(kVoucherReportPath, PrintResult);
    // Admin routes skip the request log and faults, and the router answers them only with this
    // run's token.
    router.Admin("GET", "/admin/voucher/codes", AdminCodes);
    router.Admin("GET", "/admin/voucher/reports", AdminReports);
    router.Admin("POST", "/admin/voucher/listfault", AdminListFault);
    router.Admin("POST", "/admin/voucher/taxpayers", AdminTaxpayer);
    router.Admin("POST", "/admin/voucher/records", AdminRecords);
}

} // namespace

EndpointModule VoucherModule()
{
    // Supplies schema, seed and registration, as VersionModule does.
    return { "voucher", CreateSchema, Seed, Register };
}

} // namespace caservice
