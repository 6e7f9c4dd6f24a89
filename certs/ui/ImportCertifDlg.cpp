// The manual choice: one open-file box per file, the folder auto-fill, and the confirming button.
#include "certs/ui/ImportCertifDlg.h"

#include "certs/ui/CertWidgets.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "framework/QtText.h"
#include "framework/SystemDialogs.h"

using namespace certui;
using framework::FromQt;
using framework::ToQt;

namespace {

// One file of the set: its choose button, its edit box, the button text and the open-box filter
// pattern.
struct FileRow {
    int button;
    int edit;
    const char* text;
    const char* pattern;
};

// In the order of the set's files: EncCert.cer, EncPriKey.key, SignCert.cer, SignPriKey.key.
constexpr std::array<FileRow, 4> kRows { {
    { CImportCertifDlg::ID_CHOOSE_ENC_CERT, CImportCertifDlg::ID_ENC_CERT, "选择EncCert.cert", "*.cer" },
    { CImportCertifDlg::ID_CHOOSE_ENC_KEY, CImportCertifDlg::ID_ENC_KEY, "选择EncPriKey.key", "*.key" },
    { CImportCertifDlg::ID_CHOOSE_SIGN_CERT, CImportCertifDlg::ID_SIGN_CERT, "选择SignCert.cert", "*.cer" },
    { CImportCertifDlg::ID_CHOOSE_SIGN_KEY, CImportCertifDlg::ID_SIGN_KEY, "选择SignPriKey.cert", "*.key" },
} };

} // namespace

CImportCertifDlg::CImportCertifDlg(QWidget* parent)
    : CCertPopup(parent, 560, 290, QStringLiteral("选择证书文件"))
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // The rows sit 42 px apart at y 58, 100, 142 and 184. The edits are read-only, so paths
        // enter only through Choose.
        const int y = 58 + static_cast<int>(i) * 42;
        m_edits[i] = MakeEdit(this, kRows[i].edit, QRect(28, y, 350, 30), 1024);
        m_edits[i]->setReadOnly(true);
        MakeButton(this, kRows[i].button, ToQt(kRows[i].text), QRect(390, y, 142, 30), false)
            ->SetFont(13, 400);
    }
    MakeButton(this, ID_VIEW, QStringLiteral("查看证书信息"), QRect(220, 236, 120, 32));
    // The view button stays disabled until a first file is chosen.
    EnableItem(ID_VIEW, false);
}

certs::CertSetPaths CImportCertifDlg::Paths() const
{
    certs::CertSetPaths paths;
    // Slot i is read from edit i, in the same order as kRows.
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        paths[i] = FromQt(m_edits[i]->text());
    return paths;
}

void CImportCertifDlg::Choose(std::size_t slot)
{
    const std::string pattern = kRows[slot].pattern;
    // The open box is filtered by the slot's pattern, which for the first slot gives "*.cer
    // (*.cer)". A cancelled box returns an empty list and nothing changes.
    const std::vector<std::string> chosen = framework::SystemDialogs().OpenFile(this,
        { .title = FromQt(Title()),
            .filter = pattern + " (" + pattern + ")",
            .defaultName = pattern,
            .folder = {} },
        false);
    if (chosen.empty())
        return;
    // ChooseCertFile receives all four paths, so all four edits are rewritten from what it leaves
    // in them.
    certs::CertSetPaths paths = Paths();
    certs::ChooseCertFile(paths, slot, chosen.front());
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(ToQt(paths[i]));
    EnableItem(ID_VIEW, true);
}

void CImportCertifDlg::View()
{
    // With an incomplete set the dialog stays open, even though the button is enabled.
    if (certs::IsComplete(Paths()))
        EndDialog(framework::IDOK);
}

void CImportCertifDlg::OnButton(int id)
{
    // A choose button's id selects its slot; the view button is checked separately.
    for (std::size_t slot = 0; slot < kRows.size(); ++slot) {
        if (kRows[slot].button == id)
            Choose(slot);
    }
    if (id == ID_VIEW)
        View();
}
