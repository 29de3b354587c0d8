// SPDX-License-Identifier: MIT
// The editor's command line: FILE, --help, --version and misuse, read in process and then
// answered by the real program on a machine without any display.
#include "app/StartArguments.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "res/BrevantVersion.h"
#include "support/TempFolder.h"

namespace {

// The usage line ends every misuse message on standard error and begins the --help output.
const std::string kUsage = "Usage: Brevant [--help] [--version] [FILE]\n";
const std::string kVersion = std::string("Brevant ") + brevant_version::kProductVersion + "\n";

// One command line, what parseStartArguments must make of it, and what answerStartRequest must
// write.
struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    StartRequest::Action action;
    std::optional<std::string> file;
    std::string err;  // for a misuse: what standard error says
    friend void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }
};

using Action = StartRequest::Action;

// "--" ends the options, so "-odd.cfg" becomes the file. --help wins even after a file and
// --version. Qt's own options, "--help=all" and a lone "-" are all refused as unknown options.
const ArgsCase kArgsCases[] = {
    {"Nothing", {}, Action::Run, std::nullopt, ""},
    {"OneFile", {"/data/a.cfg"}, Action::Run, "/data/a.cfg", ""},
    {"FileAfterDoubleDash", {"--", "-odd.cfg"}, Action::Run, "-odd.cfg", ""},
    {"Help", {"--help"}, Action::Help, std::nullopt, ""},
    {"Version", {"--version"}, Action::Version, std::nullopt, ""},
    {"HelpWinsOverFileAndVersion", {"a.cfg", "--version", "--help"}, Action::Help, std::nullopt, ""},
    {"UnknownOption", {"-x"}, Action::Misuse, std::nullopt, "Brevant: unknown option '-x'\n" + kUsage},
    {"QtOption",
     {"-platform", "offscreen"},
     Action::Misuse,
     std::nullopt,
     "Brevant: unknown option '-platform'\n" + kUsage},
    {"OptionWithValue",
     {"--help=all"},
     Action::Misuse,
     std::nullopt,
     "Brevant: unknown option '--help=all'\n" + kUsage},
    {"Dash", {"-"}, Action::Misuse, std::nullopt, "Brevant: unknown option '-'\n" + kUsage},
    {"TwoFiles", {"a.cfg", "b.cfg"}, Action::Misuse, std::nullopt, "Brevant: only one FILE can be opened\n" + kUsage},
};

class StartArguments : public testing::TestWithParam<ArgsCase> {};

TEST_P(StartArguments, AreReadAndAnswered) {
    const ArgsCase& c = GetParam();
    // argv begins with the program name, as main receives it. The pointers into c.args stay valid
    // for the whole test.
    std::vector<const char*> argv{"Brevant"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    const StartRequest request = parseStartArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(request.action, c.action);
    EXPECT_EQ(request.file, c.file);
    std::ostringstream out, err;
    // The answer is written to the streams passed in, so its text and status can be checked
    // without running the program.
    const int status = answerStartRequest(request, out, err);
    EXPECT_EQ(err.str(), c.err);
    // A misuse must give status 64, and every other action must give 0.
    EXPECT_EQ(status, c.action == Action::Misuse ? 64 : 0);
    switch (c.action) {
    case Action::Version: EXPECT_EQ(out.str(), kVersion); break;
    // Only the start of the help text is fixed: it must begin with the usage line.
    case Action::Help: EXPECT_TRUE(out.str().starts_with(kUsage)) << out.str(); break;
    case Action::Run:
    case Action::Misuse: EXPECT_EQ(out.str(), ""); break;
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StartArguments, testing::ValuesIn(kArgsCases),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef BREVANT_PROGRAM_PATH
// One run of the built program: its arguments, the exit status it must give, and what it must
// write to each stream.
struct ProgramCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;  // exact, or for --help its first line
    std::string err;
    friend void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramWithoutDisplay : public testing::TestWithParam<ProgramCase> {};

// The real program with no display at all: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.
// Qt would abort without one, so these answers show that no window is ever attempted.
TEST_P(ProgramWithoutDisplay, AnswersAndExits) {
    // The parameter for this run.
    const ProgramCase& c = GetParam();
    TempFolder folder;
    const std::string outPath = folder.path("out"), errPath = folder.path("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null and writes stdout and stderr to fresh files in the test's
    // folder, each truncated when opened.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words{BREVANT_PROGRAM_PATH};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers. The words vector owns the strings and outlives
    // the spawn.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The environment holds only HOME, set to the temporary folder, and PATH, so no display
    // variable can reach the child.
    std::string home = "HOME=" + folder.path(), path = "PATH=/usr/bin:/bin";
    char* envp[] = {home.data(), path.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn, not posix_spawnp, so the program path is run exactly as given.
    ASSERT_EQ(posix_spawn(&pid, BREVANT_PROGRAM_PATH, &actions, nullptr, argv.data(), envp), 0);
    posix_spawn_file_actions_destroy(&actions);
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    // A run ended by a signal fails here and reports the signal number.
    ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
    EXPECT_EQ(WEXITSTATUS(wstatus), c.status);
    const auto text = [](const std::string& p) {
        const std::vector<std::uint8_t> bytes = readBytes(p);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string out = text(outPath);
    // For --help only the usage line at the start is fixed.
    if (c.args == std::vector<std::string>{"--help"}) {
        EXPECT_TRUE(out.starts_with(c.out)) << out;
    } else {
        EXPECT_EQ(out, c.out);
    }
    EXPECT_EQ(text(errPath), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgramWithoutDisplay,
    testing::Values(ProgramCase{"Help", {"--help"}, 0, kUsage, ""},
                    ProgramCase{"Version", {"--version"}, 0, kVersion, ""},
                    ProgramCase{"BadOption", {"--verbose"}, 64, "", "Brevant: unknown option '--verbose'\n" + kUsage},
                    ProgramCase{
                        "TwoFiles", {"a.cfg", "b.cfg"}, 64, "", "Brevant: only one FILE can be opened\n" + kUsage}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
