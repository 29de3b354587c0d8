// SPDX-License-Identifier: MIT
// Moving a window from the keyboard: the arrow keys move it, Enter keeps the place, Escape
// puts it back, and no key reaches the window's controls until the move has ended.
#include "win/KeyboardMove.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "support/qt/SmallWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KeyboardMoveTest : public testing::Test {
protected:
    void SetUp() override { small.show(); }

    SmallWindow small;
    std::unique_ptr<QWidget>& window = small.window;
    QLineEdit* field = small.field;
};

TEST_F(KeyboardMoveTest, FollowsTheArrowKeys) {
    struct Case {
        const char* label;
        Qt::Key end;
        bool kept;
    };
    for (const Case c :
         {Case{"Enter keeps the place", Qt::Key_Return, true}, Case{"Escape puts it back", Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.label);
        const QPoint start = window->pos();
        startKeyboardMove(window.get());
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_A);
        EXPECT_EQ(window->pos(), start + QPoint(16, 8));
        EXPECT_TRUE(field->text().isEmpty()) << "the field took no keys meanwhile";
        QTest::keyClick(field, c.end);
        QApplication::processEvents();
        EXPECT_EQ(window->pos(), c.kept ? start + QPoint(16, 8) : start);
        // The move has ended: keys reach the controls again.
        QTest::keyClick(field, Qt::Key_Right);
        EXPECT_EQ(window->pos(), c.kept ? start + QPoint(16, 8) : start);
        window->move(start);
    }
}

}  // namespace
