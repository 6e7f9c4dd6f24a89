// CertPage: what the certificate page holds apart from its widgets: its rows, the selection, the rules.
#pragma once

#include "certs/Cert.h"

#include <string>
#include <vector>

namespace certs {

class CertFacade;

// The page's own copies of at most the first 512 records of the certificate list. UI thread only.
class CertPage {
public:
    static constexpr int kMaxRows = 512;

    // `facade` must outlive the page.
    explicit CertPage(CertFacade& facade);

    // Copies the list as it is.
    void Fill();
    // Rebuilds the list from the control (file certificates, then the key's in front) and copies it.
    void Rebuild();

    int Count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<Cert>& Rows() const { return m_rows; }
    // The row at `row`; false outside the table.
    bool RowAt(int row, Cert& out) const;
    // The selected row, -1 while the table is empty.
    int Selection() const { return m_selection; }
    // Makes `row` the selection (-1 for an empty table) and returns it.
    int Select(int row);
    // The row Refresh(index, selectLast) shows: the last one, else `index`, or row 0 when `index` is not
    // below the count; -1 for an empty table.
    int RefreshRow(int index, bool selectLast) const;

    // Download and import only while fewer than 512 certificates are shown.
    bool CanAdd() const { return Count() < kMaxRows; }
    // A selected file certificate: USB key certificates are not deleted here.
    bool CanDelete() const;
    bool CanChangePassword() const { return HasSelection(); }

    // Deletes the selected certificate through the facade (0, or -1 with the facade's message); on
    // success the selection moves up one row, not above row 0. Nothing (-1) without a selection.
    int DeleteSelected(std::string& message);
    // The backup archive of the shown file certificates, in row order: 0; -1 empty path; -2 no file
    // certificate; -3 the archive could not be written.
    int Backup(const std::string& zipPath) const;

private:
    bool HasSelection() const { return m_selection >= 0 && m_selection < Count(); }

    CertFacade& m_facade;
    std::vector<Cert> m_rows;
    int m_selection = -1;
};

} // namespace certs
