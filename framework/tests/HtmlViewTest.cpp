// The page view: the owner's loader fills it; a failed load shows the error page; a newer load wins.
#include "framework/HtmlView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// IsLoading is already true right after Navigate, and the result arrives only while events are
// processed. A failed load shows the error page, containing both the loader's reason and the
// address it was asked for.
TEST(HtmlViewTest, ShowsTheLoadedPageOrAnErrorPageWithTheReason)
{
    CHtmlView view;
    std::vector<bool> loads;
    view.SetOnLoaded([&](bool ok) { loads.push_back(ok); });
    // Only the /news address succeeds; every other address gets the reason text "连接被拒绝".
    view.SetLoader([](const std::string& url) {
        if (url == "http://127.0.0.1/news")
            return HtmlPage { true, "<html><body><p>服务公告</p></body></html>", {} };
        return HtmlPage { false, {}, "连接被拒绝" };
    });

    view.Navigate("http://127.0.0.1/news");
    EXPECT_TRUE(view.IsLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.size() == 1; }, 2000));
    EXPECT_TRUE(loads[0]);
    EXPECT_FALSE(view.ShowsErrorPage());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("服务公告")));

    view.Navigate("http://127.0.0.1/missing");
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.size() == 2; }, 2000));
    EXPECT_FALSE(loads[1]);
    EXPECT_TRUE(view.ShowsErrorPage());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("连接被拒绝")));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("http://127.0.0.1/missing")));
}

// The slow loader spins until `release` is set, yet Navigate returns, so loaders run off the
// calling thread. The fast load finishes first. When the slow one is later released, its result is
// dropped: the loaded callback stays at one call, and the text and address remain the fast load's.
TEST(HtmlViewTest, ALaterNavigationWinsOverASlowerEarlierOne)
{
    CHtmlView view;
    std::atomic<bool> release { false };
    int loads = 0;
    view.SetOnLoaded([&](bool) { ++loads; });
    view.SetLoader([&](const std::string& url) {
        if (url == "http://127.0.0.1/slow") {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return HtmlPage { true, "<p>old</p>", {} };
        }
        return HtmlPage { true, "<p>new</p>", {} };
    });
    view.Navigate("http://127.0.0.1/slow");
    view.Navigate("http://127.0.0.1/fast");
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 1; }, 2000));
    release = true;
    // This gives the released slow load time to come back, so that showing its result would be
    // caught.
    QTest::qWait(50);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(view.toPlainText().trimmed(), QStringLiteral("new"));
    EXPECT_EQ(view.CurrentUrl(), "http://127.0.0.1/fast");
}

// With no loader set, the error page appears at once, before any events run, and the view does not
// report loading.
TEST(HtmlViewTest, WithoutALoaderTheErrorPageShows)
{
    CHtmlView view;
    view.Navigate("http://127.0.0.1/");
    EXPECT_TRUE(view.ShowsErrorPage());
    EXPECT_FALSE(view.IsLoading());
}
