// Images by resource number: found in the resource folder, missing ones are null and not drawn.
#include "framework/Resources.h"

#include "platform/testsupport/Sandbox.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

using namespace framework;

// A resource folder of its own, in which the tests write red pictures.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { OverrideResourceDir(m_folder); }
    void TearDown() override { OverrideResourceDir({}); }

    // A red picture of `size` in `file`, written in `format`.
    bool WriteRed(const std::string& file, QSize size, const char* format = "PNG") const
    {
        QImage red(size, QImage::Format_ARGB32);
        red.fill(Qt::red);
        return red.save(QString::fromStdString(m_folder + "/" + file), format);
    }

    platform::testsupport::Sandbox m_sandbox;
    std::string m_folder = m_sandbox.MakeDir("resources");
};

TEST_F(ResourcesTest, FindsImagesByNumberAndDrawsNothingForAMissingOne)
{
    ASSERT_TRUE(WriteRed("209.png", QSize(10, 6)));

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
}

// The file's suffix names its format; content of another format under that suffix is not an image.
TEST_F(ResourcesTest, ReadsEachFormatByItsSuffix)
{
    ASSERT_TRUE(WriteRed("301.png", QSize(4, 2)));
    ASSERT_TRUE(WriteRed("304.gif", QSize(4, 2), "PNG"));
    m_sandbox.WriteFile("resources/302.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='6' height='3'>"
        "<rect width='6' height='3' fill='#ff0000'/></svg>");
    // One red pixel: header, two-colour table, one image block.
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    m_sandbox.WriteFile("resources/303.gif", std::string(gif, sizeof gif - 1));
    struct Case {
        int number;
        QSize size;
    };
    const Case cases[]
        = { { 301, QSize(4, 2) }, { 302, QSize(6, 3) }, { 303, QSize(1, 1) }, { 304, QSize(0, 0) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QPixmap image = ResourceImage(c.number);
        EXPECT_EQ(image.size(), c.size);
        if (!image.isNull()) {
            EXPECT_EQ(image.toImage().pixelColor(0, 0), QColor(Qt::red));
        }
    }
}

// An image is read once per number: removing its file later changes nothing until the folder is set again,
// and a number without a file stays without one until then.
TEST_F(ResourcesTest, ImagesAreReadOncePerNumberUntilTheFolderIsSetAgain)
{
    ASSERT_TRUE(WriteRed("311.png", QSize(5, 4)));
    EXPECT_EQ(ResourceImage(311).size(), QSize(5, 4));
    EXPECT_TRUE(ResourceImage(312).isNull());
    ASSERT_TRUE(std::filesystem::remove(m_folder + "/311.png"));
    ASSERT_TRUE(WriteRed("312.png", QSize(2, 2)));

    EXPECT_EQ(ResourceImage(311).size(), QSize(5, 4));
    EXPECT_TRUE(ResourceImage(312).isNull());

    OverrideResourceDir(m_folder);
    EXPECT_TRUE(ResourceImage(311).isNull());
    EXPECT_EQ(ResourceImage(312).size(), QSize(2, 2));
}
