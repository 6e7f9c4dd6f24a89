// getCert answers a Base64 ZIP of the holder's four certificate files; /admin/certificates manages holders.
#include "CertificateEndpoints.h"

#include "crypto/Base64.h"
#include "platform/Paths.h"
#include "sim/caservice/CertificateRecords.h"
#include "sim/caservice/ZipArchive.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

namespace caservice {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
// Key files of the "longkeys" fault are padded to this size; the key itself fits in the first 2048 bytes.
constexpr std::size_t kLongKeySize = 3000;

struct DemoHolder {
    const char* taxNumber;
    const char* companyName;
    const char* downCode;
    std::int64_t fromDays; // validity relative to the seeding time
    std::int64_t toDays;
};

// One holder valid for two years, one that expires in 20 days, one that expired 10 days ago.
constexpr DemoHolder kDemoHolders[] = {
    { "91350100MA8T2K4X1Q", "福州榕安软件科技有限公司", "A8K3M9Q2", -1, 730 },
    { "91350200MA2Y7H3N5E", "厦门鹭海贸易有限公司", "B7N4P2X6", -710, 20 },
    { "91350500MA31W8L6XR", "泉州刺桐食品有限公司", "C5R8T3W9", -740, -10 },
};

bool CreateSchema(Store& store)
{
    return CertificateRecords(store).CreateTables();
}

// The demo holders; certificates already issued to an unchanged holder are kept.
bool Seed(ServiceContext& context)
{
    CertificateRecords records(context.store);
    const std::int64_t now = std::time(nullptr);
    std::vector<std::string> taxNumbers;
    for (const DemoHolder& holder : kDemoHolders) {
        CertificateRecord record;
        record.taxNumber = holder.taxNumber;
        record.companyName = holder.companyName;
        record.downCode = holder.downCode;
        record.notBefore = now + holder.fromDays * kDay;
        record.notAfter = now + holder.toDays * kDay;
        if (!records.Put(record, true))
            return false;
        taxNumbers.push_back(holder.taxNumber);
    }
    return records.KeepOnly(taxNumbers);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The archive of a set, changed by the holder's fault.
std::optional<std::string> Archive(const CertificateRecord& record)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [name, content] : record.set->Files()) {
        if (record.fault == "missing" && Lower(name) == Lower(record.faultFile))
            continue;
        std::string bytes = *content;
        const bool isKey = bytes.size() < kLongKeySize && std::string_view(name).ends_with(".key");
        if (record.fault == "longkeys" && isKey)
            bytes.append(kLongKeySize - bytes.size(), '\n');
        entries.emplace_back(record.fault == "lowercase" ? Lower(name) : name, std::move(bytes));
    }
    std::optional<std::string> zip = BuildZip(entries);
    // Half an archive: its central directory is gone.
    if (zip && record.fault == "corrupt")
        zip->resize(zip->size() / 2);
    return zip;
}

void Reply(Exchange& exchange, const char* code, const std::string& message)
{
    Json::Value reply(Json::objectValue);
    reply["resultCode"] = code;
    reply["resultMsg"] = message;
    exchange.SendJson(reply);
}

// Codes: "1" success with the archive; "0" incomplete request or busy service; "2" no certificate for the
// tax number; "3" wrong download code; "4" download code already used; "5" issuing failed.
void GetCert(Exchange& exchange)
{
    const std::string identity = exchange.Param("identity");
    const std::string downCode = exchange.Param("downCode");
    if (identity.empty() || downCode.empty())
        return Reply(exchange, "0", "税号和下载码不能为空");
    CertificateRecords records(exchange.context.store);
    std::optional<CertificateRecord> record = records.Find(identity);
    if (!record)
        return Reply(exchange, "2", "该税号没有待下载的证书");
    if (record->downCode != downCode)
        return Reply(exchange, "3", "下载码错误");
    if (record->singleUse && record->downloads > 0)
        return Reply(exchange, "4", "下载码已使用，请重新申请");
    if (record->fault == "code0")
        return Reply(exchange, "0", "系统繁忙，请稍后再试");
    std::string error;
    std::optional<std::string> archive;
    if (records.Issued(*record, AuthorityDir(exchange.context.dataDir), error))
        archive = Archive(*record);
    if (!archive)
        return Reply(exchange, "5", "证书签发失败");
    records.CountDownload(identity);
    Reply(exchange, "1", crypto::Base64Encode(*archive));
}

// POST /admin/certificates?identity=&name=&downCode=[&days=N][&expiredDays=N][&singleUse=1]: adds or
// replaces a holder, valid from a day ago for N days (default 730), or expired N days ago.
void AdminPut(Exchange& exchange)
{
    CertificateRecord record;
    record.taxNumber = exchange.Param("identity");
    record.companyName = exchange.Param("name");
    record.downCode = exchange.Param("downCode");
    record.singleUse = exchange.Param("singleUse") == "1";
    const std::int64_t now = std::time(nullptr);
    const long days = exchange.HasParam("days") ? std::atol(exchange.Param("days").c_str()) : 730;
    const long expired = std::atol(exchange.Param("expiredDays").c_str());
    record.notBefore = now - (expired > 0 ? expired + 730 : 1) * kDay;
    record.notAfter = expired > 0 ? now - expired * kDay : now + days * kDay;
    if (record.taxNumber.empty() || record.companyName.empty() || record.downCode.empty() || days <= 0) {
        exchange.response.status = 400;
        return;
    }
    exchange.response.status = CertificateRecords(exchange.context.store).Put(record) ? 200 : 500;
}

// GET /admin/certificates: [{"identity","name","downCode","notBefore","notAfter","downloads","issued"}].
void AdminList(Exchange& exchange)
{
    Json::Value list(Json::arrayValue);
    for (const CertificateRecord& record : CertificateRecords(exchange.context.store).All()) {
        Json::Value item(Json::objectValue);
        item["identity"] = record.taxNumber;
        item["name"] = record.companyName;
        item["downCode"] = record.downCode;
        item["notBefore"] = Json::Int64(record.notBefore);
        item["notAfter"] = Json::Int64(record.notAfter);
        item["downloads"] = Json::Int64(record.downloads);
        item["issued"] = record.set.has_value();
        list.append(item);
    }
    exchange.SendJson(list);
}

// POST /admin/certificates/fault?identity=&kind=corrupt|missing|code0|longkeys|lowercase|none[&file=NAME]
void AdminFault(Exchange& exchange)
{
    static const char* const kinds[] = { "corrupt", "missing", "code0", "longkeys", "lowercase", "none" };
    const std::string kind = exchange.Param("kind");
    if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds)) {
        exchange.response.status = 400;
        return;
    }
    const std::string file = exchange.HasParam("file") ? exchange.Param("file") : "EncPriKey.key";
    const bool ok = CertificateRecords(exchange.context.store)
                        .SetFault(exchange.Param("identity"), kind == "none" ? "" : kind, file);
    exchange.response.status = ok ? 200 : 404;
}

// POST /admin/certificates/settings?keyPassword=P: the password of keys issued from now on.
void AdminSettings(Exchange& exchange)
{
    const std::string password = exchange.Param("keyPassword");
    if (password.empty()) {
        exchange.response.status = 400;
        return;
    }
    exchange.response.status
        = CertificateRecords(exchange.context.store).SetKeyPassword(password) ? 200 : 500;
}

void Register(ServiceRouter& router)
{
    router.Get(kGetCertPath, GetCert);
    router.Admin("POST", "/admin/certificates", AdminPut);
    router.Admin("GET", "/admin/certificates", AdminList);
    router.Admin("POST", "/admin/certificates/fault", AdminFault);
    router.Admin("POST", "/admin/certificates/settings", AdminSettings);
}

} // namespace

std::string AuthorityDir(const std::string& dataDir)
{
    return platform::JoinPath(dataDir, "authority");
}

EndpointModule CertificateModule()
{
    return { "certificates", CreateSchema, Seed, Register };
}

} // namespace caservice
