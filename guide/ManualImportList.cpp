// The manual page's steps and their texts.
#include "guide/ManualImportList.h"

#include "certs/CertFolders.h"
#include "guide/GuideImport.h"
#include "platform/Paths.h"

#include <algorithm>

namespace guide {
namespace {

constexpr const char* kChooseAny = "点击下方按钮选择任意一个证书文件。";

} // namespace

ManualImportList::Lines ManualImportList::Choose(const std::string& file)
{
    // The choice is the file's folder, so any one file of a set selects the whole set; m_valid is
    // kept so Add can refuse an invalid folder without checking it again.
    m_folder = platform::DirName(file);
    m_valid = certs::IsCertificateSet(m_folder);
    if (!m_valid)
        return { "选择的路径中没有有效证书：", m_folder };
    return { "选择的证书如下：", m_folder + " EncCert.cer EncPriKey.key SignCert.cer SignPriKey.key" };
}

ManualImportList::Lines ManualImportList::Add()
{
    if (m_folder.empty())
        return { kChooseAny, "" };
    if (!m_valid)
        return { "选择的路径中没有有效证书：", m_folder };
    // Checks run in order: no choice, invalid choice, folder already listed, list full; only then
    // is the row read, so with kCapacity 512 the 513th add is refused.
    if (std::any_of(m_rows.begin(), m_rows.end(),
            [this](const certs::CertSetRow& row) { return row.path == m_folder; }))
        return { "选择的证书已在导入列表中：", m_folder };
    if (m_rows.size() >= kCapacity)
        return { "证书助手最多可管理512张证书！", "您已经添加了512张证书！" };
    certs::CertSetRow row = certs::ReadCertSetRow(m_folder);
    // Rows at index kCheckedRows or beyond are added unchecked, and SetChecked will not check them
    // later.
    row.checked = m_rows.size() < kCheckedRows;
    m_rows.push_back(row);
    return { "企业税号：" + row.taxId + " 企业名称：" + row.companyName, "证书添加成功！" };
}

std::optional<ManualImportList::Lines> ManualImportList::Confirm(certs::CertFacade& facade)
{
    if (m_rows.empty())
        return Lines { "尚未将证书添加至导入列表", kChooseAny };
    // Only rows before kCheckedRows count when testing for a checked row, the same limit
    // SetChecked keeps.
    const auto checkable
        = m_rows.begin() + static_cast<std::ptrdiff_t>(std::min(m_rows.size(), kCheckedRows));
    if (std::none_of(m_rows.begin(), checkable, [](const certs::CertSetRow& row) { return row.checked; }))
        return Lines { "您未勾选任何证书！", "如果没有要导入的证书请点击没有证书文件按钮。" };
    ImportCheckedSets(facade, m_rows);
    return std::nullopt;
}

void ManualImportList::SetChecked(std::size_t row, bool checked)
{
    if (row < m_rows.size() && row < kCheckedRows)
        m_rows[row].checked = checked;
}

} // namespace guide
