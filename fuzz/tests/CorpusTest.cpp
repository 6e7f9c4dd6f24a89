// Every file of every target's corpus, crash reproducers included, fed to its target: a parser fault found
// once stays found.
#include "fuzz/FuzzTargets.h"

#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fuzz {

// The target by its name in test listings.
void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

} // namespace fuzz

namespace {

class CorpusTest : public ::testing::TestWithParam<fuzz::FuzzTarget> { };

TEST_P(CorpusTest, EveryFileRuns)
{
    const fuzz::FuzzTarget& target = GetParam();
    const std::filesystem::path folder = std::filesystem::path(VELMORA_FUZZ_CORPUS) / target.name;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seeds in " << folder;

    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<std::string> bytes = platform::ReadWholeFile(file.string());
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(target.function(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusTest, ::testing::ValuesIn(fuzz::kFuzzTargets),
    [](const ::testing::TestParamInfo<fuzz::FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace
