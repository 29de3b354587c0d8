// SPDX-License-Identifier: MIT
// What a screen reader learns from the editor through Qt's accessibility interface: each field
// named by its label and labelled by it, the window a dialog, a message box's text.
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>

#include "EditorFixture.h"
#include "res/FieldLabels.h"

// Test output names a field by its label.
void PrintTo(const FieldLabel& label, std::ostream* os) { *os << label.text; }

namespace {

using EditorAccess = EditorFixture;

class EditorFieldAccess : public EditorFixture, public ::testing::WithParamInterface<FieldLabel> {};

TEST_P(EditorFieldAccess, TheFieldIsNamedAndLabelledByItsLabel) {
    const FieldLabel& field = GetParam();
    runModal(dlg, [&] {
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(dlg.GetDlgItem(field.controlId));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->role(), QAccessible::EditableText);
        EXPECT_EQ(edit->text(QAccessible::Name).toStdString(), field.text);
        // The relation a screen reader follows: the label labels the field.
        QStringList labels;
        for (const auto& [other, relation] : edit->relations(QAccessible::Label)) {
            EXPECT_TRUE(relation & QAccessible::Label);
            EXPECT_EQ(other->role(), QAccessible::StaticText);
            labels << other->text(QAccessible::Name);
        }
        EXPECT_EQ(labels, QStringList{QString::fromUtf8(field.text.data(), field.text.size())});
    });
}

INSTANTIATE_TEST_SUITE_P(Fields, EditorFieldAccess, ::testing::ValuesIn(kFieldLabels), [](const auto& info) {
    std::string name(info.param.text);
    std::erase(name, ' ');
    return name;
});

TEST_F(EditorAccess, TheWindowIsADialogNamedByItsCaption) {
    runModal(dlg, [&] {
        QAccessibleInterface* w = QAccessible::queryAccessibleInterface(window());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->role(), QAccessible::Dialog);
        EXPECT_EQ(w->text(QAccessible::Name), "Orvo Config");
        // The buttons keep their own names.
        QAccessibleInterface* open = QAccessible::queryAccessibleInterface(dlg.GetDlgItem(IDC_OPEN));
        EXPECT_EQ(open->role(), QAccessible::Button);
        EXPECT_EQ(open->text(QAccessible::Name), "Open");
    });
}

TEST_F(EditorAccess, AMessageBoxIsAnAlertThatCarriesItsText) {
    runModal(dlg, [&] {
        bool seen = false;
        handleNextMessageBox([&](QMessageBox& box) {
            seen = true;
            QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
            EXPECT_EQ(alert->text(QAccessible::Name), "Brevant");
            EXPECT_EQ(alert->text(QAccessible::Value), "check data error!");
            pressFirstButton(box);
        });
        dlg.showMessage("check data error!");
        EXPECT_TRUE(seen);
    });
}

}  // namespace
