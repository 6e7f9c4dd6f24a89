// The certificate search: candidate acceptance and the walk over the drive roots.
#include "CertSearch.h"

#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/CertReader.h"
#include "platform/DirectoryLister.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace certs {
namespace {

constexpr const char* kServYouFolder = "ServYou/EPPortal_GS3.0/CA/NVCA";
// The slice Pause sleeps at a time, so a stop ends the wait within about 20 ms.
constexpr std::chrono::milliseconds kPauseStep { 20 };

} // namespace

std::string CertSearchEndStatus(std::size_t found)
{
    return found == 0 ? "本机没有找到相关的证书文件，您可手工指定证书。" : "自动搜索结束。";
}

CertSearch::CertSearch(
    const CertFacade& facade, StatusCallback status, const std::atomic<bool>& stop, CertSearchRules rules)
    : m_facade(facade)
    , m_status(std::move(status))
    , m_stop(stop)
    , m_rules(std::move(rules))
{
}

void CertSearch::Status(const std::string& text) const
{
    if (m_status)
        m_status(text);
}

void CertSearch::Pause() const
{
    const auto end = std::chrono::steady_clock::now() + m_rules.nvcaPause;
    // Each sleep is the smaller of the step and the time left, so the wait never overshoots. A
    // zero nvcaPause skips the loop.
    while (!Stopped() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            kPauseStep, end - std::chrono::steady_clock::now()));
}

bool CertSearch::IsDuplicate(const std::string& folder, const std::string& taxId) const
{
    const std::string lastPart = platform::BaseName(folder);
    return std::any_of(m_found.begin(), m_found.end(), [&](const CertCandidate& c) {
        // An equal path is always a duplicate. Otherwise /a/91 and /b/91 match on their last name,
        // and equal tax numbers match across any paths.
        return c.path == folder
            || (!m_rules.duplicatesByPathOnly
                && (platform::BaseName(c.path) == lastPart || c.taxId == taxId));
    });
}

CertSearch::Offer CertSearch::offer(const std::string& folder)
{
    // Listed certificates and found folders share the 512 rows. With 500 listed the limit is 12:
    // the twelfth folder is TAKEN, and a thirteenth offer returns FULL without being added.
    const int limit = kTableSize - static_cast<int>(m_facade.List().Count());
    if (static_cast<int>(m_found.size()) >= limit)
        return Offer::FULL;
    std::string taxId;
    if (getCertTaxId(platform::JoinPath(folder, kEncCert), taxId) != 0)
        taxId.clear();
    if (IsDuplicate(folder, taxId) || (!taxId.empty() && m_facade.certExists(taxId) == 1))
        return Offer::IGNORED;
    m_found.push_back({ folder, taxId });
    return static_cast<int>(m_found.size()) >= kTableSize ? Offer::FULL : Offer::TAKEN;
}

bool CertSearch::OfferServYouFolders(const std::string& root)
{
    const std::string base = platform::JoinPath(root, kServYouFolder);
    // The status names the folder before it is known to exist. A missing folder fails Open, and
    // the call returns false.
    Status(base + "/*");
    Pause();
    // A full table from the NVCA folder itself ends the search before that folder's subfolders are
    // listed.
    if (m_rules.offerNvcaFolder && !Stopped() && IsCertificateSet(base) && offer(base) == Offer::FULL)
        return true;
    std::optional<platform::DirectoryLister> lister = platform::DirectoryLister::Open(base);
    while (lister) {
        const std::optional<platform::DirectoryLister::Entry> entry = lister->Next();
        // The end of the listing and a stop both return false. Only a full table returns true.
        if (!entry || Stopped())
            return false;
        if (entry->type != platform::DirectoryLister::Type::DIRECTORY)
            continue;
        const std::string folder = platform::JoinPath(base, entry->name);
        if (IsCertificateSet(folder) && offer(folder) == Offer::FULL)
            return true;
    }
    return false;
}

bool CertSearch::Walk(const std::string& folder, platform::DirectoryLister& lister)
{
    // Plain files cost no path: only folders and certificate names make one.
    for (std::optional<platform::DirectoryLister::Entry> entry; (entry = lister.Next());) {
        if (Stopped())
            return false;
        if (entry->name.starts_with('.'))
            continue;
        // Types come from the listing; links are never followed.
        if (entry->type == platform::DirectoryLister::Type::DIRECTORY) {
            const std::string path = platform::JoinPath(folder, entry->name);
            Status(path + "/*");
            // Mount points are compared as whole paths, while "NorvaleControl" matches anywhere in
            // the path.
            if (path.find("NorvaleControl") != std::string::npos || m_mountPoints.contains(path))
                continue;
            std::optional<platform::DirectoryLister> child = lister.OpenChild(entry->name);
            // Unreadable folders are skipped, and so are those of another file system.
            if (child && child->Device() == lister.Device() && Walk(path, *child))
                return true;
        } else if (entry->type == platform::DirectoryLister::Type::FILE && entry->name == kEncCert) {
            // A set is offered from the folder holding EncCert.cer, and only when all four names
            // exist there.
            if (IsCertificateSet(folder) && offer(folder) == Offer::FULL)
                return true;
        }
    }
    return false;
}

void CertSearch::Run()
{
    m_found.clear();
    // Both fields are reset, so Run can be called again on the same object.
    m_full = false;
    const std::string fakePath = platform::MapFixedPath("C:\\fakepath");
    Status(fakePath);
    if (IsCertificateSet(fakePath))
        m_full = offer(fakePath) == Offer::FULL;

    const std::vector<std::string> roots = platform::DriveRoots();
    for (const std::string& root : roots) {
        // Two passes run over the same roots: every NVCA folder is tried before any drive is
        // walked.
        if (m_full || Stopped())
            break;
        m_full = OfferServYouFolders(root);
    }

    if (m_rules.walkDrives) {
        // Taken once per run so that Walk can skip the folders where other file systems are
        // mounted.
        m_mountPoints = platform::CurrentMountPoints();
        for (const std::string& root : roots) {
            if (m_full || Stopped())
                break;
            if (std::optional<platform::DirectoryLister> lister = platform::DirectoryLister::Open(root))
                m_full = Walk(root, *lister);
        }
    }

    // A stopped search shows no end status, and an empty endStatus function shows none either.
    if (!Stopped() && m_rules.endStatus)
        Status(m_rules.endStatus(m_found.size()));
}

} // namespace certs
