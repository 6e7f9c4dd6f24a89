// Page 7 of the guide: no certificate yet; where to apply for one.
#pragma once

#include "guide/GuidePage.h"

#include <string>

class CHyperLinker;

class CNoCertifCompleteDlg : public CGuidePage {
public:
    static constexpr int kResourceId = 151;
    enum ControlId { ID_APPLY_AT = 1701, ID_SITE = 1702, ID_APPLY = 1703, ID_ONLINE = 1704 };

    CNoCertifCompleteDlg(QWidget* parent, const std::string& caSite);

    CHyperLinker* Site() const { return m_site; }

private:
    CHyperLinker* m_site;
};
