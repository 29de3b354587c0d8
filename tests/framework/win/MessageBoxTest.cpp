// SPDX-License-Identifier: MIT
// The production message boxes: caption, icon and buttons of each kind, the result,
// and the help-prompt context of a framework message shown by string id.
#include <QMessageBox>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

#include "win/Dialog.h"
#include "core/HelpContext.h"
#include "win/MessageBoxes.h"
#include "support/qt/ModalTestSupport.h"
#include "core/ModuleNames.h"
#include "win/WinDefs.h"
#include "res/resource.h"

namespace {

struct BoxCase {
    const char* name;
    std::function<int(CWnd&)> show;
    const char* caption;
    QMessageBox::Icon icon;
    QStringList buttons;
    bool ownedByDialog;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override { AfxSetAppName("Tool"); }
    void TearDown() override { closeAllTopLevels(); }
};

TEST_P(MessageBoxes, ShowCaptionIconAndButtons) {
    const BoxCase& c = GetParam();
    // The config editor's template gives every case a real window to own a box that belongs to it,
    // and to pass to `show`.
    CDialog dlg(IDD_CONFIG_EDITOR);
    int result = 0;
    // The body runs while `dlg` is modal, so each box opens nested inside the dialog's modal loop,
    // as it would in the program.
    runModal(dlg, [&] {
        bool seen = false;
        // The handler is registered before `c.show` opens the box. It checks the box and then
        // presses its first button, which is what lets `c.show` return.
        handleNextMessageBox([&](QMessageBox& box) {
            seen = true;
            // The text holds markup, but the format must be plain, so "<b>" appears literally
            // instead of as bold.
            EXPECT_EQ(box.text(), "Some <b>text</b>");
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_TRUE(box.textInteractionFlags() & Qt::TextSelectableByMouse) << "the text can be copied";
            EXPECT_EQ(box.windowTitle(), c.caption);
            EXPECT_EQ(box.icon(), c.icon);
            QStringList texts;
            // Access-key ampersands are removed and the list is sorted, so the check ignores both
            // the accelerators and the order of the buttons.
            for (QAbstractButton* b : box.buttons()) texts << b->text().remove(u'&');
            texts.sort();
            EXPECT_EQ(texts, c.buttons);
            // `GetSafeHwnd` is compared with a QWidget pointer here. Only boxes from
            // `CWnd::MessageBox` expect the dialog as parent, while `AfxMessageBox` boxes expect
            // some other parent.
            EXPECT_EQ(box.parentWidget() == dlg.GetSafeHwnd(), c.ownedByDialog);
            EXPECT_TRUE(box.isModal());
            pressFirstButton(box);
        });
        result = c.show(dlg);
        // Without this check, a box that never appeared would skip every expectation in the
        // handler and the case would still pass.
        EXPECT_TRUE(seen);
    });
    // `result` starts at 0, so a nonzero value shows that `c.show` returned a result from the
    // pressed button.
    EXPECT_NE(result, 0);
}

// Four kinds of box. A command box takes its icon from the flags and gets none when no icon flag
// is given. A framework box gets the exclamation icon when no icon flag is given, but keeps an
// explicit one such as MB_ICONSTOP. The final lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxes,
                         ::testing::Values(BoxCase{"CommandMessage",
                                                   [](CWnd& w) {
                                                       return w.MessageBox("Some <b>text</b>", MB_ICONERROR);
                                                   },
                                                   "Tool",
                                                   QMessageBox::Critical,
                                                   {"OK"},
                                                   true},
                                           BoxCase{"CommandMessageNoIcon",
                                                   [](CWnd& w) { return w.MessageBox("Some <b>text</b>"); },
                                                   "Tool",
                                                   QMessageBox::NoIcon,
                                                   {"OK"},
                                                   true},
                                           BoxCase{"FrameworkMessageGetsExclamation",
                                                   [](CWnd&) { return AfxMessageBox("Some <b>text</b>"); },
                                                   "Tool",
                                                   QMessageBox::Warning,
                                                   {"OK"},
                                                   false},
                                           BoxCase{"FrameworkMessageKeepsItsIcon",
                                                   [](CWnd&) { return AfxMessageBox("Some <b>text</b>", MB_ICONSTOP); },
                                                   "Tool",
                                                   QMessageBox::Critical,
                                                   {"OK"},
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameworkMessageById, SetsThePromptContextOnlyWhileOpen) {
    AfxSetAppName("Tool");
    // A known context is set first, so the test can tell the value set while the box is open apart
    // from the value restored afterwards.
    AfxSetHelpPromptContext(0x20066);
    std::uint32_t whileOpen = 0;
    QString text;
    handleNextMessageBox([&](QMessageBox& box) {
        // The context is read inside the handler because the expected value only holds while the
        // box is open.
        whileOpen = AfxGetHelpPromptContext();
        text = box.text();
        pressFirstButton(box);
    });
    // Passing a string id loads the message text from the resources, and pressing the first button
    // yields IDOK.
    EXPECT_EQ(AfxMessageBox(AFX_IDP_PARSE_BYTE), IDOK);
    EXPECT_EQ(whileOpen, 0x3F116u);
    EXPECT_EQ(text, "Please enter an integer between 0 and 255.");
    EXPECT_EQ(AfxGetHelpPromptContext(), 0x20066u);
}

}  // namespace
