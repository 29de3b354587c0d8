// SPDX-License-Identifier: MIT
// The framework's own system menu: its items, the keys and clicks that open it, and the
// commands it delivers.
#include "win/SystemMenu.h"

#include "win/FieldEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "support/qt/OpenMenu.h"
#include "support/qt/SmallWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Unlike `seenItemList`, this keeps hidden actions and does not mark greyed ones.
QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// A small window with the system menu; commands are recorded.
class SystemMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The menu is attached before the window is shown, and every delivered command id goes
        // into `commands`.
        menu = new SystemMenu(window.get(), [this](unsigned id) { commands.push_back(id); });
        small.show();
    }
    void TearDown() override {
        // Any menu a test leaves open is closed, so it does not carry over.
        if (QMenu* open = openMenuOf(window.get())) open->close();
    }

public:
    // `small` is declared first, so it is built before the members that refer to it are
    // initialised from it.
    SmallWindow small;
    std::unique_ptr<QWidget>& window = small.window;
    QWidget* field = small.field;
    QWidget* button = small.button;
    QLabel* label = small.label;
    SystemMenu* menu = nullptr;
    std::vector<unsigned> commands;
};

TEST_F(SystemMenuTest, HoldsMoveAndCloseThenWhatIsAppended) {
    EXPECT_EQ(SystemMenu::of(window.get()), menu);
    menu->menu().AppendMenu(MF_SEPARATOR);
    menu->menu().AppendMenu(MF_STRING, 16, "&About Brevant...");
    QMenu* popup = menu->open(QPoint(0, 0));
    // The built-in Move and Close come first, with appended items after them. The Close text
    // carries its shortcut after a tab.
    EXPECT_EQ(actionTexts(popup), (QStringList{"&Move", "&Close\tAlt+F4", "-", "&About Brevant..."}));
}

// Which menu a key or click opens: the window's system menu, or a text field's own menu.
TEST_F(SystemMenuTest, KeysAndClicksOpenTheSystemMenuOrTheFieldsOwnMenu) {
    enum Opens { Nothing, SystemMenuOpens, FieldMenuOpens };
    struct Case {
        const char* label;
        std::function<void(SystemMenuTest&)> press;
        Opens opens;
    };
    // Alt+Space always opens the system menu. The Menu key, Shift+F10 and context requests open a
    // field's own menu in a field and the system menu on other controls. A plain Space, Ctrl+Space
    // or a plain F10 opens nothing.
    const Case cases[] = {
        {"Alt+Space in a field", [](SystemMenuTest& t) { QTest::keyClick(t.field, Qt::Key_Space, Qt::AltModifier); },
         SystemMenuOpens},
        {"Menu key in a field", [](SystemMenuTest& t) { QTest::keyClick(t.field, Qt::Key_Menu); }, FieldMenuOpens},
        {"Shift+F10 in a field", [](SystemMenuTest& t) { QTest::keyClick(t.field, Qt::Key_F10, Qt::ShiftModifier); },
         FieldMenuOpens},
        {"Shift+F10 on a button", [](SystemMenuTest& t) { QTest::keyClick(t.button, Qt::Key_F10, Qt::ShiftModifier); },
         SystemMenuOpens},
        {"Menu key on a button", [](SystemMenuTest& t) { QTest::keyClick(t.button, Qt::Key_Menu); }, SystemMenuOpens},
        {"right click on the background",
         [](SystemMenuTest& t) {
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(250, 150), t.window->mapToGlobal(QPoint(250, 150)));
             QApplication::sendEvent(t.window.get(), &e);
         },
         SystemMenuOpens},
        {"right click on a label",
         [](SystemMenuTest& t) {
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), t.label->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(t.label, &e);
         },
         SystemMenuOpens},
        {"right click in a field keeps the field's own menu",
         [](SystemMenuTest& t) {
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), t.field->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(t.field, &e);
         },
         FieldMenuOpens},
        {"the window system's context-menu request from the keyboard, in a field",
         [](SystemMenuTest& t) {
             QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(5, 5), t.field->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(t.field, &e);
         },
         FieldMenuOpens},
        {"the window system's context-menu request from the keyboard, on a button",
         [](SystemMenuTest& t) {
             QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(5, 5), t.button->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(t.button, &e);
         },
         SystemMenuOpens},
        {"Space alone", [](SystemMenuTest& t) { QTest::keyClick(t.field, Qt::Key_Space); }, Nothing},
        {"Ctrl+Space", [](SystemMenuTest& t) { QTest::keyClick(t.field, Qt::Key_Space, Qt::ControlModifier); },
         Nothing},
        {"F10 alone", [](SystemMenuTest& t) { QTest::keyClick(t.field, Qt::Key_F10); }, Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.press(*this);
        QMenu* popup = openMenuOf(window.get());
        EXPECT_EQ(popup != nullptr, c.opens == SystemMenuOpens);
        auto* fieldMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The active popup may be the system menu itself, so only a different popup counts as the
        // field's menu.
        if (fieldMenu == popup) fieldMenu = nullptr;
        EXPECT_EQ(fieldMenu != nullptr, c.opens == FieldMenuOpens);
        if (fieldMenu) {
            // The field's menu is recognised by its Copy item.
            EXPECT_TRUE(actionTexts(fieldMenu).join(' ').contains("&Copy"));
        }
        if (popup) {
            EXPECT_EQ(popup->parentWidget(), window.get());
            popup->close();
            QApplication::processEvents();
        }
        // Opening a menu and closing it without a choice must deliver no command.
        EXPECT_TRUE(commands.empty());
        // Whatever popup is still open is closed before the next case, so each case starts with
        // none open.
        if (QWidget* popupWidget = QApplication::activePopupWidget()) popupWidget->close();
        QApplication::processEvents();
    }
}

TEST_F(SystemMenuTest, ChosenItemsArriveAsSystemCommandsWithTheirNumbers) {
    menu->menu().AppendMenu(MF_SEPARATOR);
    menu->menu().AppendMenu(MF_STRING, 16, "&About Brevant...");
    // Action index in the popup (the separator is index 2) and the number it must send.
    const std::pair<int, unsigned> items[] = {{0, SC_MOVE}, {1, SC_CLOSE}, {3, 16}};
    std::vector<unsigned> expected;
    for (const auto& [index, id] : items) {
        QMenu* popup = menu->open(QPoint(0, 0));
        // Triggering only queues the command, and it must not arrive while the menu is still open.
        popup->actions().at(index)->trigger();
        EXPECT_EQ(commands.size(), expected.size()) << "the command waits until the menu has closed";
        popup->close();
        // The command is delivered once the menu has closed and events have been processed, so
        // each pass adds exactly one command.
        QApplication::processEvents();
        expected.push_back(id);
    }
    // The order is Move, then Close, then About's number 16.
    EXPECT_EQ(commands, expected);
}

// The window system may follow the Menu key with a context-menu request of its own: still one menu.
TEST_F(SystemMenuTest, MenuKeyFollowedByTheSystemsRequestOpensOneMenu) {
    struct Case {
        const char* label;
        // A pointer to member lets the same loop run on the button and on the field.
        QWidget* SystemMenuTest::*control;
    };
    for (const Case c : {Case{"on a button: the system menu", &SystemMenuTest::button},
                         Case{"in a field: the field's menu", &SystemMenuTest::field}}) {
        SCOPED_TRACE(c.label);
        QWidget* control = this->*c.control;
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Menu);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // The second, keyboard-made request arrives while the first menu is open, and it must not
        // replace that menu.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(control, &request);
        EXPECT_EQ(QApplication::activePopupWidget(), popup) << "no second menu";
        // Only on the button is the open menu the system menu; in the field it is the field's own.
        EXPECT_EQ(openMenuOf(window.get()) != nullptr, control == button);
        popup->close();
        QApplication::processEvents();
    }
}

TEST_F(SystemMenuTest, KeyboardChoiceByAccessKey) {
    menu->menu().AppendMenu(MF_SEPARATOR);
    menu->menu().AppendMenu(MF_STRING, 16, "&About Brevant...");
    QTest::keyClick(field, Qt::Key_Space, Qt::AltModifier);
    QMenu* popup = openMenuOf(window.get());
    ASSERT_NE(popup, nullptr);
    // A is the access key of About, since Move and Close use M and C. Choosing it sends 16 and
    // closes the menu.
    QTest::keyClick(popup, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(commands, std::vector<unsigned>{16});
    EXPECT_EQ(openMenuOf(window.get()), nullptr);
}

TEST_F(SystemMenuTest, WindowUnderAModalWindowOrDisabledDoesNotOpenIt) {
    QWidget box;
    // While an application-modal window is open, Alt+Space in the window under it opens nothing.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    QTest::keyClick(field, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(openMenuOf(window.get()), nullptr);
    box.close();
    QApplication::processEvents();

    // A disabled window opens nothing either. Re-enabling it restores the menu, which shows the
    // block was not permanent.
    window->setEnabled(false);
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(openMenuOf(window.get()), nullptr);
    window->setEnabled(true);
    QTest::keyClick(field, Qt::Key_Space, Qt::AltModifier);
    EXPECT_NE(openMenuOf(window.get()), nullptr);
}

// A menu's items as a person sees them, top to bottom: each shown item's text with its access
// key ("&") and shortcut (after a tab), greyed items marked so, separators as "-".
QStringList seenItemList(const QMenu& menu) {
    QStringList seen;
    for (const QAction* a : menu.actions()) {
        // Hidden items are skipped, because a person cannot see them.
        if (!a->isVisible()) continue;
        seen << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (grey)"));
    }
    return seen;
}
// Joining with " | " compares whole menus as readable strings in failure messages.
std::string seenItems(const QMenu& menu) { return seenItemList(menu).join(QStringLiteral(" | ")).toStdString(); }
std::string shown(const QStringList& items) { return items.join(QStringLiteral(" | ")).toStdString(); }

struct MenuState {
    const char* label;
    WindowMoveKind move;
    bool about;  // whether the program appended its About entry (string 101 may be missing)
};

// Every state of the program menu and of a text field's edit menu: the platform's move (the
// keyboard's, the compositor's, none) and the program's About entry (there or not).
TEST(MenusAsSeen, TheProgramMenuAndAFieldsMenuInEveryState) {
    const MenuState states[] = {
        {"X11, with About", WindowMoveKind::Keyboard, true}, {"Wayland, with About", WindowMoveKind::Compositor, true},
        {"no move, with About", WindowMoveKind::None, true}, {"X11, no About", WindowMoveKind::Keyboard, false},
        {"no move, no About", WindowMoveKind::None, false},
    };
    for (const MenuState& state : states) {
        SCOPED_TRACE(state.label);
        SmallWindow small;
        // The field gets text so that, once some of it is selected, its edit items are enabled.
        auto* field = new FieldEdit(small.window.get());
        field->setGeometry(10, 100, 100, 20);
        field->setText(QStringLiteral("Lobby"));
        // The third argument picks the platform's move kind. The command callback ignores every
        // command.
        SystemMenu menu(
            small.window.get(), [](unsigned) {}, state.move);
        if (state.about) {
            menu.menu().AppendMenu(MF_SEPARATOR);
            menu.menu().AppendMenu(MF_STRING, 16, "&About Brevant...");
        }
        small.show();
        const QStringList about = state.about ? QStringList{"-", "&About Brevant..."} : QStringList{};

        // The program menu, from Alt+Space.
        QTest::keyClick(small.button, Qt::Key_Space, Qt::AltModifier);
        QMenu* programMenu = openMenuOf(small.window.get());
        ASSERT_NE(programMenu, nullptr);
        const QStringList own =
            state.move == WindowMoveKind::None ? QStringList{"&Close\tAlt+F4"} : QStringList{"&Move", "&Close\tAlt+F4"};
        EXPECT_EQ(seenItems(*programMenu), shown(own + about));
        programMenu->close();
        QApplication::processEvents();

        // The field's edit menu, from the Menu key: the field's own items, then About.
        field->setFocus();
        // Selecting three characters enables Cut and Copy, both in the field's menu and in the
        // reference menu built next.
        field->setSelection(0, 3);
        // The reference menu is built with the same state as the field, and `unique_ptr` deletes
        // it at the end of the pass.
        const std::unique_ptr<QMenu> standard(field->createStandardContextMenu());
        QTest::keyClick(field, Qt::Key_Menu);
        auto* fieldMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(fieldMenu, nullptr);
        // The field's menu must be its standard items, then the separator and About when appended.
        EXPECT_EQ(seenItems(*fieldMenu), shown(seenItemList(*standard) + about));
        // Cut must be listed enabled, so without the grey mark.
        EXPECT_TRUE(seenItemList(*fieldMenu).contains(QStringLiteral("Cu&t\tCtrl+X"))) << "a person cuts from here";
        fieldMenu->close();
        QApplication::processEvents();
    }
}

TEST(CMenu, SeparatorCarriesNoNumberOrText) {
    CMenu m;
    // A separator drops the number and the text it was given.
    m.AppendMenu(MF_SEPARATOR, 99, "ignored");
    m.AppendMenu(MF_STRING, 16, "&About Brevant...");
    ASSERT_EQ(m.items().size(), 2u);
    EXPECT_EQ(m.items()[0].id, 0u);
    EXPECT_EQ(m.items()[0].text, "");
    EXPECT_EQ(m.items()[1].id, 16u);
}

}  // namespace
