// CCertifSResultDlg: the found certificate sets with check boxes; imports the checked ones.
#pragma once

#include "certs/CertImport.h"
#include "certs/ui/CertPopup.h"

#include <optional>
#include <string>
#include <vector>

class CListCtrlCl;
struct ListDrawCell;

namespace certs {
class CertFacade;
}

class CCertifSResultDlg : public CCertPopup {
public:
    static constexpr int kResourceId = 226;
    enum ControlId { ID_LIST = 1065, ID_IMPORT = 1057, ID_CANCEL = 1058 };
    static constexpr int kCheckColumn = 0;

    // `facade` must outlive the dialog.
    CCertifSResultDlg(QWidget* parent, certs::CertFacade& facade);

    // Room for another row: fewer than 512 minus the listed certificates.
    bool HasRoom() const;
    // Adds a set folder with what its EncCert.cer says, checked; false (nothing added) without room.
    bool AddRow(const std::string& folder);
    // Rows kept from an earlier run, checked again.
    void SetRows(std::vector<certs::CertSetRow> rows);
    const std::vector<certs::CertSetRow>& Rows() const { return m_rows; }

    // "确认导入": imports the checked rows and shows the outcome; its first button closes the dialog with OK.
    void ConfirmImport();
    // The outcome of the last import attempted by the last "确认导入" (std::nullopt: none checked, or none
    // yet).
    std::optional<int> LastOutcome() const { return m_outcome; }
    // The folders imported while the dialog was open.
    const std::vector<std::string>& Imported() const { return m_imported; }

protected:
    void OnButton(int id) override;
    void PaintBody(QPainter& painter) override;

private:
    void AppendToList(const certs::CertSetRow& row);
    void DrawCell(const ListDrawCell& cell);

    certs::CertFacade& m_facade;
    CListCtrlCl* m_list;
    std::vector<certs::CertSetRow> m_rows;
    std::optional<int> m_outcome;
    std::vector<std::string> m_imported;
};
