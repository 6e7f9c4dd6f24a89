// The hint edit box, its password masking and colours, and the animated picture.
#include "UiEvents.h"

#include "controls/PictureEx.h"
#include "controls/WEEditCtrl.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace framework;

TEST(HintEditTest, TheHintLeavesOnTheFirstKeyOrClickAndComesBackWhenLeftEmpty)
{
    // Runs once with keys only and once with a click first, each on a fresh dialog. In both runs
    // the hint must leave on the first input.
    for (bool byClick : { false, true }) {
        CDialogBase dialog;
        auto* edit = new CWEEditCtrl(&dialog, 1068);
        edit->SetHint(QStringLiteral("请先输入纳税人识别码并点击确认！"));
        EXPECT_TRUE(edit->IsShowingHint());
        EXPECT_TRUE(edit->Typed().isEmpty());
        // 0xA6A6A6 is SetHint's default hint colour.
        EXPECT_EQ(edit->CurrentTextColour(), 0xA6A6A6u);
        if (byClick)
            uitest::Click(edit, QPoint(3, 3));
        QTest::keyClicks(edit, QStringLiteral("9144"));
        EXPECT_EQ(edit->text(), QStringLiteral("9144")) << byClick;
        EXPECT_EQ(edit->CurrentTextColour(), CWEEditCtrl::kTypingColour);
        EXPECT_FALSE(edit->IsShowingHint());

        // Emptying the box and then sending it a focus-out brings the hint back.
        edit->clear();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
        EXPECT_TRUE(edit->IsShowingHint());
    }
}

TEST(HintEditTest, APasswordBoxShowsItsHintInClearAndThenMasksWithStars)
{
    for (bool byClick : { true, false }) {
        CDialogBase dialog;
        auto* edit = new CWEEditCtrl(&dialog, 1032);
        edit->SetPassword(true);
        edit->SetHint(QStringLiteral("请输入密码"));
        // The hint shows in clear, with Normal echo, even though password is on.
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(edit->displayText(), QStringLiteral("请输入密码"));
        if (byClick) {
            // A click alone empties the box and turns masking on before any key is typed.
            uitest::Click(edit, QPoint(3, 3));
            EXPECT_TRUE(edit->text().isEmpty());
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        }
        QTest::keyClicks(edit, QStringLiteral("12ab"));
        EXPECT_EQ(edit->text(), QStringLiteral("12ab"));
        // Either way, typed text is masked with one star per character.
        EXPECT_EQ(edit->displayText(), QStringLiteral("****")) << byClick;
    }
}

TEST(HintEditTest, EnabledAndDisabledBoxesUseTheirOwnColours)
{
    CDialogBase dialog;
    auto* edit = new CWEEditCtrl(&dialog, 1117);
    edit->SetColours(0xFAFAFA, 0x323232, 0x434343, 0x999999);
    // The Active and Disabled palette groups receive the enabled and disabled colours
    // respectively.
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Base), ToQColor(0xFAFAFA));
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), ToQColor(0x434343));
    edit->setEnabled(false);
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base), ToQColor(0x323232));
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Text), ToQColor(0x999999));
}

TEST(PictureExTest, PlaysTheBusyAnimationAndIgnoresAMissingOne)
{
    CDialogBase dialog;
    auto* picture = new CPictureEx(&dialog, 1200);
    // A missing resource fails to load, and Draw then does not start playing.
    EXPECT_FALSE(picture->Load(9999));
    picture->Draw();
    EXPECT_FALSE(picture->IsPlaying());
    ASSERT_TRUE(picture->Load(324));
    // Resource 324 has several frames, so Draw plays it until Stop is called.
    EXPECT_GT(picture->FrameCount(), 1);
    picture->Draw();
    EXPECT_TRUE(picture->IsPlaying());
    picture->Stop();
    EXPECT_FALSE(picture->IsPlaying());
}
