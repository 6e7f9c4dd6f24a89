// The certificate search: candidate acceptance and the walk over the drive roots.
#include "CertSearch.h"

#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/CertReader.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace certs {
namespace {

constexpr const char* kServYouFolder = "ServYou/EPPortal_GS3.0/CA/NVCA";
constexpr fs::directory_options kWalkOptions = fs::directory_options::skip_permission_denied;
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
    while (!Stopped() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            kPauseStep, end - std::chrono::steady_clock::now()));
}

bool CertSearch::IsDuplicate(const std::string& folder, const std::string& taxId) const
{
    const std::string lastPart = platform::BaseName(folder);
    return std::any_of(m_found.begin(), m_found.end(), [&](const CertCandidate& c) {
        return c.path == folder
            || (!m_rules.duplicatesByPathOnly
                && (platform::BaseName(c.path) == lastPart || c.taxId == taxId));
    });
}

CertSearch::Offer CertSearch::offer(const std::string& folder)
{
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
    Status(base + "/*");
    Pause();
    if (m_rules.offerNvcaFolder && !Stopped() && IsCertificateSet(base) && offer(base) == Offer::FULL)
        return true;
    std::error_code ec;
    for (fs::directory_iterator it(base, kWalkOptions, ec), end; !ec && it != end; it.increment(ec)) {
        if (Stopped())
            return false;
        std::error_code typeError;
        if (it->is_symlink(typeError) || !it->is_directory(typeError))
            continue;
        const std::string folder = it->path().string();
        if (IsCertificateSet(folder) && offer(folder) == Offer::FULL)
            return true;
    }
    return false;
}

bool CertSearch::Walk(const std::string& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, kWalkOptions, ec), end; !ec && it != end; it.increment(ec)) {
        if (Stopped())
            return false;
        // The native text of the entry's path: no copies for the many plain files.
        const std::string& path = it->path().native();
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        if (name.starts_with('.'))
            continue;
        // The entry's type comes from the directory listing; links are never followed.
        std::error_code typeError;
        if (it->is_symlink(typeError))
            continue;
        if (it->is_directory(typeError)) {
            Status(path + "/*");
            if (path.find("NorvaleControl") != std::string::npos || m_mountPoints.contains(path))
                continue;
            if (Walk(path))
                return true;
        } else if (name == kEncCert && it->is_regular_file(typeError)) {
            if (IsCertificateSet(folder) && offer(folder) == Offer::FULL)
                return true;
        }
    }
    return false;
}

void CertSearch::Run()
{
    m_found.clear();
    m_full = false;
    const std::string fakePath = platform::MapFixedPath("C:\\fakepath");
    Status(fakePath);
    if (IsCertificateSet(fakePath))
        m_full = offer(fakePath) == Offer::FULL;

    const std::vector<std::string> roots = platform::DriveRoots();
    for (const std::string& root : roots) {
        if (m_full || Stopped())
            break;
        m_full = OfferServYouFolders(root);
    }

    if (m_rules.walkDrives) {
        m_mountPoints = platform::CurrentMountPoints();
        for (const std::string& root : roots) {
            if (m_full || Stopped())
                break;
            m_full = Walk(root);
        }
    }

    if (!Stopped() && m_rules.endStatus)
        Status(m_rules.endStatus(m_found.size()));
}

} // namespace certs
