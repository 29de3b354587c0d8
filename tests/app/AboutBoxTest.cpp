// SPDX-License-Identifier: MIT
// The About box: what it shows, where it goes, how it ends, and that the editor beneath
// takes no input while it is open.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "res/BrevantVersion.h"
#include "editor/CAboutBox.h"
#include "win/DialogPlacement.h"
#include "ShellFixture.h"

namespace {

// Finds OK by its control id rather than its text; returns nullptr when no button has IDOK, which
// is why the first test asserts before using it.
QPushButton* okButton(QWidget& about) {
    for (auto* b : about.findChildren<QPushButton*>())
        if (controlId(b) == IDOK) return b;
    return nullptr;
}

// Counts visible top-level dialogs built from IDD_ABOUT; each bool adds 0 or 1, so a second About
// box over the first would count 2.
int openAboutBoxes() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = dynamic_cast<DialogWindow*>(w);
        n += d && d->isVisible() && d->dialog().GetTemplateId() == IDD_ABOUT;
    }
    return n;
}

using AboutBox = ShellFixture;

TEST_F(AboutBox, ShowsNameVersionCopyrightAndIconCentredOverTheEditorWithFocusOnOk) {
    // The About box runs modally inside DeliverMessage, so its checks sit in the handler armed
    // beforehand, and clicking OK lets DeliverMessage return; the editor is still open when this
    // body ends, hence kLeftOpen.
    const int code = runModal(dlg, [&] {
        bool seen = false;
        handleNextAboutBox([&](DialogWindow& about) {
            seen = true;
            EXPECT_EQ(about.windowTitle(), "About Brevant");
            QStringList texts;
            QPixmap iconPixmap;
            // A label holding a pixmap is the icon static; every other label adds its text, in
            // template order.
            for (auto* label : about.findChildren<QLabel*>()) {
                if (!label->pixmap().isNull())
                    iconPixmap = label->pixmap();
                else
                    texts << label->text();
            }
            EXPECT_EQ(texts, (QStringList{"OrvoConfig Version 1.2", brevant_version::kCopyright}));
            EXPECT_EQ(iconPixmap.size(), QSize(32, 32));
            QPushButton* ok = okButton(about);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "OK");
            EXPECT_EQ(about.focusWidget(), ok);
            EXPECT_EQ(about.parentWidget(), window()) << "owned by the editor";
            const QRect area = window()->screen()->availableGeometry();
            // The box must sit centred on the editor's frame within the screen's available area,
            // as centredPosition computes it.
            EXPECT_EQ(about.frameGeometry().topLeft(),
                      centredPosition(window()->frameGeometry(), area, about.frameGeometry().size()));
            ok->click();
        });
        dlg.DeliverMessage(WM_SYSCOMMAND, IDM_ABOUT);
        EXPECT_TRUE(seen);
    });
    EXPECT_EQ(code, kLeftOpen);
}

TEST_F(AboutBox, EndsOnOkEnterEscapeAndTheCloseBox) {
    struct Case {
        const char* label;
        std::function<void(QWidget&)> end;
        int code;
    };
    // Each case runs a CAboutBox of its own with no editor: OK and Enter end it with IDOK, Escape
    // and the close box with IDCANCEL.
    const Case cases[] = {
        {"OK clicked", [](QWidget& w) { QTest::mouseClick(okButton(w), Qt::LeftButton); }, IDOK},
        {"Enter", [](QWidget& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Return); }, IDOK},
        {"Escape", [](QWidget& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Escape); }, IDCANCEL},
        {"close box", [](QWidget& w) { w.close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CAboutBox about;
        bool ended = false;
        const int code = runModal(about, [&] {
            c.end(*about.GetSafeHwnd());
            // Read straight after the action, so the box must already be hidden by the time the
            // action returns.
            ended = !about.GetSafeHwnd()->isVisible();
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(AboutBox, EditorTakesNoInputWhileItIsOpenAndIsAsBeforeAfterwards) {
    // Text typed before About opens must still be in the field after it closes.
    const int code = runModal(dlg, [&] {
        auto* title = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_TITLE_NAME));
        QTest::keyClicks(title, "Meter");
        bool seen = false;
        handleNextAboutBox([&](DialogWindow& about) {
            seen = true;
            QWindow* editor = window()->windowHandle();
            QWidget* exitButton = dlg.GetDlgItem(IDCANCEL);
            // Keys and clicks through the window system, as a user's would come.
            QTest::mouseClick(editor, Qt::LeftButton, {}, exitButton->geometry().center());
            // Escape, Alt+Space and the right click would end the editor or open its menu if they
            // got through; the checks below require the editor visible, no menu and exactly one
            // About box.
            QTest::keyClick(editor, Qt::Key_Escape);
            QTest::keyClick(editor, Qt::Key_Space, Qt::AltModifier);
            QTest::mouseClick(editor, Qt::RightButton, {}, QPoint(5, 5));
            // Lets any queued reaction to those inputs run before the checks.
            QCoreApplication::processEvents();
            EXPECT_TRUE(window()->isVisible());
            EXPECT_EQ(openMenuOf(window()), nullptr);
            EXPECT_EQ(openAboutBoxes(), 1);
            EXPECT_TRUE(about.isVisible());
            okButton(about)->click();
        });
        dlg.DeliverMessage(WM_SYSCOMMAND, IDM_ABOUT);
        EXPECT_TRUE(seen);
        EXPECT_EQ(openAboutBoxes(), 0);
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window())) << "the editor is active again";
        EXPECT_EQ(title->text(), "Meter");
    });
    EXPECT_EQ(code, kLeftOpen);
}

// Open About, click the editor, press Escape: the click brings the About box forward with the
// keyboard, so the Escape closes it.
TEST_F(AboutBox, AClickOnTheEditorBringsItForwardWithTheKeyboard) {
    const int code = runModal(dlg, [&] {
        bool closedByEscape = false;
        handleNextAboutBox([&](DialogWindow& about) {
            QWindow* editor = window()->windowHandle();
            // The window system activates the window clicked, blocked or not.
            editor->requestActivate();
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(5, 5));
            // Focus must reach the About box's window and, within it, OK, the box's one tab stop.
            EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == about.windowHandle(); }));
            EXPECT_EQ(QApplication::focusWidget(), okButton(about));
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            closedByEscape = !about.isVisible();
            // Ends the modal loop with OK when Escape did not, so a failure shows in
            // closedByEscape instead of a hang.
            if (!closedByEscape) okButton(about)->click();
        });
        dlg.DeliverMessage(WM_SYSCOMMAND, IDM_ABOUT);
        EXPECT_TRUE(closedByEscape);
    });
    EXPECT_EQ(code, kLeftOpen);
}

}  // namespace
