// Images by resource number: found in the resource folder, missing ones are null and not drawn.
#include "framework/Resources.h"

#include "platform/testsupport/Sandbox.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace framework;

TEST(ResourcesTest, FindsImagesByNumberAndDrawsNothingForAMissingOne)
{
    platform::testsupport::Sandbox sandbox;
    const std::string folder = sandbox.MakeDir("resources");
    QImage red(10, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(folder + "/209.png")));
    OverrideResourceDir(folder);

    EXPECT_TRUE(ResourceFile(209).endsWith(QStringLiteral("/209.png")));
    EXPECT_EQ(ResourceImage(209).size(), QSize(10, 6));
    EXPECT_TRUE(ResourceFile(210).isEmpty());
    EXPECT_TRUE(ResourceImage(210).isNull());

    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        DrawResource(painter, 210, 0, 0);
        DrawResourceStretched(painter, 210, QRect(0, 0, 20, 20));
        DrawResource(painter, 209, 2, 3);
    }
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(2, 3), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(12, 9), QColor(Qt::white));
    OverrideResourceDir({});
}
