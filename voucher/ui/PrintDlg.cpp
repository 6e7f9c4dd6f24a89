// The voucher view: its two pages, one shown at a time, and the process-wide pointer they switch through.
#include "voucher/ui/PrintDlg.h"

#include "voucher/ui/PrintAuthDlg.h"
#include "voucher/ui/PrintMsgDlg.h"

#include <atomic>

namespace {
// Each view's constructor sets this and its destructor clears it only while it still points at
// that view, so destroying an older view leaves a newer one registered.
std::atomic<CPrintDlg*> g_instance { nullptr };
} // namespace

CPrintDlg::CPrintDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
    , m_auth(new CPrintAuthDlg(this))
    , m_msg(new CPrintMsgDlg(this))
{
    resize(kWidth, kHeight);
    // The view constructed last is the one that the pages reach through Instance().
    g_instance = this;
    ShowPage(PAGE_LOGIN);
}

CPrintDlg::~CPrintDlg()
{
    CPrintDlg* self = this;
    // If another view has replaced the pointer since, compare_exchange_strong finds a different
    // value and leaves it alone.
    g_instance.compare_exchange_strong(self, nullptr);
}

CPrintDlg* CPrintDlg::Instance()
{
    return g_instance;
}

void CPrintDlg::ShowPage(int page)
{
    // Any value other than 1 counts as the login page, so a page of 5 shows the login page.
    m_page = page == PAGE_VOUCHERS ? PAGE_VOUCHERS : PAGE_LOGIN;
    if (m_page == PAGE_VOUCHERS) {
        m_auth->hide();
        m_msg->Prepare();
        m_msg->show();
    } else {
        m_msg->hide();
        m_auth->Reset();
        m_auth->show();
    }
}

void CPrintDlg::resizeEvent(QResizeEvent* event)
{
    CDialogBase::resizeEvent(event);
    // Both pages get the full rect even though only one is visible, so switching pages needs no
    // relayout.
    m_auth->setGeometry(rect());
    m_msg->setGeometry(rect());
}
