// CGuideCertList: the guide's list of certificate sets, a check box then "企业税号:" and "企业名称:" per row.
#pragma once

#include "certs/CertImport.h"
#include "controls/ListCtrlCl.h"

#include <vector>

class CGuideCertList : public CListCtrlCl {
public:
    static constexpr int kCheckColumn = 0;

    CGuideCertList(QWidget* parent, int id, int width);

    // Appends a row showing `row`'s tax number and company name, with its check state where the list keeps
    // one (the first kMaxFlagRows rows).
    void AppendRow(const certs::CertSetRow& row);
    // Replaces every row.
    void SetRows(const std::vector<certs::CertSetRow>& rows);
    // The check state shown for `row`; false where the list keeps none.
    bool IsChecked(int row) const { return GetCellFlag(row, kCheckColumn); }
    // Sets each row's check state to the one shown.
    void ReadChecks(std::vector<certs::CertSetRow>& rows) const;
};
