// Skinned button capture rules and pictures, the image check box, the tile and the link.
#include "UiEvents.h"

#include "controls/AreaStaticButton.h"
#include "controls/HyperLinker.h"
#include "controls/MyCheckBox.h"
#include "controls/StaticButton.h"
#include "controls/testsupport/TipScript.h"
#include "framework/ShellOpen.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace uitest;

namespace {

// The dialog is declared before the button, so it exists when the button's initialiser makes it
// the parent. inside lies within the 102 by 34 button; outside is at x 200, past its width.
struct ButtonFixture : testing::Test {
    RecordingDialog dialog;
    CStaticButton* button = new CStaticButton(&dialog, 1086);
    const QPoint inside { 20, 10 };
    const QPoint outside { 200, 10 };

    ButtonFixture()
    {
        button->setGeometry(10, 10, 102, 34);
        button->SetImages(209, 211, 210);
    }
    // Returns a copy of the messages the dialog has recorded so far.
    std::vector<Message> Clicks() const { return dialog.messages; }
};

} // namespace

TEST_F(ButtonFixture, HoverPressAndReleaseOverTheButtonShowEachStateAndSendOneClick)
{
    Move(button, inside);
    EXPECT_EQ(button->CurrentState(), CStaticButton::STATE_OVER);
    EXPECT_EQ(button->CurrentImage(), 211);
    Press(button, inside);
    EXPECT_EQ(button->CurrentState(), CStaticButton::STATE_PRESSED);
    EXPECT_EQ(button->CurrentImage(), 210);
    // A move with the left button held, still inside the button, keeps the pressed state.
    Move(button, inside + QPoint(3, 3), Qt::LeftButton);
    EXPECT_EQ(button->CurrentState(), CStaticButton::STATE_PRESSED);
    EXPECT_TRUE(Clicks().empty()); // nothing before the release
    Release(button, inside);
    EXPECT_EQ(button->CurrentState(), CStaticButton::STATE_NORMAL);
    EXPECT_EQ(button->CurrentImage(), 209);
    // Exactly one click message, carrying 0 and the button's id 1086, and it arrives only on the
    // release inside.
    EXPECT_EQ(Clicks(), (std::vector<Message> { { WM_SKINBUTTON_CLICK, 0, 1086 } }));
    Move(button, outside);
    EXPECT_EQ(button->CurrentState(), CStaticButton::STATE_NORMAL);
}

TEST_F(ButtonFixture, PressMoveOffAndReleaseSendsNoClick)
{
    struct Case {
        const char* name;
        std::vector<QPoint> movesWhilePressed;
        QPoint releaseAt;
        bool clicks;
    };
    // (30,90) lies below the 34-pixel-high button, so the last case ends off the button after
    // coming back over it. Only the case released over the button produces a click.
    const std::vector<Case> cases {
        { "off and released off", { QPoint(200, 10) }, QPoint(200, 10), false },
        { "released off without a move", {}, QPoint(200, 10), false },
        { "off, back on, released on", { QPoint(200, 10), QPoint(30, 12) }, QPoint(30, 12), true },
        { "off, back on, off again", { QPoint(200, 10), QPoint(30, 12), QPoint(30, 90) }, QPoint(30, 90),
            false },
    };
    for (const Case& c : cases) {
        // Cleared per case, because every case shares the fixture's button and dialog.
        dialog.messages.clear();
        Press(button, inside);
        for (QPoint at : c.movesWhilePressed) {
            Move(button, at, Qt::LeftButton);
            if (!button->rect().contains(at)) {
                EXPECT_EQ(button->CurrentImage(), 209) << c.name; // normal picture as soon as it leaves
            }
        }
        Release(button, c.releaseAt);
        EXPECT_EQ(button->CurrentState(), CStaticButton::STATE_NORMAL) << c.name;
        EXPECT_EQ(dialog.messages.size(), c.clicks ? 1u : 0u) << c.name;
    }
}

// While the button is disabled, even a press keeps the default disabled picture, and no cursor is
// set.
TEST_F(ButtonFixture, ADisabledButtonShowsItsDisabledPictureIgnoresTheMouseAndSendsNothing)
{
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentImage(), CStaticButton::kDefaultDisabledImage);
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor)); // the cursor is left as it is
    Move(button, inside);
    EXPECT_EQ(button->CurrentState(), CStaticButton::STATE_NORMAL);
    Press(button, inside);
    EXPECT_EQ(button->CurrentImage(), CStaticButton::kDefaultDisabledImage);
    Release(button, inside);
    EXPECT_TRUE(Clicks().empty());

    // Given a fourth picture, the disabled button shows it (318) instead of the default. Enabling
    // it brings back the normal picture and the pointing hand.
    button->SetImages(316, 323, 317, 318);
    EXPECT_EQ(button->CurrentImage(), 318);
    button->setEnabled(true);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button->CurrentImage(), 316);
    Click(button, inside);
    EXPECT_EQ(Clicks().size(), 1u);
}

// The mode overrides the pictures the fixture set: bullet mode reports its fixed bullet picture,
// and colour mode reports 0.
TEST_F(ButtonFixture, TheBulletModeAlwaysDrawsItsOwnPictureAndTheColourModeNone)
{
    button->SetMode(CStaticButton::MODE_BULLET_TEXT);
    EXPECT_EQ(button->CurrentImage(), CStaticButton::kBulletImage);
    button->SetMode(CStaticButton::MODE_COLOUR_TEXT);
    EXPECT_EQ(button->CurrentImage(), 0);
}

// Pictures: 227 unchecked, 228 pressed, 229 checked.
TEST(CheckBoxTest, TogglesOnEveryReleaseWhereverTheCursorIsAndReportsTheNewState)
{
    RecordingDialog dialog;
    auto* box = new CMyCheckBox(&dialog, 1123);
    box->setGeometry(27, 183, 20, 20);
    EXPECT_EQ(box->CurrentImage(), 227);

    Press(box, QPoint(5, 5));
    EXPECT_EQ(box->CurrentImage(), 228);
    EXPECT_TRUE(dialog.messages.empty());
    Release(box, QPoint(5, 5));
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ(box->CurrentImage(), 229);

    Press(box, QPoint(5, 5));
    Release(box, QPoint(300, 300)); // released far away: still a toggle
    EXPECT_FALSE(box->GetCheck());
    // Each toggle reports the new state, 1 and then 0, together with the box id.
    EXPECT_EQ(dialog.messages,
        (std::vector<Message> { { WM_CHECKBOX_TOGGLED, 1, 1123 }, { WM_CHECKBOX_TOGGLED, 0, 1123 } }));

    // SetCheck changes the state without a message, so the count stays at 2.
    box->SetCheck(true); // no message
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ(dialog.messages.size(), 2u);
    // New pictures take effect at once: the checked box shows the second one, 307.
    box->SetImages(306, 307, 306);
    EXPECT_EQ(box->CurrentImage(), 307);
}

TEST(AreaButtonTest, AReleaseOverTheTileSendsItsClickAndOneOffItDoesNot)
{
    RecordingDialog dialog;
    auto* tile = new CAreaStaticButton(&dialog, 1089);
    tile->setGeometry(35, 93, 345, 164);
    tile->SetContent(281, QStringLiteral("打印电子完税凭证"), QStringLiteral("查询企业电子缴款信息"));
    Press(tile, QPoint(100, 100));
    // Released at x 400, off the 345-wide tile, so nothing is sent.
    Release(tile, QPoint(400, 100));
    EXPECT_TRUE(dialog.messages.empty());
    Click(tile, QPoint(100, 100));
    EXPECT_EQ(dialog.messages, (std::vector<Message> { { WM_SKINBUTTON_CLICK, 0, 1089 } }));
}

TEST(HyperLinkerTest, AClickOpensTheTargetMarksItVisitedAndReportsAFailure)
{
    RecordingDialog dialog;
    auto* link = new CHyperLinker(&dialog, 1110, QStringLiteral("网站"));
    link->setGeometry(10, 10, 130, 20);
    link->SetTarget("http://127.0.0.1/site");
    link->SetColours(0x111111, 0x222222, 0x333333);
    std::vector<std::string> opened;
    bool succeed = true;
    // Records every target the link opens and answers with succeed, so the test decides whether
    // opening works.
    SetShellOpenHook([&](const std::string& target) {
        opened.push_back(target);
        return succeed;
    });
    // Catches the tip boxes the link raises, so they can be checked through Records.
    CTipScript script;

    EXPECT_EQ(link->CurrentColour(), 0x111111u);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    Click(link, QPoint(5, 5));
    EXPECT_EQ(opened, (std::vector<std::string> { "http://127.0.0.1/site" }));
    EXPECT_TRUE(link->IsVisited());
    EXPECT_EQ(link->CurrentColour(), 0x222222u);
    EXPECT_TRUE(script.Records().empty());

    // A failed open shows one tip with the failure text and a single button.
    succeed = false;
    Click(link, QPoint(5, 5));
    const auto records = script.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].content.message, CHyperLinker::kOpenFailedText);
    EXPECT_EQ(records[0].content.buttons, 1);
    // Clears the hook so later tests don't run against it.
    SetShellOpenHook({});
}
