// The font configuration read on a worker while the UI thread draws text: both finish and the text shows.
#include "framework/Fonts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace framework;

namespace {

// Pixels of `text` drawn black on white in the skin's face.
int InkedPixels(const QString& text)
{
    QImage canvas(200, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(FontPt(9));
        painter.setPen(Qt::black);
        painter.drawText(canvas.rect(), Qt::AlignCenter, text);
    }
    int inked = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            inked += canvas.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    }
    return inked;
}

} // namespace

TEST(FontsTest, ConfigurationReadOnAWorkerWhileTheUiThreadDrawsText)
{
    std::thread worker(ReadFontConfiguration);
    std::vector<int> inked;
    for (const char* text : { "证书助手", "Velmora 1.0.0", "环境检测完成!" })
        inked.push_back(InkedPixels(QString::fromUtf8(text)));
    worker.join();
    for (int pixels : inked)
        EXPECT_GT(pixels, 20);
    ReadFontConfiguration();
    EXPECT_EQ(InkedPixels(QString::fromUtf8("证书助手")), inked[0]);
}
