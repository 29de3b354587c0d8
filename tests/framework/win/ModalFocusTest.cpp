// SPDX-License-Identifier: MIT
// The modal window keeps the keyboard: a click that activates the window under it hands the
// activation back; but a popup menu opened over the modal window keeps the keyboard while open.
#include "win/ModalFocus.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include "support/qt/SmallWindow.h"

#include <gtest/gtest.h>

namespace {

class ModalFocusTest : public testing::Test {
protected:
    void SetUp() override {
        installModalFocusKeeper();
        small.show();
        box = new QWidget(small.window.get(), Qt::Dialog);
        box->setWindowModality(Qt::ApplicationModal);
        box->resize(200, 100);
        box->show();
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QApplication::processEvents();
    }

    SmallWindow small;
    QWidget* box = nullptr;  // modal over the small window; goes with it
};

TEST_F(ModalFocusTest, TheWindowUnderTheModalOneHandsTheActivationBack) {
    small.window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }, 5000));
}

TEST_F(ModalFocusTest, APopupMenuOverTheModalWindowKeepsTheKeyboard) {
    QMenu menu(box);
    int chosen = 0;
    menu.addAction(QStringLiteral("&First"), [&] { chosen = 1; });
    menu.addAction(QStringLiteral("&Second"), [&] { chosen = 2; });
    menu.popup(box->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The platform gave the menu the keyboard (as the offscreen platform and Wayland compositors
    // do). Once the events of that have been handled, the menu still has it: the modal window
    // did not take it back, which on a compositor would close the menu.
    ASSERT_EQ(QGuiApplication::focusWindow(), menu.windowHandle());
    QTest::qWait(100);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_EQ(QGuiApplication::focusWindow(), menu.windowHandle()) << "the modal window took the keyboard";
    // A person's keys reach the menu: S chooses Second.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_S);
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
