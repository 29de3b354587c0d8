// SPDX-License-Identifier: MIT
// A record is binary: written to standard output only when that is a file or a pipe,
// never to a terminal, where its bytes (and any escape sequence in its title) would reach
// the screen. The program runs with a pseudo-terminal as its standard output.
#include <poll.h>
#include <pty.h>

#include "CfgRun.h"

namespace {

struct TerminalResult {
    int status = -1;
    std::string terminal;  // what reached the terminal
    std::string err;
};

class CfgTerminalTest : public CfgTest {
protected:
    // Runs the program in the test's folder, standard output a terminal, standard input
    // `input` through a file, diagnostics into a file.
    TerminalResult runOnTerminal(const std::vector<std::string>& args, const std::string& input = "") {
        TerminalResult r;
        int master = -1, terminal = -1;
        if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return r;
        }
        writeWholeFile(path(".stdin"), input);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, path(".stdin").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, terminal, 1);
        posix_spawn_file_actions_addopen(&actions, 2, path(".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addclose(&actions, master);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        const pid_t pid = spawnCfg(args, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(terminal);
        EXPECT_GT(pid, 0);
        // Read while it runs: a terminal holds only a little unread.
        for (;;) {
            pollfd ready{master, POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0) break;
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // EIO once the program has closed its end
            r.terminal.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(master);
        int wstatus = 0;
        if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
        r.err = readWholeFile(path(".stderr"));
        std::filesystem::remove(path(".stdin"));
        std::filesystem::remove(path(".stderr"));
        return r;
    }
};

const std::string kRefusal =
    "brevant-cfg: a record is not written to a terminal; redirect standard output to a file or a pipe (see "
    "brevant-cfg --help)\n";

struct TerminalCase {
    const char* name;
    std::vector<std::string> args;
    bool readsARecord;  // standard input holds a record
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

const TerminalCase kRefusedOnATerminal[] = {
    {"new", {"new", "-"}, false},
    {"newWithAnEscapeInItsTitle", {"new", "-", "--title", "\x1b]2;owned\x07"}, false},
    {"newQuiet", {"-q", "new", "-", "--style", "1"}, false},
    {"newForced", {"new", "-", "--force"}, false},
    {"setToStandardOutput", {"set", "a.cfg", "-o", "-", "--style", "3"}, false},
    {"setStandardInputOnto", {"set", "-", "--style", "3"}, true},
    {"setFromJson", {"set", "a.cfg", "--output", "-", "--from-json", "values.json"}, false},
};

class CfgRefusedOnATerminal : public CfgTerminalTest, public testing::WithParamInterface<TerminalCase> {};

TEST_P(CfgRefusedOnATerminal, Exits64AndWritesNothing) {
    const TerminalCase& c = GetParam();
    const std::string example = storedRecord(exampleValues());
    writeRecord("a.cfg", exampleValues());
    writeWholeFile(path("values.json"), R"({"style": 4})");
    const TerminalResult r = runOnTerminal(c.args, c.readsARecord ? example : "");
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.terminal, "");
    EXPECT_EQ(r.err, kRefusal);
    EXPECT_EQ(readWholeFile(path("a.cfg")), example);
}

INSTANTIATE_TEST_SUITE_P(Commands, CfgRefusedOnATerminal, testing::ValuesIn(kRefusedOnATerminal),
                         [](const testing::TestParamInfo<TerminalCase>& info) { return info.param.name; });

// The terminal still gets text, and records still go to files.
TEST_F(CfgTerminalTest, TextAndFilesAreWrittenAsBefore) {
    writeRecord("a.cfg", exampleValues());
    TerminalResult r = runOnTerminal({"show", "a.cfg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.terminal.substr(0, 17), "Title Name: abc\r\n");  // the terminal ends lines with \r\n

    r = runOnTerminal({"new", "b.cfg", "--style", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = runOnTerminal({"set", "a.cfg", "-o", "c.cfg", "--style", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readWholeFile(path("b.cfg")).size(), 52u);
    EXPECT_EQ(readWholeFile(path("c.cfg")).size(), 52u);
    EXPECT_EQ(r.terminal, "");
}

}  // namespace
