// CertSearch: the automatic search for certificate sets on this machine's drives.
#pragma once

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace certs {

class CertFacade;

struct CertCandidate {
    std::string path;
    std::string taxId; // empty when EncCert.cer gave none
};

// Runs on a worker thread: it reads the certificate list through the facade (which must not change
// meanwhile), reports the folder being searched through `status` and reads `stop` before every directory
// entry. The walk never follows symbolic links, never enters a folder holding another file system or one
// whose path contains "NorvaleControl", and skips hidden entries (names starting with ".").
class CertSearch {
public:
    enum class Offer { TAKEN, IGNORED, FULL };
    using StatusCallback = std::function<void(const std::string&)>;

    static constexpr int kTableSize = 512;

    CertSearch(const CertFacade& facade, StatusCallback status, const std::atomic<bool>& stop);

    // The fake path, the ServYou folders of every drive root, then every drive root recursively.
    void Run();
    // Candidate acceptance of one certificate set folder.
    Offer offer(const std::string& folder);

    const std::vector<CertCandidate>& Found() const { return m_found; }
    bool TableFull() const { return m_full; }
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

private:
    void Status(const std::string& text) const;
    bool OfferServYouFolders(const std::string& root);
    // True when the table became full, which ends the whole search.
    bool Walk(const std::string& folder);

    const CertFacade& m_facade;
    StatusCallback m_status;
    const std::atomic<bool>& m_stop;
    std::vector<CertCandidate> m_found;
    std::set<std::string> m_mountPoints;
    bool m_full = false;
};

} // namespace certs
