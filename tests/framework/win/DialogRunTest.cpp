// SPDX-License-Identifier: MIT
// The modal run of a dialog: what ends it before it is shown, and the end codes.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "win/Dialog.h"
#include "support/qt/ModalTestSupport.h"
#include "core/ModuleNames.h"
#include "res/resource.h"

namespace {

// The editor's template with an exchange list that names one field of it, and
// optionally one that the template does not have.
class ListDialog : public CDialog {
public:
    // The template id picks the template, so 4242 finds none; missingField adds an exchange of id
    // 4242, which the editor template has no control for.
    explicit ListDialog(int templateId, bool missingField) : CDialog(templateId), m_missingField(missingField) {}
    // The first run shows this value in the Title field, and an exchange that takes the fields
    // writes back into it.
    std::string title = "start";

protected:
    // The same list serves both directions: it fills the field when the dialog opens and takes the
    // field's text back when Enter ends it.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_TITLE_NAME, title);
        // Exchanging this id fails on the first fill, so DoModal gives -1 and reports one
        // unsupported-operation message before the window is shown.
        if (m_missingField) DDX_Text(pDX, 4242, title);
    }

private:
    bool m_missingField;
};

class DialogRun : public ::testing::Test {
protected:
    void SetUp() override { AfxSetAppName("Brevant"); }
    void TearDown() override { closeAllTopLevels(); }
};

// No template means no window and no message: DoModal gives -1 at once and GetSafeHwnd stays null.
TEST_F(DialogRun, AMissingTemplateEndsWithMinusOneAndShowsNothing) {
    RecordingBoxes boxes;
    ListDialog dlg(4242, false);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST_F(DialogRun, AFailedFirstShowEndsWithMinusOneBeforeTheWindowIsShown) {
    RecordingBoxes boxes;
    ListDialog dlg(IDD_CONFIG_EDITOR, true);
    bool shown = true;
    // The box callback records whether the dialog was visible when the message appeared; it should
    // not have been.
    boxes.onShow = [&](const MessageBoxRequest&) { shown = dlg.GetSafeHwnd()->isVisible(); };
    EXPECT_EQ(dlg.DoModal(), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "An unsupported operation was attempted.");
    EXPECT_FALSE(shown);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST_F(DialogRun, EnterTakesTheFieldsAndEndsWithOkAndTheDialogCanRunAgain) {
    ListDialog dlg(IDD_CONFIG_EDITOR, false);
    const int first = runModal(dlg, [&] {
        auto* field = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_TITLE_NAME));
        EXPECT_EQ(field->text(), "start");
        field->setText("typed");
        QTest::keyClick(field, Qt::Key_Enter);
    });
    EXPECT_EQ(first, IDOK);
    EXPECT_EQ(dlg.title, "typed");
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);

    // The second run shows "typed", taken in the first run; its callback presses no key, so the
    // end code is kLeftOpen rather than IDOK.
    const int second =
        runModal(dlg, [&] { EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_TITLE_NAME))->text(), "typed"); });
    EXPECT_EQ(second, kLeftOpen);
}

}  // namespace
