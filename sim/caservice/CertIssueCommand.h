// CertIssueCommand: the cacert program, which writes a holder's certificate set into a folder.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace caservice {

// cacert --data DIR --tax TAX --name NAME --out FOLDER [--code CODE] [--days N]
// The holder's set from the store in DIR (the one getCert serves), issued and stored first when the holder
// is new or has another name; writes SignCert.cer, SignPriKey.key (0600), EncCert.cer and EncPriKey.key
// (0600) into FOLDER. Returns the exit code: 0, 1 on failure, 2 on wrong arguments.
int RunCertIssueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace caservice
