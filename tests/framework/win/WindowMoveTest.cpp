// SPDX-License-Identifier: MIT
// The system command Move on each kind of platform: which move a platform offers, and on
// Wayland the readied compositor move, which takes the next press on the window and no key.
#include "win/WindowMove.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>

#include "support/qt/SmallWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(WindowMoveKind, FollowsThePlatform) {
    const struct {
        const char* platform;
        WindowMoveKind kind;
    } cases[] = {
        {"xcb", WindowMoveKind::Keyboard},       {"offscreen", WindowMoveKind::Keyboard},
        {"wayland", WindowMoveKind::Compositor}, {"wayland-egl", WindowMoveKind::Compositor},
        {"eglfs", WindowMoveKind::None},         {"linuxfb", WindowMoveKind::None},
        {"minimal", WindowMoveKind::None},       {"vnc", WindowMoveKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(windowMoveKindFor(QString::fromLatin1(c.platform)), c.kind) << c.platform;
    EXPECT_EQ(windowMoveKind(), WindowMoveKind::Keyboard) << "the tests' offscreen platform";
}

class WindowMoveTest : public testing::Test {
protected:
    void SetUp() override { small.show(); }
    void TearDown() override {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }

    bool moveCursorShown() const {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::SizeAllCursor;
    }

    SmallWindow small;
    std::unique_ptr<QWidget>& window = small.window;
    QLineEdit* field = small.field;
};

TEST_F(WindowMoveTest, NoMoveWhereThePlatformHasNone) {
    EXPECT_FALSE(startWindowMove(window.get(), WindowMoveKind::None));
    const QPoint start = window->pos();
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(window->pos(), start);
    EXPECT_EQ(field->text(), QStringLiteral("a")) << "the keys reached the field";
}

// A key gives up the readied move and goes where it would have gone, whichever key it is.
TEST_F(WindowMoveTest, TheReadiedCompositorMoveTakesNoKey) {
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Right, Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        field->clear();
        const QPoint start = window->pos();
        ASSERT_TRUE(startWindowMove(window.get(), WindowMoveKind::Compositor));
        EXPECT_TRUE(moveCursorShown());
        QTest::keyClick(field, Qt::Key_B);
        EXPECT_EQ(field->text(), QStringLiteral("b"));
        EXPECT_FALSE(moveCursorShown()) << "the key gave up the move";
        QTest::keyClick(field, key);
        EXPECT_EQ(window->pos(), start);
        QApplication::processEvents();
    }
}

TEST_F(WindowMoveTest, TheNextPressOnTheWindowIsTheCompositorMovesAndNoControls) {
    ASSERT_TRUE(startWindowMove(window.get(), WindowMoveKind::Compositor));
    ASSERT_TRUE(startWindowMove(window.get(), WindowMoveKind::Compositor)) << "readied once only";
    small.button->setFocus();
    int clicks = 0;
    QObject::connect(small.button, &QPushButton::clicked, [&] { ++clicks; });
    // A press on the field starts the move (offscreen has no compositor to take it): the field
    // neither takes the focus nor sees the press.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, field->geometry().center());
    EXPECT_TRUE(small.button->hasFocus());
    EXPECT_FALSE(moveCursorShown());
    // Only that one press: the next ones are the controls' again.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, small.button->geometry().center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowMoveTest, AnotherButtonOrAPressElsewhereGivesUpTheReadiedMove) {
    ASSERT_TRUE(startWindowMove(window.get(), WindowMoveKind::Compositor));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, field->geometry().center());
    EXPECT_FALSE(moveCursorShown());
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

    ASSERT_TRUE(startWindowMove(window.get(), WindowMoveKind::Compositor));
    QWidget other;
    other.resize(50, 50);
    other.show();
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(moveCursorShown());
}

}  // namespace
