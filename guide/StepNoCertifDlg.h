// Page 4 of the guide: the search found nothing.
#pragma once

#include "guide/GuidePage.h"

class CStepNoCertifDlg : public CGuidePage {
public:
    static constexpr int kResourceId = 148;
    enum ControlId { ID_SEARCHED = 1301, ID_FINISHED = 1302, ID_NOTHING = 1303 };

    explicit CStepNoCertifDlg(QWidget* parent);
};
