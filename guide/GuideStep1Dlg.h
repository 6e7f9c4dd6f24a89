// Page 1 of the guide: the welcome.
#pragma once

#include "guide/GuidePage.h"

class CGuideStep1Dlg : public CGuidePage {
public:
    static constexpr int kResourceId = 131;
    enum ControlId { ID_EMBLEM = 1101, ID_THANKS = 1102, ID_CONFIGURE = 1103 };

    explicit CGuideStep1Dlg(QWidget* parent);
};
