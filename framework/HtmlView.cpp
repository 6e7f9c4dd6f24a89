// The page view: loads on a worker thread, shows the page or an error page on the UI thread.
#include "framework/HtmlView.h"

#include "framework/QtText.h"
#include "framework/UiThread.h"

#include <QUrl>

#include <memory>
#include <thread>

namespace {

QString ErrorPage(const std::string& url, const std::string& error)
{
    return QStringLiteral("<html><body style=\"font-family:'微软雅黑';color:#434343\">"
                          "<h3>无法显示此页</h3><p>%1</p><p style=\"color:#999999\">%2</p></body></html>")
        .arg(framework::ToQt(error).toHtmlEscaped(), framework::ToQt(url).toHtmlEscaped());
}

} // namespace

CHtmlView::CHtmlView(QWidget* parent)
    : QTextBrowser(parent)
    , m_alive(std::make_shared<bool>(true))
{
    setOpenLinks(false);
    QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl base(framework::ToQt(m_url));
        Navigate(framework::FromQt(base.resolved(link).toString()));
    });
}

CHtmlView::~CHtmlView()
{
    *m_alive = false;
}

void CHtmlView::Navigate(const std::string& url)
{
    m_url = url;
    const unsigned generation = ++m_generation;
    m_loading = true;
    if (!m_loader) {
        Show(generation, { false, {}, "没有可用的页面加载方式" });
        return;
    }
    // The flag is read and written on the UI thread only; the worker just carries it back there.
    std::thread([this, alive = m_alive, loader = m_loader, url, generation] {
        HtmlPage page;
        try {
            page = loader(url);
        } catch (const std::exception& e) {
            page = { false, {}, e.what() };
        }
        framework::PostToUi([this, alive, generation, page = std::move(page)] {
            if (*alive)
                Show(generation, page);
        });
    }).detach();
}

void CHtmlView::Show(unsigned generation, const HtmlPage& page)
{
    if (generation != m_generation)
        return;
    m_loading = false;
    m_errorPage = !page.ok;
    setHtml(page.ok ? framework::ToQt(page.html) : ErrorPage(m_url, page.error));
    if (m_onLoaded)
        m_onLoaded(page.ok);
}
