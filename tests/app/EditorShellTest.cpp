// SPDX-License-Identifier: MIT
// The editor's shell: the About entry of its system menu, the system commands, its icons
// and its minimised painting.
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <optional>

#include "core/IconPlacement.h"
#include "win/ProgramIcon.h"
#include "ShellFixture.h"
#include "support/StringOverride.h"

namespace {

using EditorShell = ShellFixture;

// The system menu's items before the About entry is added; several tests compare against these
// plus a separator and the entry.
const QStringList kOwnItems = {"&Move", "&Close\tAlt+F4"};

// The entry goes last, after a separator, with string 101 as its text and IDM_ABOUT, 0x0010, as
// its command.
TEST_F(EditorShell, SystemMenuGainsTheAboutEntryAfterItsOwnItems) {
    const int code = runModal(dlg, [&] {
        CMenu* menu = dlg.GetSystemMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menuTexts(*menu), kOwnItems + QStringList({"-", "&About Brevant..."}));
        EXPECT_EQ(menu->items().back().id, static_cast<unsigned>(IDM_ABOUT));
    });
    EXPECT_EQ(code, kLeftOpen);
}

TEST_F(EditorShell, EmptyOrMissingString101AddsNothingButIconsAreSet) {
    // std::nullopt gives a missing string 101 and "" an empty one; in both cases the menu keeps
    // only its own items with no separator, while the window icon is still set. Each case builds
    // its own editor and makes it the main window.
    for (const std::optional<std::string>& text : {std::optional<std::string>(""), std::optional<std::string>()}) {
        SCOPED_TRACE(text ? "empty" : "missing");
        ScopedStringOverride about(IDS_ABOUT_MENU, text);
        CConfigEditorDlg editor;
        app.m_pMainWnd = &editor;
        const int code = runModal(editor, [&] {
            EXPECT_EQ(menuTexts(*editor.GetSystemMenu()), kOwnItems);
            EXPECT_FALSE(editor.GetSafeHwnd()->windowIcon().isNull());
        });
        EXPECT_EQ(code, kLeftOpen);
    }
}

TEST_F(EditorShell, SystemCommandsSixteenToThirtyOneOpenTheAboutBoxOthersGoOn) {
    struct Case {
        unsigned command;
        bool about;
        int code;  // how the editor ends
    };
    // IDM_ABOUT is 16, and the cases sit on both edges of 16 to 31: 16, 17 and 31 open the About
    // box, while 15 and 32 do not. SC_CLOSE + 1 ends the editor with IDCANCEL just as SC_CLOSE
    // does, and SC_MOVE leaves it open.
    const Case cases[] = {
        {16, true, kLeftOpen},       {31, true, kLeftOpen},           {17, true, kLeftOpen},
        {32, false, kLeftOpen},      {15, false, kLeftOpen},          {SC_MOVE, false, kLeftOpen},
        {SC_CLOSE, false, IDCANCEL}, {SC_CLOSE + 1, false, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CConfigEditorDlg editor;
        app.m_pMainWnd = &editor;
        bool aboutSeen = false;
        // QPointer turns null once the timer is destroyed, so the delete after runModal removes a
        // handler still waiting when no About box opened, and is a no-op on null.
        QPointer<QTimer> poll;
        const int code = runModal(editor, [&] {
            poll = handleNextAboutBox([&](DialogWindow& about) {
                aboutSeen = true;
                // Escape ends the box so that DeliverMessage can return.
                QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
            });
            // The About box runs inside this call; by its return it has been handled.
            editor.DeliverMessage(WM_SYSCOMMAND, c.command);
        });
        delete poll;
        EXPECT_EQ(aboutSeen, c.about);
        EXPECT_EQ(code, c.code);
        // Nothing one case leaves open reaches the next.
        closeAllTopLevels();
    }
}

TEST_F(EditorShell, AboutOpensFromTheSystemMenuByKeyboardAndByRightClick) {
    const int code = runModal(dlg, [&] {
        int seen = 0;
        auto armAbout = [&] {
            handleNextAboutBox([&](DialogWindow& about) {
                ++seen;
                QTest::keyClick(about.windowHandle(), Qt::Key_Return);
            });
        };
        armAbout();
        // Alt+Space opens the system menu and A picks the entry by its access key; waitFor allows
        // for the command running after the menu closes.
        QTest::keyClick(window()->windowHandle(), Qt::Key_Space, Qt::AltModifier);
        QMenu* menu = openMenuOf(window());
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_A);
        EXPECT_TRUE(waitFor([&] { return seen == 1; }));

        armAbout();
        // The group box's frame, away from every field.
        QTest::mouseClick(window()->windowHandle(), Qt::RightButton, {}, QPoint(window()->width() - 4, 4));
        menu = openMenuOf(window());
        ASSERT_NE(menu, nullptr);
        // The right click opens the same system menu, whose last action is the About entry.
        menu->actions().last()->trigger();
        EXPECT_TRUE(waitFor([&] { return seen == 2; }));
        EXPECT_TRUE(window()->isVisible());
    });
    EXPECT_EQ(code, kLeftOpen);
}

TEST_F(EditorShell, OneIconServesAsBigAndSmallWindowIcon) {
    const int code = runModal(dlg, [&] {
        const QList<QSize> sizes = window()->windowIcon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
        // The small icon is the program icon's own 16-pixel image, not a scaled 32.
        const QImage small = window()->windowIcon().pixmap(16, 16).toImage();
        const QImage own = AfxLoadIcon(IDI_PROGRAM).pixmap(16, 16).toImage();
        // Both images are converted to ARGB32 so that a difference in pixel format alone does not
        // fail the comparison.
        EXPECT_EQ(small.convertToFormat(QImage::Format_ARGB32), own.convertToFormat(QImage::Format_ARGB32));
    });
    EXPECT_EQ(code, kLeftOpen);
}

TEST_F(EditorShell, MinimisedEditorPaintsTheIconCentred) {
    const int code = runModal(dlg, [&] {
        window()->showMinimized();
        // Skipped, not failed, where the window does not become minimised within waitFor's time.
        if (!waitFor([&] { return window()->isMinimized(); })) GTEST_SKIP() << "the platform does not minimise windows";
        // The window itself, as a minimised window shows it: without its controls.
        QImage shot(window()->size(), QImage::Format_ARGB32);
        window()->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QImage icon = AfxLoadIcon(IDI_PROGRAM).pixmap(32, 32).toImage();
        // The same offset function places the icon on each axis, measuring the 32-pixel icon
        // against the width and then the height.
        const int x = minimisedIconOffset(window()->width(), 32);
        const int y = minimisedIconOffset(window()->height(), 32);
        // The icon's title bar (navy) lands where the icon is drawn; the background is erased.
        const QPoint inIcon(8, 6);
        // Pixel (8, 6) lies in the icon's navy title bar, which the icon tool fills over x 2 to 27
        // and y 4 to 8; navy is 0x000080, QColor(0, 0, 128). The ASSERT checks that choice before
        // the shot is judged.
        ASSERT_EQ(icon.pixelColor(inIcon), QColor(0, 0, 128));
        EXPECT_EQ(shot.pixelColor(QPoint(x, y) + inIcon), QColor(0, 0, 128));
        // A corner pixel outside the icon must match the palette's window colour.
        EXPECT_EQ(shot.pixelColor(2, 2), window()->palette().window().color());
        window()->showNormal();
    });
    EXPECT_EQ(code, kLeftOpen);
}

}  // namespace

namespace {

// Separators show as "-" and other actions as their text as set, access-key & and tab shortcut
// included.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

struct MoveCase {
    const char* name;
    Qt::Key end;
    bool kept;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class EditorKeyboardMove : public ShellFixture, public ::testing::WithParamInterface<MoveCase> {};

// Move from the system menu: the arrows move the window; Enter or Escape ends the move and
// never reaches the dialog (Enter in a field would otherwise be OK, the end of the program).
TEST_P(EditorKeyboardMove, ArrowsMoveTheWindowAndTheEndingKeyNeverReachesTheDialog) {
    // Must stay empty: nothing the move keys do may start an exchange.
    RecordingBoxes boxes;
    QPoint start, moved, after;
    const int code = runModal(dlg, [&] {
        auto* title = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_TITLE_NAME));
        title->setFocus();
        start = window()->pos();
        // Alt+Space goes to the focused field, so the system menu must open from a text field too;
        // M then chooses Move.
        QTest::keyClick(title, Qt::Key_Space, Qt::AltModifier);
        QMenu* menu = openMenuOf(window());
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_M);
        ASSERT_TRUE(waitFor([&] { return openMenuOf(window()) == nullptr; }));
        QCoreApplication::processEvents();  // the chosen command runs queued
        // Two Rights and a Down move the window by (16, 8), so each arrow press moves it 8 pixels.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) QTest::keyClick(title, key);
        moved = window()->pos();
        QTest::keyClick(title, GetParam().end);
        QCoreApplication::processEvents();
        after = window()->pos();
        EXPECT_TRUE(window()->isVisible()) << "the dialog is still running";
        EXPECT_TRUE(title->text().isEmpty()) << "no key reached the field";
    });
    EXPECT_EQ(code, kLeftOpen);
    EXPECT_TRUE(boxes.boxes.empty()) << "no exchange ran";
    EXPECT_EQ(moved, start + QPoint(16, 8));
    // Enter keeps the moved place; Escape puts the window back at its start.
    EXPECT_EQ(after, GetParam().kept ? moved : start);
}

// The name generator turns each case name into its test name, so results read EnterKeepsThePlace
// and EscapePutsItBack instead of indices.
INSTANTIATE_TEST_SUITE_P(Endings, EditorKeyboardMove,
                         ::testing::Values(MoveCase{"EnterKeepsThePlace", Qt::Key_Return, true},
                                           MoveCase{"EscapePutsItBack", Qt::Key_Escape, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FieldMenuCase {
    const char* name;
    std::function<void(QLineEdit&)> open;
    friend void PrintTo(const FieldMenuCase& c, std::ostream* os) { *os << c.name; }
};

class EditorFieldMenu : public ShellFixture, public ::testing::WithParamInterface<FieldMenuCase> {};

// A text field's own edit menu, opened as on every desktop, ends with the About entry.
TEST_P(EditorFieldMenu, IsTheEditMenuEndingWithAboutWhichOpensTheAboutBox) {
    const int code = runModal(dlg, [&] {
        auto* title = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_TITLE_NAME));
        title->setFocus();
        GetParam().open(*title);
        // The edit menu is a popup of its own: activePopupWidget finds it, and a null from
        // openMenuOf shows it is not the system menu.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(openMenuOf(window()), nullptr) << "not the system menu";
        // Each edit item must match exactly once: the pattern takes the text from its start up to
        // a tab or the end, so "&Copy\tCtrl+C" and "&Copy" both match, while a longer text that
        // merely begins the same does not.
        const QStringList texts = actionTexts(*menu);
        // The edit items, each with its shortcut after a tab.
        for (const char* edit : {"Cu&t", "&Copy", "&Paste"})
            EXPECT_EQ(
                texts.filter(QRegularExpression(QStringLiteral("^%1(\\t|$)").arg(QRegularExpression::escape(edit))))
                    .size(),
                1)
                << edit << " in " << texts.join('|').toStdString();
        // Guards the mid call: the last two texts must be the separator and the About entry.
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{"-", "&About Brevant..."}));
        bool aboutSeen = false;
        handleNextAboutBox([&](DialogWindow& about) {
            aboutSeen = true;
            QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
        });
        // The menu is closed by hand after triggering; waitFor allows for the About box opening
        // later.
        menu->actions().last()->trigger();
        menu->close();
        EXPECT_TRUE(waitFor([&] { return aboutSeen; }));
    });
    EXPECT_EQ(code, kLeftOpen);
}

// Three openings: the Menu key, Shift+F10, and a right click sent through the window at the
// field's centre.
INSTANTIATE_TEST_SUITE_P(
    Openings, EditorFieldMenu,
    ::testing::Values(FieldMenuCase{"MenuKey", [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_Menu); }},
                      FieldMenuCase{"ShiftF10",
                                    [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_F10, Qt::ShiftModifier); }},
                      FieldMenuCase{"RightClick",
                                    [](QLineEdit& f) {
                                        QTest::mouseClick(f.window()->windowHandle(), Qt::RightButton, {},
                                                          f.geometry().center());
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// On a button, Shift+F10 opens the editor's system menu instead of an edit menu, with the same
// items as the system-menu test.
TEST_F(EditorShell, MenuKeyOnAButtonOpensTheSystemMenu) {
    const int code = runModal(dlg, [&] {
        QWidget* open = dlg.GetDlgItem(IDC_OPEN);
        open->setFocus();
        QTest::keyClick(open, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = openMenuOf(window());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(actionTexts(*menu), kOwnItems + QStringList({"-", "&About Brevant..."}));
        menu->close();
    });
    EXPECT_EQ(code, kLeftOpen);
}

}  // namespace
