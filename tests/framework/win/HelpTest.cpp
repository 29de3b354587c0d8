// SPDX-License-Identifier: MIT
// The help key: the keys that ask for help, the topic chosen, starting the viewer and the
// failure message when it cannot be started.
#include "win/AppHelp.h"
#include "win/Dialog.h"
#include "win/HelpKey.h"
#include "win/HelpLauncher.h"
#include "core/HelpContext.h"
#include "core/HelpTopic.h"
#include "core/ManualPath.h"
#include "support/qt/ModalTestSupport.h"
#include "res/resource.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Launch {
    std::string manual;
    std::uint32_t topic;
    bool waitCursor;
};

// Records each start; answers `starts`.
class RecordingLauncher : public HelpLauncher {
public:
    bool starts = true;
    std::vector<Launch> launches;
    bool launch(const std::string& manual, std::uint32_t topic) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        launches.push_back({manual, topic, cursor && cursor->shape() == Qt::WaitCursor});
        return starts;
    }
};

class HelpRun : public testing::Test {
protected:
    void SetUp() override { AfxSetManualPath("/opt/brevant/share/brevant/manual/index.html"); }
    RecordingLauncher launcher;
    Seam<HelpLauncher>::Override launcherInForce{helpLauncherSeam(), launcher};
};

TEST(HelpKey, OnlyPlainF1AsksForHelp) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool help;
    };
    const Case cases[] = {
        {Qt::Key_F1, Qt::NoModifier, true},
        {Qt::Key_F1, Qt::ShiftModifier, false},
        {Qt::Key_F1, Qt::ControlModifier, false},
        {Qt::Key_F1, Qt::AltModifier, false},
        {Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_F1, Qt::KeypadModifier, true},
        {Qt::Key_F1, Qt::MetaModifier, false},
        {Qt::Key_F2, Qt::NoModifier, false},
        {Qt::Key_Help, Qt::NoModifier, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isHelpKey(c.key, c.modifiers), c.help) << c.key << " " << c.modifiers.toInt();
}

TEST(HelpTopic, MessageBoxInFrontWinsOverTheDialog) {
    EXPECT_EQ(helpTopicFor(0, IDD_CONFIG_EDITOR), 0x20066u);
    EXPECT_EQ(helpTopicFor(0, IDD_ABOUT), 0x20064u);
    EXPECT_EQ(helpTopicFor(HID_BASE_PROMPT + AFX_IDP_PARSE_INT, IDD_CONFIG_EDITOR), 0x3F110u);
    EXPECT_EQ(helpTopicFor(HID_BASE_PROMPT + AFX_IDP_PARSE_UINT, IDD_ABOUT), 0x3F117u);
}

TEST_F(HelpRun, StartsTheViewerOnTheManualWithTheWaitCursor) {
    int failures = 0;
    AfxRunHelp(0x20066, [&] { ++failures; });
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].manual, "/opt/brevant/share/brevant/manual/index.html");
    EXPECT_EQ(launcher.launches[0].topic, 0x20066u);
    EXPECT_TRUE(launcher.launches[0].waitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor ends with the start";
    EXPECT_EQ(failures, 0);
}

// The help command asks about the innermost dialog that runs, or about the framework box open
// over it; a dialog that ends hands the front back to the one it ran over.
TEST_F(HelpRun, CommandAsksForTheDialogInFrontOrTheOpenBox) {
    CDialog editor(IDD_CONFIG_EDITOR);
    CDialog about(IDD_ABOUT);
    std::vector<int> front;
    runModal(editor, [&] {
        front.push_back(AfxGetFrontDialogId());
        AfxHelpCommand();
        runModal(about, [&] {
            front.push_back(AfxGetFrontDialogId());
            AfxHelpCommand();
        });
        front.push_back(AfxGetFrontDialogId());
        AfxHelpCommand();
        const ScopedHelpPromptContext box(helpPromptContextFor(AFX_IDP_PARSE_UINT));
        AfxHelpCommand();
    });
    closeAllTopLevels();
    front.push_back(AfxGetFrontDialogId());
    EXPECT_EQ(front, (std::vector<int>{IDD_CONFIG_EDITOR, IDD_ABOUT, IDD_CONFIG_EDITOR, 0}));
    std::vector<std::uint32_t> topics;
    for (const Launch& l : launcher.launches) topics.push_back(l.topic);
    EXPECT_EQ(topics, (std::vector<std::uint32_t>{0x20066, 0x20064, 0x20066, 0x3F117}));
}

TEST_F(HelpRun, FailureIsReportedAndHelpIsDeafWhileTheReportIsOpen) {
    launcher.starts = false;
    int failures = 0;
    AfxRunHelp(0x20064, [&] {
        ++failures;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no wait cursor over the message";
        AfxRunHelp(0x3F107, [&] { ++failures; });  // F1 pressed in the failure message
    });
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].topic, 0x20064u);

    // Once the message has gone, F1 works again.
    launcher.starts = true;
    AfxRunHelp(0x20066, [&] { ++failures; });
    EXPECT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(failures, 1);
}

TEST_F(HelpRun, ReportThatThrowsStillReopensHelp) {
    launcher.starts = false;
    EXPECT_THROW(AfxRunHelp(0x20066, [] { throw std::runtime_error("box failed"); }), std::runtime_error);
    AfxRunHelp(0x20066, [] {});
    EXPECT_EQ(launcher.launches.size(), 2u);
}

TEST(DesktopHelpLauncher, JudgesByStartingTheOpenerNotByTheFile) {
    // A missing manual is the viewer's business; an opener that starts counts as a started viewer.
    EXPECT_TRUE(DesktopHelpLauncher(QStringLiteral("true")).launch("/nonexistent/Brevant.HLP", 0x20066));
    EXPECT_FALSE(DesktopHelpLauncher(QStringLiteral("/nonexistent/xdg-open")).launch("/tmp/Brevant.HLP", 0x20066));
}

struct OpenerCase {
    const char* label;
    std::string manual;
    std::uint32_t topic;
    std::string url;  // what the opener is given
    friend void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.label; }
};

class DesktopHelpLauncherUrl : public testing::TestWithParam<OpenerCase> {};

TEST_P(DesktopHelpLauncherUrl, HandsTheOpenerTheManualsUrlAtTheTopicsSection) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An opener that writes down its arguments, one a line.
    const QString opener = dir.filePath("opener");
    const QString record = dir.filePath("arguments");
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" + record.toUtf8() + "\"\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ASSERT_TRUE(DesktopHelpLauncher(opener).launch(GetParam().manual, GetParam().topic));
    // The opener runs detached: wait for its record.
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(record) && timer.elapsed() < 10000) QThread::msleep(10);
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll().toStdString(), GetParam().url + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Manuals, DesktopHelpLauncherUrl,
    testing::Values(OpenerCase{"Editor", "/usr/share/brevant/manual/index.html", 0x20066,
                               "file:///usr/share/brevant/manual/index.html#topic-20066"},
                    OpenerCase{"RefusalInAFolderWithSpaceAndUtf8",
                               "/home/j\xC3\xBCrgen/my build/share/brevant/manual/index.html", 0x3F110,
                               "file:///home/j%C3%BCrgen/my%20build/share/brevant/manual/index.html#topic-3f110"}),
    [](const testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.label); });

TEST(DesktopHelpLauncher, IsTheDefaultLauncher) {
    EXPECT_NE(dynamic_cast<DesktopHelpLauncher*>(&helpLauncherSeam().get()), nullptr);
    RecordingLauncher recorder;
    {
        Seam<HelpLauncher>::Override inForce(helpLauncherSeam(), recorder);
        EXPECT_EQ(&helpLauncherSeam().get(), &recorder);
    }
    EXPECT_NE(dynamic_cast<DesktopHelpLauncher*>(&helpLauncherSeam().get()), nullptr);
}

}  // namespace
