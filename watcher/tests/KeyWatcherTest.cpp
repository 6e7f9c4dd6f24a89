// Readings of the control and the watcher's transitions, against a recording link.
#include "FakeCorvaneLink.h"

#include "watcher/KeyWatcher.h"

#include <gtest/gtest.h>

using watcher::KeyReading;
using watcher::KeyWatcher;
using watcher::ReadingOf;
using Answers = std::vector<std::optional<std::string>>;
using Actions = std::vector<std::string>;

TEST(KeyWatcherTest, OnlyZeroIsPresentAndOnlyEmptyOrMissingKeepsTheState)
{
    struct Case {
        std::optional<std::string> answer;
        KeyReading reading;
    };
    // Only exactly "0" is present; extra digits, whitespace, a newline or a lone NUL byte read as
    // absent, and only a missing or empty answer keeps the state.
    const Case cases[] = {
        { std::nullopt, KeyReading::UNCHANGED },
        { "", KeyReading::UNCHANGED },
        { "0", KeyReading::PRESENT },
        { "1", KeyReading::ABSENT },
        { "00", KeyReading::ABSENT },
        { " 0", KeyReading::ABSENT },
        { "0\n", KeyReading::ABSENT },
        { "##没有找到USBKey", KeyReading::ABSENT },
        { std::string("\0", 1), KeyReading::ABSENT },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadingOf(c.answer), c.reading) << c.answer.value_or("<none>");
}

TEST(KeyWatcherTest, TransitionsStartOrNotifyTheMainProgram)
{
    struct Case {
        const char* name;
        bool running;
        bool startSucceeds;
        Answers answers;
        Actions actions;
        bool presentAfter;
    };
    // The watcher starts absent, so a first "0" is an insertion. In the last case the failed start
    // is not retried while the key stays, the removal notifies although nothing runs, and
    // reinsertion starts again.
    const Case cases[] = {
        { "present at the first reading, not running", false, true, { "0" }, { "start" }, true },
        { "present at the first reading, running", true, true, { "0" }, { "notify 0" }, true },
        { "further readings of a present key do nothing", false, true, { "0", "0", "0" }, { "start" }, true },
        { "absent at start does nothing", true, true, { "1", "1" }, {}, false },
        { "removed and inserted while running", true, true, { "0", "1", "0" },
            { "notify 0", "notify 1", "notify 0" }, true },
        { "removal notifies even when not running", false, true, { "0", "1" }, { "start", "notify 1" },
            false },
        { "empty and missing answers keep present", true, true, { "0", "", std::nullopt, "" }, { "notify 0" },
            true },
        { "empty and missing answers keep absent", true, true, { "", std::nullopt }, {}, false },
        { "an error text counts as absent", true, true, { "0", "##读取失败" }, { "notify 0", "notify 1" },
            false },
        { "any other text counts as absent", true, true, { "0", "2", "0", "yes" },
            { "notify 0", "notify 1", "notify 0", "notify 1" }, false },
        { "a failed start is not retried while the key stays", false, false, { "0", "0", "0" }, { "start" },
            true },
        { "a failed start is retried after removal and insertion", false, false, { "0", "1", "0" },
            { "start", "notify 1", "start" }, true },
    };
    for (const Case& c : cases) {
        // A fresh link and watcher for each case, so actions and state never carry over.
        watchertest::FakeCorvaneLink link;
        link.running = c.running;
        link.startSucceeds = c.startSucceeds;
        KeyWatcher watcher(link);
        EXPECT_FALSE(watcher.KeyPresent()) << c.name;
        for (const auto& answer : c.answers)
            watcher.OnAnswer(answer);
        EXPECT_EQ(link.Actions(), c.actions) << c.name;
        EXPECT_EQ(watcher.KeyPresent(), c.presentAfter) << c.name;
    }
}
