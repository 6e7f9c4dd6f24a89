// The selection view of the value-added services page: one tile per service.
#pragma once

#include "framework/DialogBase.h"

#include <functional>

class CIncrementSelDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 267;
    static constexpr int kLogoId = 1092;
    static constexpr int kVoucherTile = 1089;
    static constexpr int kCloudTile = 1090;

    // `showView` switches the value-added services page to a view (1 vouchers, 2 cloud disk).
    CIncrementSelDlg(QWidget* parent, std::function<void(int view)> showView);

protected:
    void paintEvent(QPaintEvent* event) override;
};
