// Loading shared libraries with the attach convention, symbols, errors and unloading.
#include "platform/DynamicLibrary.h"
#include "platform/DebugOutput.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(DynamicLibraryTest, LoadsFindsSymbolsAndUnloads)
{
    DynamicLibrary library;
    // LastError is streamed so that a failed load explains itself.
    ASSERT_TRUE(library.Load(JoinPath(ProgramDir(), "libattach_ok.so"))) << library.LastError();
    auto answer = library.SymbolAs<int (*)()>("TestAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // A failed lookup returns null and sets the error code to 127, the code this test expects for
    // a missing symbol.
    EXPECT_EQ(library.Symbol("NoSuchSymbol"), nullptr);
    EXPECT_EQ(library.LastErrorCode(), 127u);
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    // After Unload, no symbol can be found, not even one that resolved before.
    EXPECT_EQ(library.Symbol("TestAnswer"), nullptr);
}

TEST(DynamicLibraryTest, RefusedAttachFailsTheLoad)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.Load(JoinPath(ProgramDir(), "libattach_refused.so")));
    // When the library refuses its attach, the load fails with 1114 and nothing stays loaded.
    EXPECT_EQ(library.LastErrorCode(), 1114u);
    EXPECT_FALSE(library.IsLoaded());
    // A program that knows nothing of the convention loads it all the same.
    ASSERT_TRUE(
        library.Load(JoinPath(ProgramDir(), "libattach_refused.so"), DynamicLibrary::AttachCheck::IGNORED));
    EXPECT_TRUE(library.IsLoaded());
    library.Unload();
}

TEST(DynamicLibraryTest, MissingOrBrokenFilesFail)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.Load(JoinPath(ProgramDir(), "libnot-there.so")));
    // A missing file gives 126 and a non-empty message; an existing file that is no library fails
    // as well.
    EXPECT_EQ(library.LastErrorCode(), 126u);
    EXPECT_FALSE(library.LastError().empty());
    EXPECT_FALSE(library.Load(ProgramPath() + ".cmake-not-a-library"));
}

TEST(DebugOutputTest, HooksCaptureLinesAndNotices)
{
    std::vector<std::string> lines;
    // While a hook is set, output goes to it; setting an empty function restores the default, so
    // "to stderr" is not captured.
    SetDebugOutputHook([&](std::string_view text) { lines.emplace_back(text); });
    SetNoticeHook([&](std::string_view title, std::string_view text) {
        // A notice reaches the hook as title and text, which the test joins with "|".
        lines.push_back(std::string(title) + "|" + std::string(text));
    });
    DebugOutput("trace 1");
    ShowNotice("标题", "内容");
    SetDebugOutputHook({});
    SetNoticeHook({});
    DebugOutput("to stderr");
    EXPECT_EQ(lines, (std::vector<std::string> { "trace 1", "标题|内容" }));
}
