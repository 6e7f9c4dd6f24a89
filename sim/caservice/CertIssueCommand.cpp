// Issuing a certificate set from the command line, for provisioning virtual keys and demo folders.
#include "CertIssueCommand.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "sim/caservice/CaService.h"
#include "sim/caservice/CertificateEndpoints.h"
#include "sim/caservice/CertificateRecords.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <ctime>
#include <map>

namespace caservice {
namespace {

// Implements cacert. It parses flag/value pairs and opens the service's store. It makes sure the
// holder has a record with the given name, has CertificateRecords produce the holder's issued set
// from the authority folder, and writes the set's files into the output folder. A holder is stored
// afresh only when missing or when its stored company name differs from --name. A re-stored holder
// keeps its earlier download code unless --code is given; a new holder with no --code gets eight
// characters from RandomCode. Key files are written with ReplaceSecretFile and the others with
// ReplaceFileAtomically.
constexpr const char* kUsage
    = "usage: cacert --data DIR --tax TAX --name NAME --out FOLDER [--code CODE] [--days N]\n"
      "  writes the four files of TAX's certificate set into FOLDER; a new holder (or a\n"
      "  new NAME) is issued a set valid for N days (default 730) and made downloadable\n"
      "  from the service in DIR with CODE (default: a random code)\n";

std::string RandomCode()
{
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    std::string code;
    for (unsigned char byte : bytes)
        code += kAlphabet[byte % (sizeof kAlphabet - 1)];
    return code;
}

} // namespace

int RunCertIssueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::map<std::string, std::string> options;
    // Arguments are read as flag/value pairs, and a repeated flag keeps its last value. The size
    // check below catches repeats: --tax A --tax B gives one entry for two pairs.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2)
        options[args[i]] = args[i + 1];
    const long days = options.count("--days") ? std::atol(options["--days"].c_str()) : 730;
    // An odd argument count, a missing required flag, or a --days that atol reads as 0 or less
    // (non-numeric text included) prints the usage and returns 2.
    if (args.size() % 2 != 0 || options.size() != args.size() / 2 || options["--data"].empty()
        || options["--tax"].empty() || options["--name"].empty() || options["--out"].empty() || days <= 0) {
        err << kUsage;
        return 2;
    }
    for (const auto& [name, value] : options) {
        // Only the six known flags pass; any other name in flag position, such as a value shifted
        // out of place, fails here.
        if (name != "--data" && name != "--tax" && name != "--name" && name != "--out" && name != "--code"
            && name != "--days") {
            err << "unknown option " << name << "\n" << kUsage;
            return 2;
        }
    }
    CaService service(options["--data"]);
    if (!service.Open()) {
        err << "cacert: " << service.Error() << "\n";
        return 1;
    }
    CertificateRecords records(service.Context().store);
    std::optional<CertificateRecord> record = records.Find(options["--tax"]);
    if (!record || record->companyName != options["--name"]) {
        CertificateRecord fresh;
        fresh.taxNumber = options["--tax"];
        fresh.companyName = options["--name"];
        fresh.downCode = options.count("--code") ? options["--code"]
            : record                             ? record->downCode
                                                 : RandomCode();
        const std::int64_t now = std::time(nullptr);
        // A new or renamed holder is valid from one day ago to --days days ahead, 730 by default.
        fresh.notBefore = now - 24 * 60 * 60;
        fresh.notAfter = now + days * 24 * 60 * 60;
        if (fresh.downCode.empty() || !records.Put(fresh)) {
            err << "cacert: cannot store the holder " << fresh.taxNumber << "\n";
            return 1;
        }
        record = std::move(fresh);
    }
    std::string error;
    std::optional<CertificateSet> set = records.Issued(*record, AuthorityDir(options["--data"]), error);
    if (!set) {
        err << "cacert: " << error << "\n";
        return 1;
    }
    const std::string& folder = options["--out"];
    bool ok = platform::MakeDirs(folder);
    for (const auto& [name, content] : set->Files()) {
        const std::string path = platform::JoinPath(folder, name);
        // Once one write fails, ok stays false and the remaining files are not written.
        ok = ok
            && (std::string_view(name).ends_with(".key") ? platform::ReplaceSecretFile(path, *content)
                                                         : platform::ReplaceFileAtomically(path, *content));
    }
    if (!ok) {
        err << "cacert: cannot write the certificate set into " << folder << "\n";
        return 1;
    }
    out << "certificate set of " << record->taxNumber << " written to " << folder << "\n";
    return 0;
}

} // namespace caservice
