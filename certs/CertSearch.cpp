// The certificate search: candidate acceptance and the walk over the drive roots.
#include "CertSearch.h"

#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/CertReader.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace certs {
namespace {

constexpr const char* kServYouFolder = "ServYou/EPPortal_GS3.0/CA/NVCA";
constexpr fs::directory_options kWalkOptions = fs::directory_options::skip_permission_denied;

} // namespace

CertSearch::CertSearch(const CertFacade& facade, StatusCallback status, const std::atomic<bool>& stop)
    : m_facade(facade)
    , m_status(std::move(status))
    , m_stop(stop)
{
}

void CertSearch::Status(const std::string& text) const
{
    if (m_status)
        m_status(text);
}

CertSearch::Offer CertSearch::offer(const std::string& folder)
{
    const int limit = kTableSize - static_cast<int>(m_facade.List().Count());
    if (static_cast<int>(m_found.size()) >= limit)
        return Offer::FULL;
    const std::string lastPart = platform::BaseName(folder);
    if (std::any_of(m_found.begin(), m_found.end(), [&](const CertCandidate& c) {
            return c.path == folder || platform::BaseName(c.path) == lastPart;
        }))
        return Offer::IGNORED;
    std::string taxId;
    if (getCertTaxId(platform::JoinPath(folder, kEncCert), taxId) != 0)
        taxId.clear();
    if (!taxId.empty() && m_facade.certExists(taxId) == 1)
        return Offer::IGNORED;
    if (std::any_of(m_found.begin(), m_found.end(), [&](const CertCandidate& c) { return c.taxId == taxId; }))
        return Offer::IGNORED;
    m_found.push_back({ folder, taxId });
    return static_cast<int>(m_found.size()) >= kTableSize ? Offer::FULL : Offer::TAKEN;
}

bool CertSearch::OfferServYouFolders(const std::string& root)
{
    const std::string base = platform::JoinPath(root, kServYouFolder);
    Status(base + "/*");
    std::error_code ec;
    for (fs::directory_iterator it(base, kWalkOptions, ec), end; !ec && it != end; it.increment(ec)) {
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

    m_mountPoints = platform::CurrentMountPoints();
    for (const std::string& root : roots) {
        if (m_full || Stopped())
            break;
        m_full = Walk(root);
    }

    if (!Stopped())
        Status(m_found.empty() ? "本机没有找到相关的证书文件，您可手工指定证书。" : "自动搜索结束。");
}

} // namespace certs
