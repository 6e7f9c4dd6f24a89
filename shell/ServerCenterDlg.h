// The service centre page (page 2): the CA's page in an HTML view, or the offline picture.
#pragma once

#include "framework/DialogBase.h"

class CHtmlView;
struct ParamConfig;

class CServerCenterDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 142;
    static constexpr int ID_BROWSER_FRAME = 1010;
    static constexpr int kOfflinePicture = 263;
    static constexpr int kViewWidth = 775;
    static constexpr int kViewHeight = 460;

    // Navigates once, to msgURL; with msgURL empty only the offline picture shows.
    CServerCenterDlg(QWidget* parent, ParamConfig& config);

    CHtmlView* View() const { return m_view; }
    bool ShowsOfflinePicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_frame;
    CHtmlView* m_view;
};
