// CertList: the process-wide list of certificates, at most 512 added from files or by import.
#pragma once

#include "certs/Cert.h"

#include <cstddef>
#include <list>
#include <string_view>

namespace certs {

// Only USB key certificates can take the list past kCapacity. No lock: used on the UI thread only.
class CertList {
public:
    static constexpr std::size_t kCapacity = 512;

    std::size_t Count() const { return m_certs.size(); }
    bool IsFull() const { return m_certs.size() >= kCapacity; }
    void Clear() { m_certs.clear(); }
    void PushBack(const Cert& cert) { m_certs.push_back(cert); }
    void PushFront(const Cert& cert) { m_certs.push_front(cert); }
    // Copies the record at `index` (0 is the front); false outside the list.
    bool At(std::size_t index, Cert& out) const;
    bool Contains(std::string_view taxId) const;
    // Removes the first record with that tax number; false when none.
    bool RemoveFirstWithTaxId(std::string_view taxId);
    // Removes the first record of that type; false when none.
    bool RemoveFirstOfType(std::int32_t certType);

private:
    std::list<Cert> m_certs;
};

// The one list of the program, created empty at first use.
CertList& ProcessCertList();

} // namespace certs
