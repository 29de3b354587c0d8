// SPDX-License-Identifier: MIT
// The help key in the running program: the topic F1 asks for in the editor, in the About
// box and in a framework message box; F1 with a modifier; the failure message.
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include "ShellFixture.h"

namespace {

using HelpRouting = ShellFixture;

// The editor's control with this id as a line edit, or null when that control is some other
// widget.
QLineEdit* field(CConfigEditorDlg& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

TEST_F(HelpRouting, F1AsksForTheTopicOfWhatIsInFront) {
    // The script runs while the editor is modal. Each handler is armed before the action that
    // opens its box, so its poll is already running when the box appears.
    const int code = runModal(dlg, [&] {
        // The editor.
        QTest::keyClick(field(dlg, IDC_TITLE_NAME), Qt::Key_F1);
        // The About box over it.
        handleNextAboutBox([&](DialogWindow& about) {
            QTest::keyClick(about.windowHandle(), Qt::Key_F1);
            QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
        });
        dlg.DeliverMessage(WM_SYSCOMMAND, IDM_ABOUT);
        // A framework message with a string number: the exchange's refusal of Customer ID.
        field(dlg, IDC_CUSTOMER_ID)->setText("abc");
        std::string boxText;
        // The box's text is kept so the test can check which framework message was shown.
        handleNextMessageBox([&](QMessageBox& box) {
            boxText = box.text().toStdString();
            QTest::keyClick(&box, Qt::Key_F1);
            pressFirstButton(box);
        });
        // With "abc" in the field, Return makes the exchange refuse the Customer ID and open the
        // message box handled above.
        QTest::keyClick(field(dlg, IDC_CUSTOMER_ID), Qt::Key_Return);
        EXPECT_EQ(boxText, "Please enter a positive integer.");
        // The editor again, once the box has gone.
        QTest::keyClick(field(dlg, IDC_CUSTOMER_ID), Qt::Key_F1);
    });
    EXPECT_EQ(code, kLeftOpen);
    // There is one topic for each unmodified F1, in the order pressed: the editor, the About box,
    // the message box (its string number plus 0x30000), and the editor again.
    EXPECT_EQ(launcher.topics, (std::vector<std::uint32_t>{0x20066, 0x20064, 0x30000 + AFX_IDP_PARSE_UINT, 0x20066}));
    // All four starts name the fixture's kManual.
    EXPECT_EQ(launcher.files, std::vector<std::string>(4, kManual));
}

TEST_F(HelpRouting, F1WithShiftCtrlAltOrMetaDoesNothing) {
    const Qt::KeyboardModifiers modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                               Qt::ShiftModifier | Qt::ControlModifier, Qt::MetaModifier};
    const int code = runModal(dlg, [&] {
        // Each modifier, and Shift with Ctrl together, is pressed in the editor and then in the
        // About box. None of them may reach the launcher.
        for (Qt::KeyboardModifiers m : modifiers) QTest::keyClick(field(dlg, IDC_TITLE_NAME), Qt::Key_F1, m);
        handleNextAboutBox([&](DialogWindow& about) {
            for (Qt::KeyboardModifiers m : modifiers) QTest::keyClick(about.windowHandle(), Qt::Key_F1, m);
            QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
        });
        dlg.DeliverMessage(WM_SYSCOMMAND, IDM_ABOUT);
    });
    EXPECT_EQ(code, kLeftOpen);
    EXPECT_TRUE(launcher.topics.empty());
}

TEST_F(HelpRouting, ViewerThatCannotStartGivesTheFailureMessageOverWhatIsInFront) {
    // The launcher reports that it could not start, so each F1 outside a failure box should bring
    // up the failure message.
    launcher.starts = false;
    const int code = runModal(dlg, [&] {
        struct Seen {
            std::string text, caption;
            QMessageBox::Icon icon;
            QWidget* owner;
            int buttons;
        };
        std::vector<Seen> seen;
        // Arms a handler for a single failure box. It is armed again inside the About handler
        // because each handler ends after one box.
        auto armFailureBox = [&] {
            handleNextMessageBox([&](QMessageBox& box) {
                seen.push_back({box.text().toStdString(), box.windowTitle().toStdString(), box.icon(),
                                box.parentWidget(), static_cast<int>(box.buttons().size())});
                // F1 while the failure message is open does nothing: no start, no second box.
                QTest::keyClick(&box, Qt::Key_F1);
                // Pending events are handled first, so any start or second box caused by this F1
                // would already be showing when the check runs.
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::activeModalWidget(), &box);
                pressFirstButton(box);
            });
        };
        armFailureBox();
        QTest::keyClick(field(dlg, IDC_TITLE_NAME), Qt::Key_F1);
        QWidget* aboutWindow = nullptr;
        handleNextAboutBox([&](DialogWindow& about) {
            aboutWindow = &about;
            armFailureBox();
            QTest::keyClick(about.windowHandle(), Qt::Key_F1);
            QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
        });
        dlg.DeliverMessage(WM_SYSCOMMAND, IDM_ABOUT);

        ASSERT_EQ(seen.size(), 2u);
        for (const Seen& s : seen) {
            EXPECT_EQ(s.text, "Failed to launch help.");
            EXPECT_EQ(s.caption, "Brevant");
            EXPECT_EQ(s.icon, QMessageBox::Warning);
            EXPECT_EQ(s.buttons, 1);
        }
        // Each failure box is owned by the window that was in front: the editor for the first, the
        // About box for the second.
        EXPECT_EQ(seen[0].owner, window());
        EXPECT_EQ(seen[1].owner, aboutWindow);
    });
    EXPECT_EQ(code, kLeftOpen);
    // There are only two starts, so the F1 pressed inside the failure boxes asked for nothing.
    EXPECT_EQ(launcher.topics, (std::vector<std::uint32_t>{0x20066, 0x20064}));
}

}  // namespace
