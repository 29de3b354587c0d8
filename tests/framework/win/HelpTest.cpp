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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

struct Launch {
    std::string manual;
    std::uint32_t topic;
    bool waitCursor;
};

// Records each start; answers `starts`, and keeps each report of a later failure.
class RecordingLauncher : public HelpLauncher {
public:
    bool starts = true;
    std::vector<Launch> launches;
    std::vector<std::function<void()>> laterFailures;
    bool launch(const std::string& manual, std::uint32_t topic, std::function<void()> failedLater) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        launches.push_back({manual, topic, cursor && cursor->shape() == Qt::WaitCursor});
        laterFailures.push_back(std::move(failedLater));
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

TEST_F(HelpRun, AViewerThatFailsLaterIsReportedOnceAtATime) {
    int failures = 0;
    AfxRunHelp(0x20066, [&] {
        ++failures;
        // While the report is open: F1 does nothing, and the viewer of a second F1 pressed
        // before it, failing too, adds no second report.
        AfxRunHelp(0x3F107, [&] { ++failures; });
        launcher.laterFailures.at(1)();
    });
    AfxRunHelp(0x20064, [&] { ++failures; });
    ASSERT_EQ(launcher.laterFailures.size(), 2u);
    EXPECT_EQ(failures, 0) << "started viewers are not failures";

    launcher.laterFailures.at(0)();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(launcher.launches.size(), 2u) << "F1 in the report started nothing";

    // Once the report has gone, a later failure is reported again.
    launcher.laterFailures.at(1)();
    EXPECT_EQ(failures, 2);
}

TEST_F(HelpRun, ReportThatThrowsStillReopensHelp) {
    launcher.starts = false;
    EXPECT_THROW(AfxRunHelp(0x20066, [] { throw std::runtime_error("box failed"); }), std::runtime_error);
    AfxRunHelp(0x20066, [] {});
    EXPECT_EQ(launcher.launches.size(), 2u);
}

// The children of this process that have ended and not been reaped.
int zombieChildren() {
    int zombies = 0;
    const QString self = QString::number(::getpid());
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(entry.filePath() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // pid (comm) state ppid ...: the name may hold blanks, so read after its ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self.toLatin1()) ++zombies;
    }
    return zombies;
}

// An opener script in a temporary folder: `body` runs in sh with the URL as $1.
class OpenerScript {
public:
    explicit OpenerScript(const QByteArray& body) {
        QFile script(path());
        if (!script.open(QIODevice::WriteOnly)) return;
        script.write("#!/bin/sh\n" + body + "\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("opener")); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

TEST(DesktopHelpLauncher, JudgesByStartingTheOpenerNotByTheFile) {
    // A missing manual is the viewer's business; an opener that starts counts as a started viewer.
    int failures = 0;
    EXPECT_TRUE(
        DesktopHelpLauncher(QStringLiteral("true")).launch("/nonexistent/Brevant.HLP", 0x20066, [&] { ++failures; }));
    EXPECT_FALSE(DesktopHelpLauncher(QStringLiteral("/nonexistent/xdg-open")).launch("/tmp/Brevant.HLP", 0x20066, [&] {
        ++failures;
    }));
    EXPECT_TRUE(QTest::qWaitFor([] { return zombieChildren() == 0; }, 10000)) << "the opener was not reaped";
    QTest::qWait(50);
    EXPECT_EQ(failures, 0) << "an opener that could not start is answered at once, not later";
}

struct ExitCase {
    const char* label;
    const char* body;  // the opener's script
    bool failure;      // reported as a viewer that failed
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.label; }
};

class DesktopHelpLauncherExit : public testing::TestWithParam<ExitCase> {};

// xdg-open's answers: 0 shown; 1 a bad command line; 2 the file is missing; 3 no program
// handles it; 4 the program failed. A signal that ends the opener is a failure too.
TEST_P(DesktopHelpLauncherExit, AnOpenerThatEndsWithAnErrorIsAFailedViewer) {
    const OpenerScript opener(GetParam().body);
    int failures = 0;
    ASSERT_TRUE(DesktopHelpLauncher(opener.path()).launch("/usr/share/brevant/manual/index.html", 0x20066, [&] {
        ++failures;
    }));
    // The window goes on meanwhile: the end is heard from the event loop.
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, GetParam().failure ? 10000 : 300) == GetParam().failure);
    EXPECT_TRUE(QTest::qWaitFor([] { return zombieChildren() == 0; }, 10000)) << "the opener was not reaped";
    EXPECT_EQ(failures, GetParam().failure ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, DesktopHelpLauncherExit,
    testing::Values(ExitCase{"Shown", "exit 0", false}, ExitCase{"BadCommandLine", "exit 1", true},
                    ExitCase{"FileMissing", "exit 2", true},
                    ExitCase{"NoProgramForIt", "echo 'xdg-open: no method available' >&2; exit 3", true},
                    ExitCase{"ProgramFailed", "exit 4", true}, ExitCase{"KilledBySignal", "kill -9 $$", true}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.label); });

TEST(DesktopHelpLauncher, AnOpenerStillRunningAfterItsVerdictHasShownTheManualAndIsReapedLater) {
    // xdg-open outside a desktop session waits for the browser it started, and gives up
    // (4) when that browser ends with an error, long after it showed the page.
    const OpenerScript opener("sleep 0.5; exit 4");
    bool failed = false;
    ASSERT_TRUE(DesktopHelpLauncher(opener.path(), std::chrono::milliseconds(100))
                    .launch("/usr/share/brevant/manual/index.html", 0x20066, [&] { failed = true; }));
    QTest::qWait(1200);
    EXPECT_EQ(zombieChildren(), 0) << "the opener was not reaped";
    EXPECT_FALSE(failed);
}

struct OpenerCase {
    const char* label;
    std::string folder;  // of the manual, under a temporary folder
    bool topicPage;      // whether the topic's page stands beside the manual
    std::uint32_t topic;
    std::string url;  // what the opener is given, after "file://" and the temporary folder
    friend void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.label; }
};

class DesktopHelpLauncherUrl : public testing::TestWithParam<OpenerCase> {};

TEST_P(DesktopHelpLauncherUrl, HandsTheOpenerTheTopicsOwnPageWithNoFragment) {
    // An opener that writes down its arguments, one a line.
    const OpenerScript opener("printf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.arguments\"");
    // Folders are bytes: made through the file system, not through Qt's text.
    const QString root = opener.file(QStringLiteral("root"));
    const std::string folder = QFile::encodeName(root).toStdString() + GetParam().folder;
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string manual = folder + "/index.html";
    std::ofstream{manual};
    if (GetParam().topicPage) std::ofstream{folder + "/" + helpTopicAnchor(GetParam().topic) + ".html"};

    ASSERT_TRUE(DesktopHelpLauncher(opener.path()).launch(manual, GetParam().topic, {}));
    const QString record = opener.path() + QStringLiteral(".arguments");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const std::string rootUrl = QUrl::fromLocalFile(root).toString(QUrl::FullyEncoded).toStdString();
    EXPECT_EQ(arguments.readAll().toStdString(), rootUrl + GetParam().url + "\n");
    EXPECT_TRUE(QTest::qWaitFor([] { return zombieChildren() == 0; }, 10000)) << "the opener was not reaped";
}

INSTANTIATE_TEST_SUITE_P(
    Manuals, DesktopHelpLauncherUrl,
    testing::Values(OpenerCase{"Editor", "/usr/share/brevant/manual", true, 0x20066,
                               "/usr/share/brevant/manual/topic-20066.html"},
                    OpenerCase{"RefusalInAFolderWithSpaceAndUtf8", "/home/j\xC3\xBCrgen/my build/share/brevant/manual",
                               true, 0x3F110, "/home/j%C3%BCrgen/my%20build/share/brevant/manual/topic-3f110.html"},
                    OpenerCase{"TopicWithoutAPageOpensTheManualAtItsTop", "/usr/share/brevant/manual", false, 0x3F999,
                               "/usr/share/brevant/manual/index.html"},
                    OpenerCase{"InAFolderThatIsNotUtf8", "/opt/caf\xE9/manual", true, 0x20064,
                               "/opt/caf%E9/manual/topic-20064.html"}),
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
