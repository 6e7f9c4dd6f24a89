// The value-added services page (page 3): the selection, the voucher view and the cloud disk.
#pragma once

#include "framework/DialogBase.h"

#include <functional>

namespace certs {
class CertFacade;
}
class CIncrementSelDlg;
class CPrintDlg;
class CYPNavDlg;
struct ParamConfig;

class CIncrementDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 266;
    enum View { VIEW_SELECTION = 0, VIEW_VOUCHERS = 1, VIEW_CLOUD = 2 };

    // `config` and `certificates` must outlive the page. `showMainPage` asks the main window for a page;
    // without it the page returns to its selection by itself.
    CIncrementDlg(QWidget* parent, ParamConfig& config, certs::CertFacade& certificates,
        std::function<void(int page)> showMainPage = {});
    ~CIncrementDlg() override;

    // The page of the process while it exists; the tiles and the cloud container switch views through it.
    static CIncrementDlg* Instance();

    // Hides the three views, then shows one; another number leaves all three hidden.
    void ShowView(int view);
    // Called each time the main window shows page 3: the views over the page, then the selection.
    void ShowSelectionView();
    // The selection again, through the main window's page 3 (the buy page's and the login area's back).
    void ReturnToSelection();
    // The view shown, or -1.
    int CurrentView() const;

    CIncrementSelDlg* SelectionView() const { return m_selection; }
    CPrintDlg* VoucherView() const { return m_vouchers; }
    CYPNavDlg* CloudView() const { return m_cloud; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayViews();

    std::function<void(int page)> m_showMainPage;
    CPrintDlg* m_vouchers = nullptr;
    CIncrementSelDlg* m_selection = nullptr;
    CYPNavDlg* m_cloud = nullptr;
};
