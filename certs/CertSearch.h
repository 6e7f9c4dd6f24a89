// CertSearch: the automatic search for certificate sets on this machine's drives.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace platform {
class DirectoryLister;
}

namespace certs {

class CertFacade;

// "本机没有找到相关的证书文件，您可手工指定证书。" when nothing was found, else "自动搜索结束。".
std::string CertSearchEndStatus(std::size_t found);

struct CertCandidate {
    std::string path;
    std::string taxId; // empty when EncCert.cer gave none
};

// How a search walks and which offers it takes; the defaults are the certificate page's.
struct CertSearchRules {
    // The NVCA folder itself is offered, when it is a set, before its subfolders.
    bool offerNvcaFolder = false;
    // Waited after showing each NVCA folder; a stop ends the wait.
    std::chrono::milliseconds nvcaPause { 0 };
    // Every drive root is searched recursively after the NVCA folders.
    bool walkDrives = true;
    // Only an equal path makes a duplicate; otherwise an equal last folder name or tax number does too.
    bool duplicatesByPathOnly = false;
    // The status shown at the end of a search that was not stopped, for the number of folders found.
    std::function<std::string(std::size_t found)> endStatus = CertSearchEndStatus;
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

    CertSearch(const CertFacade& facade, StatusCallback status, const std::atomic<bool>& stop,
        CertSearchRules rules = {});

    // The fake path, the NVCA folders of every drive root, then (by the rules) every drive root recursively.
    void Run();
    // Candidate acceptance of one certificate set folder.
    Offer offer(const std::string& folder);

    const std::vector<CertCandidate>& Found() const { return m_found; }
    bool TableFull() const { return m_full; }
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

private:
    void Status(const std::string& text) const;
    bool IsDuplicate(const std::string& folder, const std::string& taxId) const;
    void Pause() const;
    bool OfferServYouFolders(const std::string& root);
    // True when the table became full, which ends the whole search.
    bool Walk(const std::string& folder, platform::DirectoryLister& lister);

    const CertFacade& m_facade;
    StatusCallback m_status;
    const std::atomic<bool>& m_stop;
    CertSearchRules m_rules;
    std::vector<CertCandidate> m_found;
    std::set<std::string> m_mountPoints;
    bool m_full = false;
};

} // namespace certs
