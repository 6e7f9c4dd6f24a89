// The certificate list.
#include "CertList.h"

#include <algorithm>
#include <iterator>

namespace certs {

bool CertList::At(std::size_t index, Cert& out) const
{
    if (index >= m_certs.size())
        return false;
    // std::list has no random access, so reaching `index` walks from the front: index 3 steps past
    // three nodes.
    out = *std::next(m_certs.begin(), static_cast<std::ptrdiff_t>(index));
    return true;
}

bool CertList::Contains(std::string_view taxId) const
{
    // The comparison is exact, so an empty `taxId` matches only records whose tax number is empty.
    return std::any_of(m_certs.begin(), m_certs.end(), [&](const Cert& c) { return c.taxId == taxId; });
}

bool CertList::RemoveFirstWithTaxId(std::string_view taxId)
{
    auto it = std::find_if(m_certs.begin(), m_certs.end(), [&](const Cert& c) { return c.taxId == taxId; });
    if (it == m_certs.end())
        return false;
    m_certs.erase(it);
    return true;
}

bool CertList::RemoveFirstOfType(std::int32_t certType)
{
    auto it
        = std::find_if(m_certs.begin(), m_certs.end(), [&](const Cert& c) { return c.certType == certType; });
    if (it == m_certs.end())
        return false;
    m_certs.erase(it);
    return true;
}

CertList& ProcessCertList()
{
    // As a function-local static, it is built on the first call and is the same object for every
    // later one.
    static CertList list;
    return list;
}

} // namespace certs
