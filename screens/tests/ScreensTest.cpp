// The screens program renders every set into readable pictures.
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(ScreensTest, EverySetWritesPictures)
{
    platform::testsupport::Sandbox sandbox;
    const std::string folder = sandbox.MakeDir("screens");
    const std::string listing = sandbox.Path("screens.out");
    platform::ChildProcess screens;
    ASSERT_TRUE(screens.Start(platform::JoinPath(platform::ProgramDir(), "screens"), { folder },
        { .outputFile = listing, .errorFile = sandbox.Path("screens.err") }));
    ASSERT_EQ(0, screens.Wait()) << platform::ReadWholeFile(sandbox.Path("screens.err")).value_or("");

    std::istringstream lines(platform::ReadWholeFile(listing).value_or(""));
    int pictures = 0;
    for (std::string path; std::getline(lines, path);) {
        // The pages' own output (the certificate reader prints to standard output) is not a picture.
        if (!path.ends_with(".png"))
            continue;
        ++pictures;
        const QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << path;
        EXPECT_GT(image.width(), 100) << path;
        EXPECT_GT(image.height(), 50) << path;
    }
    EXPECT_GT(pictures, 0);
}

} // namespace
