// Files stored enciphered as the client sends them, piece by piece per (user, file name); offsets count
// enciphered bytes. Admin faults: a wrong beginLength in download replies, a file list without failForms, an
// upload that fails half-way.
#include "CloudFileEndpoints.h"

#include "platform/Text.h"
#include "sim/caservice/CloudForms.h"
#include "sim/caservice/CloudPieces.h"

#include <ctime>

namespace caservice {
namespace {

// Each upload of a (mobile, name) pair gets a cloud_files row whose length counts the enciphered
// bytes stored so far and whose complete flag turns 1 with the last piece. The (file, begin)
// primary key of cloud_pieces refuses a second piece at the same offset of one file. cloud_faults
// holds how many more uses each fault name has left.
bool CreateSchema(Store& store)
{
    return store.Exec(
        "CREATE TABLE IF NOT EXISTS cloud_files ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " mobile TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " length INTEGER NOT NULL DEFAULT 0,"
        " complete INTEGER NOT NULL DEFAULT 0,"
        " updated INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS cloud_files_owner ON cloud_files (mobile, name);"
        "CREATE TABLE IF NOT EXISTS cloud_pieces ("
        " file INTEGER NOT NULL,"
        " begin INTEGER NOT NULL,"
        " length INTEGER NOT NULL,"
        " body BLOB NOT NULL,"
        " PRIMARY KEY (file, begin));"
        "CREATE TABLE IF NOT EXISTS cloud_faults (name TEXT PRIMARY KEY, times INTEGER NOT NULL)");
}

bool Seed(ServiceContext& context)
{
    auto lock = context.store.Lock();
    // Seeding leaves the cloud disk with no files, no pieces and no fault armed.
    return context.store.Exec("DELETE FROM cloud_pieces; DELETE FROM cloud_files; DELETE FROM cloud_faults");
}

void Answer(Exchange& exchange, int result)
{
    // Every short answer is an object holding only "result" as a string, e.g. {"result":"0"}.
    Json::Value reply(Json::objectValue);
    reply["result"] = std::to_string(result);
    exchange.SendJson(reply);
}

// Counts one use of a cloud fault; true while it applies.
bool TakeFault(Store& store, const char* name)
{
    auto lock = store.Lock();
    // A missing row or a count of zero means the fault is off. Otherwise the count drops by one
    // and the result of that update is returned, so with times 2 the next two calls give true and
    // the third false.
    Statement& row = store.Prepare("SELECT times FROM cloud_faults WHERE name = ?1");
    if (!row.Bind(1, name).Step() || row.Int(0) <= 0)
        return false;
    return store.Prepare("UPDATE cloud_faults SET times = times - 1 WHERE name = ?1").Bind(1, name).Run();
}

void FileList(Exchange& exchange)
{
    // The mobile comes from the N-form in userIdN inside the Y-enciphered queryContent. When
    // either does not open, the answer is result -1.
    std::optional<Json::Value> content = OpenCloudContent(exchange.Param("queryContent"));
    const std::string mobile = content ? MobileOfMember(*content, "userIdN") : std::string();
    if (mobile.empty())
        return Answer(exchange, -1);
    // A missing count reads as -1 from ContentNumber and is clamped to 0, so LIMIT 0 lists
    // nothing. A curPage that is missing or below 1 reads as page 1.
    const std::int64_t count = std::max<std::int64_t>(ContentNumber(*content, "count"), 0);
    const std::int64_t page = std::max<std::int64_t>(ContentNumber(*content, "curPage"), 1);
    Store& store = exchange.context.store;
    Json::Value reply(Json::objectValue);
    reply["result"] = "1";
    // The fault is counted before this handler takes the store lock, since TakeFault locks the
    // store itself. canUse and alreUse are still sent when the fault strikes.
    const bool withoutForms = TakeFault(store, "noforms");
    auto lock = store.Lock();
    Statement& account = store.Prepare("SELECT granted FROM cloud_accounts WHERE mobile = ?1");
    // canUse is the granted column of the account's cloud_accounts row, or "0" when the mobile has
    // no account.
    reply["canUse"] = account.Bind(1, mobile).Step() ? account.Text(0) : std::string("0");
    Statement& used = store.Prepare(
        "SELECT COALESCE(SUM(length), 0) FROM cloud_files WHERE mobile = ?1 AND complete = 1");
    // alreUse adds up the enciphered lengths of complete files only; partial uploads do not count.
    reply["alreUse"] = std::to_string(used.Bind(1, mobile).Step() ? used.Int(0) : 0);
    if (!withoutForms) {
        Json::Value& forms = reply["failForms"] = Json::Value(Json::arrayValue);
        Statement& rows = store.Prepare("SELECT id, name, updated, length FROM cloud_files"
                                        " WHERE mobile = ?1 AND complete = 1 ORDER BY id LIMIT ?2 OFFSET ?3");
        // Pages are counted from 1: count 10 and curPage 3 give OFFSET 20, the 21st to 30th
        // complete files in id order.
        rows.Bind(1, mobile).Bind(2, count).Bind(3, (page - 1) * count);
        while (rows.Step()) {
            Json::Value form(Json::objectValue);
            // Every member of a form is sent as text, including the id, time and size.
            form["fileid"] = std::to_string(rows.Int(0));
            form["failname"] = rows.Text(1);
            form["failupdatetime"] = std::to_string(rows.Int(2));
            form["failsize"] = std::to_string(rows.Int(3));
            forms.append(form);
        }
    }
    exchange.SendJson(reply);
}

// The body is the Y-form of the URL-encoded JSON text, sent as "multipart/form-data;" without a boundary.
void UploadPiece(Exchange& exchange)
{
    std::optional<UploadedPiece> piece = OpenUploadPiece(exchange.body);
    // A body that does not open, or does not name a user and a file, gets result 0 and changes
    // nothing.
    if (!piece)
        return Answer(exchange, 0);
    const std::string& mobile = piece->mobile;
    const std::string& name = piece->name;
    const std::int64_t begin = piece->begin;
    // The length of the piece is its deciphered-from-Base64 size, which OpenUploadPiece has
    // already matched against the sent pageLength.
    const auto pageLength = static_cast<std::int64_t>(piece->cipher.size());

    Store& store = exchange.context.store;
    // Taken before the transaction, which would undo the count.
    const bool failLength = TakeFault(store, "failpiece");
    auto lock = store.Lock();
    std::int64_t file = 0;
    std::int64_t length = 0;
    // Only the newest incomplete upload of that name is resumed. Uploading a name again after it
    // completed starts a new row at offset 0, and file and length stay 0 when no partial row
    // exists.
    Statement& partial = store.Prepare("SELECT id, length FROM cloud_files WHERE mobile = ?1 AND name = ?2"
                                       " AND complete = 0 ORDER BY id DESC LIMIT 1");
    if (partial.Bind(1, mobile).Bind(2, name).Step()) {
        file = partial.Int(0);
        length = partial.Int(1);
    }
    // No read stays open across the write: the log can then start over after each checkpoint.
    partial.Reset();
    // A piece must start exactly where the stored bytes end. With 4096 bytes stored, a piece at
    // begin 0 gets {"result":"3","length":"4096"} so the client can resume at 4096, and a new
    // upload must start at 0.
    if (begin != length) {
        Json::Value reply(Json::objectValue);
        reply["result"] = "3";
        reply["length"] = std::to_string(length);
        return exchange.SendJson(reply);
    }
    // The piece and the file's new length are stored together or not at all, so that a retry finds the
    // piece's offset free again.
    if (!store.Exec("BEGIN IMMEDIATE"))
        return Answer(exchange, 0);
    // The new file row is made inside the transaction, so a rollback removes it along with the
    // piece. If the insert or the rowid read fails, file stays 0 and nothing is stored.
    if (file == 0) {
        Statement& id = store.Prepare("SELECT last_insert_rowid()");
        if (store.Prepare("INSERT INTO cloud_files (mobile, name) VALUES (?1, ?2)")
                .Bind(1, mobile)
                .Bind(2, name)
                .Run()
            && id.Reset().Step())
            file = id.Int(0);
    }
    const bool last = piece->last;
    // The steps run in order and stop at the first failure. A duplicate offset fails the piece
    // insert, and the failpiece fault stops the chain after the piece is written but before the
    // length update, so the rollback below removes that piece again.
    const bool stored = file != 0
        && store.Prepare("INSERT INTO cloud_pieces (file, begin, length, body) VALUES (?1, ?2, ?3, ?4)")
               .Bind(1, file)
               .Bind(2, begin)
               .Bind(3, pageLength)
               .BindBlob(4, piece->cipher)
               .Run()
        && !failLength
        && store
               .Prepare(
                   "UPDATE cloud_files SET length = length + ?1, complete = ?2, updated = ?3 WHERE id = ?4")
               .Bind(1, pageLength)
               .Bind(2, std::int64_t { last })
               .Bind(3, static_cast<std::int64_t>(std::time(nullptr)))
               .Bind(4, file)
               .Run();
    // Any failure rolls back, including a failed COMMIT, and the answer is then result 0.
    const bool committed = stored && store.Exec("COMMIT");
    if (!committed)
        store.Exec("ROLLBACK");
    Answer(exchange, committed ? 1 : 0);
}

// Answers the enciphered bytes beginLength..endLength in the form the client decodes: URL-encoded JSON.
void DownloadPiece(Exchange& exchange)
{
    std::optional<Json::Value> content = OpenCloudContent(exchange.Param("downContent"));
    const std::string mobile = content ? MobileOfMember(*content, "userIdN") : std::string();
    if (mobile.empty())
        return Answer(exchange, 0);
    // A missing beginLength or endLength reads as -1, which the range check below refuses.
    const std::int64_t begin = ContentNumber(*content, "beginLength");
    const std::int64_t end = ContentNumber(*content, "endLength");
    const std::int64_t fileId = platform::ParseLeadingInteger(ContentText(*content, "fileid"));
    Store& store = exchange.context.store;
    const bool wrongBegin = TakeFault(store, "wrongbegin");
    auto lock = store.Lock();
    Statement& file
        = store.Prepare("SELECT length FROM cloud_files WHERE id = ?1 AND mobile = ?2 AND complete = 1");
    // The file must be complete and belong to the mobile. The range is inclusive and must lie
    // inside the file: with a length of 32, begin 8 and end 23 pass, while end 32 or end 7 is
    // refused.
    if (!file.Bind(1, fileId).Bind(2, mobile).Step() || begin < 0 || end < begin || end >= file.Int(0))
        return Answer(exchange, 0);
    // The piece holding `begin`, then every piece up to `end`: two range scans of the primary key.
    Statement& start = store.Prepare("SELECT begin FROM cloud_pieces WHERE file = ?1 AND begin <= ?2"
                                     " ORDER BY begin DESC LIMIT 1");
    // first is the offset of the piece that holds begin, or -1 when no piece starts at or before
    // it.
    const std::int64_t first = start.Bind(1, fileId).Bind(2, begin).Step() ? start.Int(0) : -1;
    std::string slice;
    Statement& pieces
        = store.Prepare("SELECT body FROM cloud_pieces WHERE file = ?1 AND begin >= ?2 AND begin <= ?3"
                        " ORDER BY begin");
    // Pieces lie end to end, because each upload must begin at the stored length, so joining the
    // pieces from first up to the one that starts at or before end gives contiguous bytes from
    // first.
    pieces.Bind(1, fileId).Bind(2, first).Bind(3, end);
    while (pieces.Step())
        slice += pieces.Blob(0);
    // With 16-byte pieces at 0, 16 and 32, a request for 20 to 27 gives first 16 and one piece of
    // 16 bytes. It needs 27 - 16 + 1 = 12 of them, and the reply is the 8 bytes at slice offset 4.
    if (first < 0 || static_cast<std::int64_t>(slice.size()) < end - first + 1)
        return Answer(exchange, 0);
    // slice is a local string, so the lock is released before the reply is coded.
    lock.unlock();
    const std::string_view wanted = std::string_view(slice).substr(
        static_cast<std::size_t>(begin - first), static_cast<std::size_t>(end - begin + 1));
    exchange.response.status = 200;
    // With the fault, the reply claims beginLength + 1 while its bytes still start at begin.
    exchange.response.set_content(
        DownloadReplyText(wrongBegin ? begin + 1 : begin, wanted), "text/plain;charset=UTF-8");
}

void DeleteFile(Exchange& exchange)
{
    std::optional<Json::Value> content = OpenCloudContent(exchange.Param("deleContent"));
    const std::string mobile = content ? MobileOfMember(*content, "userIdN") : std::string();
    if (mobile.empty())
        return Answer(exchange, 0);
    const std::int64_t fileId = platform::ParseLeadingInteger(ContentText(*content, "fileid"));
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    // The file must belong to the mobile, but here an incomplete upload may be deleted too.
    Statement& owned = store.Prepare("SELECT 1 FROM cloud_files WHERE id = ?1 AND mobile = ?2");
    if (!owned.Bind(1, fileId).Bind(2, mobile).Step())
        return Answer(exchange, 0);
    // The pieces go first, then the file row; the result is 1 only when both deletes succeed.
    const bool deleted = store.Prepare("DELETE FROM cloud_pieces WHERE file = ?1").Bind(1, fileId).Run()
        && store.Prepare("DELETE FROM cloud_files WHERE id = ?1").Bind(1, fileId).Run();
    Answer(exchange, deleted ? 1 : 0);
}

// "userIdN=<hex>&fileName=<GBK name>": the name is not encoded, so everything after "&fileName=" is the name.
void NameCheck(Exchange& exchange)
{
    const std::string_view body = exchange.body;
    constexpr std::string_view kUser = "userIdN=";
    constexpr std::string_view kName = "&fileName=";
    const std::size_t nameAt = body.find(kName);
    // The body must start with userIdN= and contain &fileName=. The hex form holds no '&', so the
    // first "&fileName=" is the separator, and a name that itself contains that text stays whole.
    if (body.substr(0, kUser.size()) != kUser || nameAt == std::string_view::npos)
        return Answer(exchange, 0);
    std::optional<std::string> mobile
        = OpenCloudForm(body.substr(kUser.size(), nameAt - kUser.size()), CloudKey::N);
    const std::string name = platform::GbkToUtf8(body.substr(nameAt + kName.size()));
    if (!mobile)
        return Answer(exchange, 0);
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    Statement& row
        = store.Prepare("SELECT 1 FROM cloud_files WHERE mobile = ?1 AND name = ?2 AND complete = 1");
    // Only a complete file counts as a repeat; an unfinished upload of the same name gives 0.
    Answer(exchange, row.Bind(1, *mobile).Bind(2, name).Step() ? 1 : 0);
}

// POST /admin/cloud/faults?wrongbegin=N&noforms=N&failpiece=N: the next N download replies carry
// beginLength + 1; the next N file lists come without failForms; the next N uploads fail after their piece
// is written, when the file's new length is recorded.
void AdminCloudFaults(Exchange& exchange)
{
    Store& store = exchange.context.store;
    auto lock = store.Lock();
    // Only the faults named in the query change; the others keep their remaining counts.
    for (const char* name : { "wrongbegin", "noforms", "failpiece" }) {
        if (!exchange.HasParam(name))
            continue;
        // The count is set, not added to, so N = 0 turns a fault off.
        store
            .Prepare("INSERT INTO cloud_faults (name, times) VALUES (?1, ?2) ON CONFLICT(name) DO UPDATE SET "
                     "times = ?2")
            .Bind(1, name)
            .Bind(2, platform::ParseLeadingInteger(exchange.Param(name)))
            .Run();
    }
    exchange.response.status = 200;
}

void Register(ServiceRouter& router)
{
    // The five client routes are all POST; the fault route goes through router.Admin, which guards
    // the /admin/ paths.
    router.Post("/corvane/yunpan/getYPInfo.action", FileList);
    router.Post("/corvane/yunpan/upLoadFile.action", UploadPiece);
    router.Post("/corvane/yunpan/downLoadFilel.action", DownloadPiece);
    router.Post("/corvane/yunpan/deleteFile.action", DeleteFile);
    router.Post("/corvane/yunpan/checkFileRepeat.action", NameCheck);
    router.Admin("POST", "/admin/cloud/faults", AdminCloudFaults);
}

} // namespace

EndpointModule CloudFileModule()
{
    // The module's name, its schema step, its seed step and its route registration, in that order.
    return { "cloud files", CreateSchema, Seed, Register };
}

} // namespace caservice
