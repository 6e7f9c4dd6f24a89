// Page 2 of the guide: the automatic search, its status line and the list of the sets it found.
#pragma once

#include "certs/CertImport.h"
#include "guide/GuidePage.h"
#include "guide/GuideSearchWorker.h"

#include <vector>

class CGuideCertList;
class CMyStatic;

namespace certs {
class CertFacade;
}

class CGuideStep2Dlg : public CGuidePage {
public:
    static constexpr int kResourceId = 140;
    enum ControlId { ID_HEADING = 1401, ID_STATUS = 1402, ID_CAPTION = 1403, ID_LIST = 1005 };

    // `facade` (the guide's, with its empty list) must outlive the page.
    CGuideStep2Dlg(QWidget* parent, certs::CertFacade& facade);
    ~CGuideStep2Dlg() override;

    // Starts the search on its worker the first time; message 1125 with the count ends it, and the page
    // then fills its list and passes the message on to the window.
    void StartSearch();
    bool SearchDone() const { return m_done; }
    QString Status() const;
    const std::vector<certs::CertSetRow>& Rows() const { return m_rows; }
    CGuideCertList* List() const { return m_list; }
    // Imports the rows checked in the list; the number imported (failures are not reported).
    int ImportChecked();

private:
    void OnSearchDone(std::size_t found);

    certs::CertFacade& m_facade;
    CMyStatic* m_status;
    CGuideCertList* m_list;
    std::vector<certs::CertSetRow> m_rows;
    bool m_done = false;
    // Last: destroyed first, so the search has ended before the rest goes.
    guide::GuideSearchWorker m_worker;
};
