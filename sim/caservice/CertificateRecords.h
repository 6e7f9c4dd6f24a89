// CertificateRecords: the downloadable certificates in the store, issued on first need and kept.
#pragma once

#include "config/BuiltinSettings.h"
#include "sim/caservice/CertificateSet.h"
#include "sim/caservice/Store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caservice {

// Password of the private keys when the store holds no other (setting "keyPassword"): the one the control
// expects of imported keys.
constexpr std::string_view kDefaultKeyPassword = setting::kCertPassword.defaultValue;

struct CertificateRecord {
    std::string taxNumber;
    std::string companyName;
    std::string downCode;
    std::int64_t notBefore = 0; // seconds since the epoch
    std::int64_t notAfter = 0;
    bool singleUse = false; // the download code works once
    std::int64_t downloads = 0;
    std::string fault; // archive fault: "", "corrupt", "missing", "code0", "longkeys", "lowercase"
    std::string faultFile; // the file left out by "missing"
    std::optional<CertificateSet> set; // empty until issued
};

class CertificateRecords {
public:
    explicit CertificateRecords(Store& store)
        : m_store(store)
    {
    }

    bool CreateTables();
    // Adds or replaces a holder; a replaced holder's certificates are issued anew, unless keepIssued
    // and the company name is unchanged.
    bool Put(const CertificateRecord& record, bool keepIssued = false);
    std::optional<CertificateRecord> Find(const std::string& taxNumber);
    std::vector<CertificateRecord> All();
    // Removes every holder not in the list.
    bool KeepOnly(const std::vector<std::string>& taxNumbers);
    bool CountDownload(const std::string& taxNumber);
    bool SetFault(const std::string& taxNumber, const std::string& fault, const std::string& file);

    std::string KeyPassword();
    bool SetKeyPassword(const std::string& password);

    // The record's certificate set, issued by the authority kept in authorityDir and stored the first
    // time; nothing (with a reason in error) when issuing fails.
    std::optional<CertificateSet> Issued(
        CertificateRecord& record, const std::string& authorityDir, std::string& error);

private:
    bool SaveSet(const std::string& taxNumber, const CertificateSet& set);

    Store& m_store;
};

} // namespace caservice
