// Service centre page: its view loads through ServiceClient, so it speaks to the configured service.
#include "shell/ServerCenterDlg.h"

#include "config/ParamConfig.h"
#include "framework/ControlId.h"
#include "framework/HtmlView.h"
#include "framework/Resources.h"
#include "net/ServiceClient.h"
#include "shell/HttpAddress.h"

#include <QPainter>

namespace {

CHtmlView::Loader ServiceLoader(ParamConfig& config)
{
    // The loader holds config by reference, so the configuration must outlive the view; each load
    // builds its own ServiceClient from it.
    return [&config](const std::string& url) {
        const std::optional<HttpAddress> address = SplitHttpAddress(url);
        // Addresses that SplitHttpAddress refuses, https ones included, are never requested and
        // fail with a message.
        if (!address)
            return HtmlPage { false, {}, "不支持的地址" };
        net::ServiceClient client(config);
        std::string html;
        const int transport = client.Get(address->host, address->port, address->path, address->query, html);
        // A transport error and an empty answer both count as a failed page.
        if (transport != 0 || html.empty())
            return HtmlPage { false, {}, "无法连接到服务器" };
        return HtmlPage { true, html, {} };
    };
}

} // namespace

CServerCenterDlg::CServerCenterDlg(QWidget* parent, ParamConfig& config)
    : CDialogBase(parent, Kind::CHILD)
    , m_frame(new QWidget(this))
    , m_view(new CHtmlView(m_frame))
{
    SetMoveByDrag(true);
    framework::SetControlId(m_frame, ID_BROWSER_FRAME);
    // Both scroll bars are off, and the view is fixed to the page area of kViewWidth by
    // kViewHeight.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setGeometry(0, 0, kViewWidth, kViewHeight);
    m_view->SetLoader(ServiceLoader(config));
    // With msgURL set, the frame covers the page and the view navigates once; when it is empty,
    // the frame stays hidden and paintEvent's offline picture shows.
    if (!config.msgURL.empty()) {
        m_frame->setGeometry(0, 0, kViewWidth, kViewHeight);
        m_view->Navigate(config.msgURL);
    } else {
        m_frame->hide();
    }
}

bool CServerCenterDlg::ShowsOfflinePicture() const
{
    // The frame's hidden state is the only marker of offline mode, so this follows the choice the
    // constructor made.
    return m_frame->isHidden();
}

void CServerCenterDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The offline picture is drawn on every paint; when the frame is shown, that child widget
    // paints over it.
    painter.fillRect(rect(), Qt::white);
    framework::DrawResource(painter, kOfflinePicture, 0, 0);
}
