// The certificates table and the key password setting, with bound parameters throughout.
#include "CertificateRecords.h"

#include "sim/caservice/CertificateAuthority.h"

#include <algorithm>

namespace caservice {
namespace {

// Column order that ReadRecord reads by index; Find and All both select these, so a column added
// here must also be read at the same position there.
constexpr const char* kColumns
    = "taxNumber, companyName, downCode, notBefore, notAfter, singleUse, downloads,"
      " fault, faultFile, signCert, signKey, encCert, encKey";

// Builds a record from the current row of a statement that selects kColumns, in that order.
CertificateRecord ReadRecord(Statement& row)
{
    CertificateRecord record;
    record.taxNumber = row.Text(0);
    record.companyName = row.Text(1);
    record.downCode = row.Text(2);
    record.notBefore = row.Int(3);
    record.notAfter = row.Int(4);
    record.singleUse = row.Int(5) != 0;
    record.downloads = row.Int(6);
    record.fault = row.Text(7);
    record.faultFile = row.Text(8);
    CertificateSet set { row.Text(9), row.Text(10), row.Text(11), row.Text(12) };
    // A set counts as issued only when all four files are non-empty, so a row whose file columns
    // are NULL or partly written reads as not yet issued and Issued issues it again.
    if (!set.signCert.empty() && !set.signKey.empty() && !set.encCert.empty() && !set.encKey.empty())
        record.set = std::move(set);
    return record;
}

} // namespace

bool CertificateRecords::CreateTables()
{
    // Files are kept as bytes in text columns (their length is bound, so zero bytes survive).
    return m_store.Exec("CREATE TABLE IF NOT EXISTS certificates ("
                        " taxNumber TEXT PRIMARY KEY,"
                        " companyName TEXT NOT NULL,"
                        " downCode TEXT NOT NULL,"
                        " notBefore INTEGER NOT NULL,"
                        " notAfter INTEGER NOT NULL,"
                        " singleUse INTEGER NOT NULL DEFAULT 0,"
                        " downloads INTEGER NOT NULL DEFAULT 0,"
                        " fault TEXT NOT NULL DEFAULT '',"
                        " faultFile TEXT NOT NULL DEFAULT '',"
                        " signCert BLOB, signKey BLOB, encCert BLOB, encKey BLOB);"
                        "CREATE TABLE IF NOT EXISTS certificate_settings ("
                        " name TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

bool CertificateRecords::Put(const CertificateRecord& record, bool keepIssued)
{
    // The lock spans the lookup of the old row and the rewrite, so the decision to keep and the
    // write see the same row.
    auto lock = m_store.Lock();
    std::optional<CertificateRecord> old = Find(record.taxNumber);
    // Certificates are kept only when the caller asks, the holder already had a full set, and the
    // company name matches; for example Seed with an unchanged demo holder keeps its set and its
    // old validity dates, while a new company name drops both.
    const bool keep = keepIssued && old && old->set && old->companyName == record.companyName;
    // INSERT OR REPLACE deletes the old row and writes only the listed columns, so the download
    // count starts at zero and the four file columns become NULL; any set is written back
    // separately below.
    Statement& statement
        = m_store.Prepare("INSERT OR REPLACE INTO certificates (taxNumber, companyName, downCode, notBefore, "
                          "notAfter, singleUse,"
                          " downloads, fault, faultFile) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8)");
    statement.Bind(1, record.taxNumber)
        .Bind(2, record.companyName)
        .Bind(3, record.downCode)
        .Bind(4, keep ? old->notBefore : record.notBefore)
        .Bind(5, keep ? old->notAfter : record.notAfter)
        .Bind(6, std::int64_t { record.singleUse })
        .Bind(7, record.fault)
        .Bind(8, record.faultFile);
    if (!statement.Run())
        return false;
    // The kept set goes back into the new row; otherwise a set carried by the record is saved, and
    // without one the holder stays unissued until its first download.
    if (keep)
        return SaveSet(record.taxNumber, *old->set);
    return !record.set || SaveSet(record.taxNumber, *record.set);
}

std::optional<CertificateRecord> CertificateRecords::Find(const std::string& taxNumber)
{
    auto lock = m_store.Lock();
    Statement& row
        = m_store.Prepare(std::string("SELECT ") + kColumns + " FROM certificates WHERE taxNumber = ?1");
    row.Bind(1, taxNumber);
    // No row means the tax number is unknown; the match is exact, so case and spaces count.
    if (!row.Step())
        return std::nullopt;
    return ReadRecord(row);
}

std::vector<CertificateRecord> CertificateRecords::All()
{
    auto lock = m_store.Lock();
    Statement& row
        = m_store.Prepare(std::string("SELECT ") + kColumns + " FROM certificates ORDER BY taxNumber");
    std::vector<CertificateRecord> records;
    while (row.Step())
        records.push_back(ReadRecord(row));
    return records;
}

bool CertificateRecords::KeepOnly(const std::vector<std::string>& taxNumbers)
{
    auto lock = m_store.Lock();
    std::vector<CertificateRecord> records = All();
    for (const CertificateRecord& record : records) {
        // Holders named in the list stay; each other one is deleted with its own statement, and
        // the first failing delete stops with false, leaving earlier deletions in place.
        if (std::find(taxNumbers.begin(), taxNumbers.end(), record.taxNumber) != taxNumbers.end())
            continue;
        if (!m_store.Prepare("DELETE FROM certificates WHERE taxNumber = ?1").Bind(1, record.taxNumber).Run())
            return false;
    }
    return true;
}

bool CertificateRecords::CountDownload(const std::string& taxNumber)
{
    auto lock = m_store.Lock();
    // The counter is raised inside the UPDATE itself, so no separate read is needed; an unknown
    // tax number changes no row.
    return m_store.Prepare("UPDATE certificates SET downloads = downloads + 1 WHERE taxNumber = ?1")
        .Bind(1, taxNumber)
        .Run();
}

bool CertificateRecords::SetFault(
    const std::string& taxNumber, const std::string& fault, const std::string& file)
{
    auto lock = m_store.Lock();
    // Find comes first so an unknown holder gives false, which the fault endpoint answers with
    // 404, since an UPDATE matching no row would not report it.
    return Find(taxNumber)
        && m_store.Prepare("UPDATE certificates SET fault = ?2, faultFile = ?3 WHERE taxNumber = ?1")
               .Bind(1, taxNumber)
               .Bind(2, fault)
               .Bind(3, file)
               .Run();
}

std::string CertificateRecords::KeyPassword()
{
    auto lock = m_store.Lock();
    Statement& row = m_store.Prepare("SELECT value FROM certificate_settings WHERE name = 'keyPassword'");
    // The stored setting wins; without a row the built-in default password is used.
    return row.Step() ? row.Text(0) : std::string(kDefaultKeyPassword);
}

bool CertificateRecords::SetKeyPassword(const std::string& password)
{
    auto lock = m_store.Lock();
    return m_store
        .Prepare("INSERT OR REPLACE INTO certificate_settings (name, value) VALUES ('keyPassword', ?1)")
        .Bind(1, password)
        .Run();
}

std::optional<CertificateSet> CertificateRecords::Issued(
    CertificateRecord& record, const std::string& authorityDir, std::string& error)
{
    // A set already on the record is returned without touching the store or the authority.
    if (record.set)
        return record.set;
    // Held while issuing, so that two first downloads of one holder get the same set.
    auto lock = m_store.Lock();
    // Rereading under the lock picks up a set that a concurrent first download stored meanwhile,
    // and copies it onto the caller's record.
    if (std::optional<CertificateRecord> current = Find(record.taxNumber); current && current->set)
        return record.set = current->set;
    CertificateAuthority authority;
    if (!authority.Open(authorityDir)) {
        error = authority.Error();
        return std::nullopt;
    }
    // Keys are encrypted with the key password current at this moment, so a changed setting
    // affects only holders issued afterwards.
    record.set = authority.Issue(
        record.taxNumber, record.companyName, record.notBefore, record.notAfter, KeyPassword());
    // A set that cannot be stored is dropped rather than returned, so a download never hands out
    // files the store does not hold, and the next download issues again.
    if (!record.set || !SaveSet(record.taxNumber, *record.set)) {
        error = "cannot issue the certificates of " + record.taxNumber;
        record.set.reset();
    }
    return record.set;
}

bool CertificateRecords::SaveSet(const std::string& taxNumber, const CertificateSet& set)
{
    auto lock = m_store.Lock();
    return m_store
        .Prepare("UPDATE certificates SET signCert = ?2, signKey = ?3, encCert = ?4, encKey = ?5"
                 " WHERE taxNumber = ?1")
        .Bind(1, taxNumber)
        .Bind(2, set.signCert)
        .Bind(3, set.signKey)
        .Bind(4, set.encCert)
        .Bind(5, set.encKey)
        .Run();
}

} // namespace caservice
