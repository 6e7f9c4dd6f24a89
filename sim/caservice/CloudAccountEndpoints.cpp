// Accounts by mobile with an e-mail address and an 8-digit password "sent" by SMS; admin reads what was sent.
#include "CloudAccountEndpoints.h"

#include "platform/Text.h"
#include "sim/caservice/CloudForms.h"

#include <random>
#include <sstream>

namespace caservice {
namespace {

// mobile and email are each unique; granted is text that AdminAccount reports as canUse; sent
// counts passwords treated as sent, not real messages.
bool CreateSchema(Store& store)
{
    return store.Exec("CREATE TABLE IF NOT EXISTS cloud_tariffs (taxno TEXT PRIMARY KEY);"
                      "CREATE TABLE IF NOT EXISTS cloud_accounts ("
                      " mobile TEXT PRIMARY KEY,"
                      " email TEXT NOT NULL UNIQUE,"
                      " password TEXT NOT NULL,"
                      " tariff TEXT NOT NULL DEFAULT '',"
                      " granted TEXT NOT NULL DEFAULT '1073741824',"
                      " sent INTEGER NOT NULL DEFAULT 0)");
}

// Eight decimal digits drawn one at a time from std::random_device; as a string, leading zeros
// stay, so "00731945" is a possible result.
std::string NewPassword()
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string password;
    for (int i = 0; i < 8; ++i)
        password += static_cast<char>('0' + digit(device));
    return password;
}

// The demo account's password is drawn at seeding; /admin/cloud/account tells it. The first demo taxpayer's
// company has bought the service, so the demo reaches the login pages with its certificate.
bool Seed(ServiceContext& context)
{
    // The lock spans both statements, so no request sees the tables emptied but not yet refilled.
    auto lock = context.store.Lock();
    // Both tables are emptied first, so each seeding drops accounts created by sign-up and gives
    // the demo account a new password.
    return context.store.Exec(
               "DELETE FROM cloud_tariffs; DELETE FROM cloud_accounts;"
               "INSERT INTO cloud_tariffs (taxno) VALUES ('91370100MA3C5E0001'), ('91370100MA3C5E0002'),"
               " ('91350100MA8T2K4X1Q')")
        && context.store
               .Prepare("INSERT INTO cloud_accounts (mobile, email, password, tariff) VALUES"
                        " ('13800138000', 'demo@velmora.test', ?1, '91370100MA3C5E0001')")
               .Bind(1, NewPassword())
               .Run();
}

// The result is sent as a string, so -1 becomes {"result":"-1"}.
void Answer(Exchange& exchange, int result)
{
    Json::Value reply(Json::objectValue);
    reply["result"] = std::to_string(result);
    exchange.SendJson(reply);
}

// The text both forms carry, or empty when they do not open or disagree.
std::string BothForms(const Exchange& exchange, const char* yName, const char* nName)
{
    // The Y and N forms are opened with different keys; the value counts only when both open and
    // give identical text, and two empty texts also yield empty, which every caller treats as
    // failure.
    std::optional<std::string> y = OpenCloudForm(exchange.Param(yName), CloudKey::Y);
    std::optional<std::string> n = OpenCloudForm(exchange.Param(nName), CloudKey::N);
    return y && n && *y == *n ? *y : std::string();
}

// column is spliced into the SQL and must be a fixed column name; only the value is bound. Callers
// pass "mobile" or "email".
bool AccountExists(Store& store, const char* column, const std::string& value)
{
    auto lock = store.Lock();
    Statement& row = store.Prepare(std::string("SELECT 1 FROM cloud_accounts WHERE ") + column + " = ?1");
    row.Bind(1, value);
    return row.Step();
}

// Counts one password "sent" to the account.
void MarkSent(Store& store, const char* column, const std::string& value)
{
    auto lock = store.Lock();
    store.Prepare(std::string("UPDATE cloud_accounts SET sent = sent + 1 WHERE ") + column + " = ?1")
        .Bind(1, value)
        .Run();
}

void TariffCheck(Exchange& exchange)
{
    // comTariff is a plain comma-separated list, not an opened form; "A,91350100MA8T2K4X1Q"
    // answers 1 at the second entry, and an empty parameter reads no entry and answers 0.
    std::istringstream list(exchange.Param("comTariff"));
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    for (std::string taxNo; std::getline(list, taxNo, ',');) {
        Statement& row = store.Prepare("SELECT 1 FROM cloud_tariffs WHERE taxno = ?1");
        row.Bind(1, taxNo);
        if (row.Step())
            return Answer(exchange, 1);
    }
    Answer(exchange, 0);
}

void LoginWithKey(Exchange& exchange)
{
    // Only the N form is needed here: -1 when it does not open, otherwise 1 for a known mobile and
    // 0 for an unknown one.
    std::optional<std::string> mobile = OpenCloudForm(exchange.Param("userIdN"), CloudKey::N);
    if (!mobile)
        return Answer(exchange, -1);
    Answer(exchange, AccountExists(exchange.context.store, "mobile", *mobile) ? 1 : 0);
}

void SignUp(Exchange& exchange)
{
    const std::string mobile = BothForms(exchange, "userIdY", "userIdN");
    const std::string email = BothForms(exchange, "emailY", "emailN");
    std::optional<std::string> tariff = OpenCloudForm(exchange.Param("comTariff"), CloudKey::Y);
    Store& store = exchange.context.store;
    // An existing mobile answers 0 like a bad form, while a taken e-mail address has its own code
    // 3; the mobile check comes first, so a request with both taken answers 0.
    if (mobile.empty() || email.empty() || !tariff || AccountExists(store, "mobile", mobile))
        return Answer(exchange, 0);
    if (AccountExists(store, "email", email))
        return Answer(exchange, 3);
    // The existence checks release their locks before this one is taken; a duplicate mobile or
    // email that appears in between is rejected by the UNIQUE columns, and the answer is then 0.
    auto lock = store.Lock();
    // sent starts at 1, counting the password treated as sent at sign-up.
    const bool stored = store
                            .Prepare("INSERT INTO cloud_accounts (mobile, email, password, tariff, sent)"
                                     " VALUES (?1, ?2, ?3, ?4, 1)")
                            .Bind(1, mobile)
                            .Bind(2, email)
                            .Bind(3, NewPassword())
                            .Bind(4, *tariff)
                            .Run();
    Answer(exchange, stored ? 1 : 0);
}

void LoginWithPassword(Exchange& exchange)
{
    const std::string mobile = BothForms(exchange, "userIdY", "userIdN");
    if (mobile.empty())
        return Answer(exchange, -1);
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& row = store.Prepare("SELECT 1 FROM cloud_accounts WHERE mobile = ?1 AND password = ?2");
    // The password parameter is converted from GBK to UTF-8 before it is compared with the stored
    // text; -1 means unreadable forms, 0 no matching account.
    row.Bind(1, mobile).Bind(2, platform::GbkToUtf8(exchange.Param("passWord")));
    Answer(exchange, row.Step() ? 1 : 0);
}

void PasswordBySms(Exchange& exchange)
{
    const std::string mobile = BothForms(exchange, "userIdY", "userIdN");
    // Codes: 0 unreadable forms, 3 no account with this mobile, 1 counted; nothing is sent, only
    // the sent counter rises.
    if (mobile.empty())
        return Answer(exchange, 0);
    if (!AccountExists(exchange.context.store, "mobile", mobile))
        return Answer(exchange, 3);
    MarkSent(exchange.context.store, "mobile", mobile);
    Answer(exchange, 1);
}

void PasswordByEmail(Exchange& exchange)
{
    const std::string email = BothForms(exchange, "emailY", "emailN");
    // Same codes as PasswordBySms, keyed by the e-mail address instead of the mobile.
    if (email.empty())
        return Answer(exchange, 0);
    if (!AccountExists(exchange.context.store, "email", email))
        return Answer(exchange, 3);
    MarkSent(exchange.context.store, "email", email);
    Answer(exchange, 1);
}

// GET /admin/cloud/account?mobile=M or ?email=E: the account with its password and the number of
// passwords sent.
void AdminAccount(Exchange& exchange)
{
    // When both email and mobile are given, email is used.
    const bool byMail = exchange.HasParam("email");
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& row
        = store.Prepare(byMail ? "SELECT mobile, email, password, granted, sent FROM cloud_accounts"
                                 " WHERE email = ?1"
                               : "SELECT mobile, email, password, granted, sent FROM cloud_accounts"
                                 " WHERE mobile = ?1");
    row.Bind(1, exchange.Param(byMail ? "email" : "mobile"));
    if (!row.Step()) {
        exchange.response.status = 404;
        return;
    }
    Json::Value account(Json::objectValue);
    account["mobile"] = row.Text(0);
    account["email"] = row.Text(1);
    account["password"] = row.Text(2);
    // The granted column is reported under the name canUse.
    account["canUse"] = row.Text(3);
    account["sent"] = Json::Int64(row.Int(4));
    exchange.SendJson(account);
}

// POST /admin/cloud/tariffs?taxno=T: the company of T has bought the cloud service.
void AdminAddTariff(Exchange& exchange)
{
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    // An empty taxno is refused with 400; INSERT OR IGNORE makes a tax number already listed still
    // answer 200.
    const bool ok = !exchange.Param("taxno").empty()
        && store.Prepare("INSERT OR IGNORE INTO cloud_tariffs (taxno) VALUES (?1)")
               .Bind(1, exchange.Param("taxno"))
               .Run();
    exchange.response.status = ok ? 200 : 400;
}

// POST /admin/cloud/space?mobile=M&canUse=T: the granted space text of the account (for example "0").
void AdminSetSpace(Exchange& exchange)
{
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& update = store.Prepare("UPDATE cloud_accounts SET granted = ?1 WHERE mobile = ?2");
    // The granted text is stored as given, without checking that it is a number; 400 only when the
    // statement fails.
    const bool ok = update.Bind(1, exchange.Param("canUse")).Bind(2, exchange.Param("mobile")).Run();
    exchange.response.status = ok ? 200 : 400;
}

void Register(ServiceRouter& router)
{
    // Every client route here is POST; the admin routes go through router.Admin with their own
    // methods.
    router.Post("/corvane/yunpan/wheComTariffOpen.action", TariffCheck);
    router.Post("/corvane/yunpan/loginWithKey.action", LoginWithKey);
    router.Post("/corvane/yunpan/preRegistYP.action", SignUp);
    router.Post("/corvane/yunpan/loginNoKey.action", LoginWithPassword);
    router.Post("/corvane/yunpan/queryPwdByTele.action", PasswordBySms);
    router.Post("/corvane/yunpan/queryPwdByEmail.action", PasswordByEmail);
    router.Admin("GET", "/admin/cloud/account", AdminAccount);
    router.Admin("POST", "/admin/cloud/tariffs", AdminAddTariff);
    router.Admin("POST", "/admin/cloud/space", AdminSetSpace);
}

} // namespace

EndpointModule CloudAccountModule()
{
    // Name, schema creation, seeding and route registration, for the endpoint framework to call.
    return { "cloud accounts", CreateSchema, Seed, Register };
}

} // namespace caservice
