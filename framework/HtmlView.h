// A page view that shows HTML fetched by a loader its owner supplies, or an error page.
#pragma once

#include <QTextBrowser>

#include <functional>
#include <memory>
#include <string>

struct HtmlPage {
    bool ok = false;
    std::string html; // the page, UTF-8
    std::string error; // why it failed, shown on the error page
};

// Threading: the loader runs on a worker thread of its own; the page is shown on the UI thread.
// A newer Navigate wins over a load still running.
class CHtmlView : public QTextBrowser {
public:
    using Loader = std::function<HtmlPage(const std::string& url)>;

    explicit CHtmlView(QWidget* parent = nullptr);
    ~CHtmlView() override;

    void SetLoader(Loader loader) { m_loader = std::move(loader); }
    void Navigate(const std::string& url);
    const std::string& CurrentUrl() const { return m_url; }
    bool IsLoading() const { return m_loading; }
    bool ShowsErrorPage() const { return m_errorPage; }
    // Called on the UI thread whenever a navigation ends (page or error page shown).
    void SetOnLoaded(std::function<void(bool ok)> onLoaded) { m_onLoaded = std::move(onLoaded); }

private:
    void Show(unsigned generation, const HtmlPage& page);

    Loader m_loader;
    std::function<void(bool)> m_onLoaded;
    std::string m_url;
    unsigned m_generation = 0;
    bool m_loading = false;
    bool m_errorPage = false;
    std::shared_ptr<bool> m_alive;
};
