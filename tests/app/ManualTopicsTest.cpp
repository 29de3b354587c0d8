// SPDX-License-Identifier: MIT
// F1 and the manual: in every window the help key hands the launcher the program's manual at
// the section of what is in front, and the built manual holds each of those sections.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <iterator>
#include <regex>

#include "core/HelpTopic.h"
#include "ShellFixture.h"
#include "support/TempFolder.h"

namespace {

// The manual the build makes (empty when this tree has no manual target).
const std::string kBuiltManual = BREVANT_MANUAL_FILE;

struct TopicCase {
    const char* name;
    int field;         // the field to type into, 0 for none
    const char* text;  // typed there; Enter then refuses it
    bool about;        // F1 in the About box
    int button;        // F1 in the file dialog this button opens, 0 for none
    std::uint32_t topic;
    friend void PrintTo(const TopicCase& c, std::ostream* os) { *os << c.name; }
};

const TopicCase kTopics[] = {
    {"Editor", 0, "", false, 0, 0x20066},
    {"AboutBox", 0, "", true, 0, 0x20064},
    {"OpenFileDialog", 0, "", false, IDC_OPEN, 0x27000},
    {"SaveAsFileDialog", 0, "", false, IDC_SAVE_AS, 0x27000},
    {"TitleTooLong", IDC_TITLE_NAME, "abcdefghijklmnopqrstuvwxyz0123456789", false, 0, 0x3F114},
    {"ByteOutOfRange", IDC_HW_TYPE, "300", false, 0, 0x3F116},
    {"NotAPositiveInteger", IDC_CUSTOMER_ID, "abc", false, 0, 0x3F117},
    {"NotAnInteger", IDC_JPEG_ADDR, "1.5", false, 0, 0x3F110},
};

class ManualTopics : public ShellFixture, public testing::WithParamInterface<TopicCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        manual = kBuiltManual;
        if (manual.empty()) {
            // No manual is built in this tree: a stand-in file, so the path handed on exists.
            manual = folder.path("index.html");
            writeBytes(manual, {'<', 'p', '>'});
        }
        AfxSetManualPath(manual);
    }
    TempFolder folder;
    std::string manual;
};

TEST_P(ManualTopics, F1HandsTheLauncherTheManualAtTheTopicOfTheWindowInFront) {
    const TopicCase& c = GetParam();
    const int code = runModal(dlg, [&] {
        if (c.about) {
            handleNextAboutBox([&](DialogWindow& about) {
                QTest::keyClick(about.windowHandle(), Qt::Key_F1);
                QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
            });
            dlg.DeliverMessage(WM_SYSCOMMAND, IDM_ABOUT);
        } else if (c.button) {
            // The production file dialog, as the button opens it.
            handleNextFileDialog([&](QFileDialog& dialog) {
                QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
                QTest::keyClick(dialog.windowHandle(), Qt::Key_F1, Qt::ShiftModifier);
                dialog.reject();
            });
            dlg.DeliverMessage(WM_COMMAND, static_cast<unsigned>(c.button));
        } else if (c.field) {
            // As the program sets it: a typed title stops at 31 characters.
            dlg.setFieldText(c.field, c.text);
            QWidget* field = dlg.GetDlgItem(c.field);
            handleNextMessageBox([&](QMessageBox& box) {
                QTest::keyClick(&box, Qt::Key_F1);
                pressFirstButton(box);
            });
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            QTest::keyClick(dlg.GetDlgItem(IDC_TITLE_NAME), Qt::Key_F1);
        }
    });
    EXPECT_EQ(code, kLeftOpen);
    EXPECT_EQ(launcher.topics, std::vector<std::uint32_t>{c.topic});
    EXPECT_EQ(launcher.files, std::vector<std::string>{manual});
    EXPECT_TRUE(std::filesystem::is_regular_file(manual));
}

TEST_P(ManualTopics, TheBuiltManualHoldsTheTopicsSection) {
    if (kBuiltManual.empty()) GTEST_SKIP() << "this tree builds no manual (no brevant_manual target)";
    std::ifstream in(kBuiltManual, std::ios::binary);
    ASSERT_TRUE(in) << kBuiltManual;
    const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string anchor = helpTopicAnchor(GetParam().topic);
    const std::regex section("\\bid=[\"']" + anchor + "[\"']");
    EXPECT_TRUE(std::regex_search(html, section)) << "no section " << anchor;
    // F1 opens the topic's own page, which forwards to the section.
    const std::string page = helpTopicPage(kBuiltManual, GetParam().topic);
    ASSERT_NE(page, kBuiltManual) << "no page " << anchor << ".html beside the manual";
    std::ifstream pageIn(page, std::ios::binary);
    const std::string pageHtml{std::istreambuf_iterator<char>(pageIn), std::istreambuf_iterator<char>()};
    EXPECT_NE(pageHtml.find("url=index.html#" + anchor + "\""), std::string::npos) << page;
}

INSTANTIATE_TEST_SUITE_P(Windows, ManualTopics, testing::ValuesIn(kTopics),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
