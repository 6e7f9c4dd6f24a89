// CCertPwd: changes the password of the certificate selected on the certificate page.
#pragma once

#include "certs/ui/CertPopup.h"

#include <string>

class CWEEditCtrl;

namespace certs {
class CertFacade;
}

class CCertPwd : public CCertPopup {
public:
    static constexpr int kResourceId = 209;
    enum ControlId {
        ID_HEADING = 1032,
        ID_CURRENT_CAPTION = 1039,
        ID_NEW_CAPTION = 1038,
        ID_CONFIRM_CAPTION = 1040,
        ID_CURRENT = 1030,
        ID_NEW = 1031,
        ID_CONFIRM = 1033,
        ID_CHANGE = 1025,
        ID_NOTES = 1034,
        ID_NOTE_1 = 1035,
        ID_NOTE_2 = 1036,
        ID_NOTE_3 = 1044,
        ID_CLOSE = 1043
    };

    // `facade` must outlive the dialog; `taxId` is the certificate's, held while the dialog is open.
    CCertPwd(QWidget* parent, certs::CertFacade& facade, std::string taxId);

    // "确认修改": the checks in their order, then the change; OK ends the dialog, a failure keeps it open.
    void ConfirmChange();

protected:
    void OnButton(int id) override;

private:
    certs::CertFacade& m_facade;
    std::string m_taxId;
    CWEEditCtrl* m_current;
    CWEEditCtrl* m_new;
    CWEEditCtrl* m_confirm;
};
