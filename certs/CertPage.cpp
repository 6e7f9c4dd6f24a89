// The certificate page's rows and rules.
#include "CertPage.h"

#include "certs/CertBackup.h"
#include "certs/CertFacade.h"

#include <algorithm>

namespace certs {

CertPage::CertPage(CertFacade& facade)
    : m_facade(facade)
{
}

void CertPage::Fill()
{
    m_rows.clear();
    Cert cert;
    // Stops at the first index that getCertAt rejects or after 512 rows, whichever comes first.
    for (int i = 0; i < kMaxRows && m_facade.getCertAt(i, cert) == 0; ++i)
        m_rows.push_back(cert);
    // This only lowers the selection: with 10 rows a selection of 12 becomes 9. An empty table
    // gives -1, and -1 stays -1.
    m_selection = std::min(m_selection, Count() - 1);
}

void CertPage::Rebuild()
{
    // Order matters here: the key certificate is added after the file ones, and Fill copies only
    // once both are in.
    m_facade.loadFileCerts();
    m_facade.usbKeyCert();
    Fill();
}

bool CertPage::RowAt(int row, Cert& out) const
{
    if (row < 0 || row >= Count())
        return false;
    out = m_rows[static_cast<std::size_t>(row)];
    return true;
}

int CertPage::Select(int row)
{
    // Out-of-range rows are clamped, not refused: row 40 of 10 selects 9, and row -3 selects 0.
    m_selection = Count() == 0 ? -1 : std::clamp(row, 0, Count() - 1);
    return m_selection;
}

int CertPage::RefreshRow(int index, bool selectLast) const
{
    if (Count() == 0)
        return -1;
    if (selectLast)
        return Count() - 1;
    return index >= 0 && index < Count() ? index : 0;
}

bool CertPage::CanDelete() const
{
    return HasSelection() && m_rows[static_cast<std::size_t>(m_selection)].certType == Cert::FILE_CERT;
}

int CertPage::DeleteSelected(std::string& message)
{
    if (!HasSelection())
        return -1;
    const int result = m_facade.deleteCert(m_rows[static_cast<std::size_t>(m_selection)].taxId, message);
    if (result == 0)
        m_selection = std::max(0, m_selection - 1);
    return result;
}

int CertPage::Backup(const std::string& zipPath) const
{
    if (zipPath.empty())
        return -1;
    std::vector<std::string> taxIds;
    for (const Cert& cert : m_rows) {
        // Only file certificates go into the archive. The result codes are passed on unchanged
        // from BackupCerts.
        if (cert.certType == Cert::FILE_CERT)
            taxIds.push_back(cert.taxId);
    }
    return BackupCerts(zipPath, CertificateRoot(), taxIds);
}

} // namespace certs
