// The guide's certificate set list.
#include "guide/GuideCertList.h"

#include "framework/QtText.h"

using framework::ToQt;

namespace {

constexpr int kCheckWidth = 40;
constexpr int kTaxWidth = 250;
constexpr int kRowHeight = 30;

} // namespace

CGuideCertList::CGuideCertList(QWidget* parent, int id, int width)
    : CListCtrlCl(parent, id)
{
    // Column widths are the check box, the tax number, then whatever remains of `width` for the
    // name. For example, the search page passes 518, which leaves 518 - 40 - 250 = 228 for the
    // name.
    InsertColumn(QString(), kCheckWidth);
    InsertColumn(QString(), kTaxWidth);
    InsertColumn(QString(), width - kCheckWidth - kTaxWidth);
    SetCheckColumn(kCheckColumn, true);
    SetHeaderVisible(false);
    SetRowHeight(kRowHeight);
}

void CGuideCertList::AppendRow(const certs::CertSetRow& row)
{
    // Text goes in columns 1 and 2 only; column 0 carries just the check flag.
    const int index = InsertItem(-1, QString());
    SetItemText(index, 1, ToQt("企业税号:" + row.taxId));
    SetItemText(index, 2, ToQt("企业名称:" + row.companyName));
    SetCellFlag(index, kCheckColumn, row.checked);
}

void CGuideCertList::SetRows(const std::vector<certs::CertSetRow>& rows)
{
    DeleteAllItems();
    for (const certs::CertSetRow& row : rows)
        AppendRow(row);
}

// Reading assumes `rows` matches the list one for one and in the order SetRows gave: list row i is
// read into rows[i].
void CGuideCertList::ReadChecks(std::vector<certs::CertSetRow>& rows) const
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].checked = IsChecked(static_cast<int>(i));
}
