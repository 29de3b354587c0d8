// SPDX-License-Identifier: MIT
// apply: JSON Lines, one file per line, created or updated through the editor's rules;
// every line reported, the worst status wins, a refused line writes nothing.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "CfgRun.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

class CfgApplyTest : public CfgTest {
protected:
    CfgResult apply(const std::string& lines, std::vector<std::string> options = {}) {
        ProcessSetup setup;
        setup.input = lines;
        setup.folder = dir_.string();  // names in the lines are relative to the working folder
        options.insert(options.begin(), "apply");
        return runProcess(options, setup);
    }
};

ConfigValues withStyle(ConfigValues v, int style) {
    v.style = static_cast<std::uint8_t>(style);
    return v;
}

// One line of each kind, in one run: what becomes of its file, and what is said about it.
struct LineCase {
    const char* name;
    std::string line;
    std::string file;     // the file the line names
    std::string before;   // its bytes before the run; empty: it does not exist
    std::string after;    // its bytes afterwards; empty: it does not exist
    std::string report;   // the line's report on standard output, or
    std::string refusal;  // on standard error, after "brevant-cfg: line N: "
    int status;
};

std::vector<LineCase> lineCases() {
    const std::string example = storedRecord(exampleValues());
    ConfigValues created;
    created.titleName = "new";
    created.hwType = 7;
    return {
        {"updates", R"({"file": "a.cfg", "style": 4})", "a.cfg", example, storedRecord(withStyle(exampleValues(), 4)),
         "a.cfg: updated", "", 0},
        {"creates", R"({"file": "b.cfg", "titleName": "new", "hwType": "7"})", "b.cfg", "", storedRecord(created),
         "b.cfg: created", "", 0},
        {"refusedValue", R"({"file": "c.cfg", "style": 256})", "c.cfg", example, example, "",
         "c.cfg: Style: Please enter an integer between 0 and 255.", 65},
        {"refusedValueOfANewFile", R"({"file": "d.cfg", "jpegAddr": "x"})", "d.cfg", "", "", "",
         "d.cfg: JPEG Addr: Please enter an integer.", 65},
        {"refusedRecord", R"({"file": "e.cfg", "style": 1})", "e.cfg", std::string(52, '\0'), std::string(52, '\0'), "",
         "e.cfg: check data error!", 65},
        {"notJson", R"({"file": "f.cfg", "style": 1)", "f.cfg", "", "", "", "not JSON: ", 65},
        {"noFile", R"({"style": 1})", "g.cfg", "", "", "", "names no \"file\"", 65},
        {"fileDisagrees", R"({"file": "i.cfg", "fileHex": "6a2e636667", "style": 1})", "i.cfg", "", "", "",
         "\"file\" and \"fileHex\" disagree", 65},
        {"dashIsNoFile", R"({"file": "-", "style": 1})", "-", "", "", "", "\"-\" names no file here", 65},
        {"folderMissing", R"({"file": "no/h.cfg", "style": 1})", "no/h.cfg", "", "", "",
         "no/h.cfg: cannot be created: No such file or directory", 73},
        {"readOnlyFile", R"({"file": "ro.cfg", "style": 9})", "ro.cfg", example, example, "",
         "ro.cfg: cannot be created: ", 73},
    };
}

TEST_F(CfgApplyTest, EachLineIsReportedAndOnlyGoodLinesWrite) {
    const std::vector<LineCase> cases = lineCases();
    std::string lines;
    for (const LineCase& c : cases) {
        if (!c.before.empty()) writeBytes(c.file, c.before);
        lines += c.line + "\n\n";  // blank lines are skipped but counted
    }
    ASSERT_EQ(::chmod(path("ro.cfg").c_str(), 0444), 0);  // read-only for everyone, root included

    const CfgResult r = apply(lines);
    EXPECT_EQ(r.status, 73) << "the worst status wins";
    int worst = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const LineCase& c = cases[i];
        worst = std::max(worst, c.status);
        if (c.after.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path(c.file))) << c.name;
        } else {
            EXPECT_EQ(readWholeFile(path(c.file)), c.after) << c.name;
        }
        const std::string said = c.report.empty() ? r.err : r.out;
        const std::string expected =
            c.report.empty() ? "brevant-cfg: line " + std::to_string(2 * i + 1) + ": " + c.refusal : c.report + "\n";
        EXPECT_NE(said.find(expected), std::string::npos) << c.name << "\n" << said;
    }
    EXPECT_EQ(worst, r.status);
    EXPECT_EQ(r.out, "a.cfg: updated\nb.cfg: created\n");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 9) << r.err;
}

TEST_F(CfgApplyTest, ATableOfDevicesMakesOneRecordPerLine) {
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += json{{"file", numberedRecordName(i)}, {"customerId", i}, {"titleName", "device"}}.dump() + "\n";
    writeWholeFile(path("table.jsonl"), lines);
    const CfgResult r = runProcess({"apply", path("table.jsonl")}, ProcessSetup{"", dir_.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 100);
    for (int i : {0, 1, 50, 99}) {
        ConfigValues v;
        v.titleName = "device";
        v.customerId = static_cast<std::uint32_t>(i);
        EXPECT_EQ(readWholeFile(path(numberedRecordName(i))), storedRecord(v)) << i;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 101) << "no temporary file left";
}

TEST_F(CfgApplyTest, WarningsAndStrict) {
    const std::string line = R"({"file": "a.cfg", "customerId": 4294967296, "titleName": "T\u014dky\u014d"})";
    CfgResult r = apply(line + "\n", {"--strict"});
    EXPECT_EQ(r.status, 65);
    EXPECT_FALSE(std::filesystem::exists(path("a.cfg")));
    EXPECT_EQ(r.err,
              "brevant-cfg: line 1: a.cfg: Title Name: \"T\u014dky\u014d\" would be stored as \"T?ky?\" (2 characters "
              "the code page cannot hold); refused by --strict\n"
              "brevant-cfg: line 1: a.cfg: Customer ID: \"4294967296\" would be stored as 4294967295 (out of range); "
              "refused by --strict\n");

    r = apply(line + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "a.cfg: created\n");
    EXPECT_NE(r.err.find("brevant-cfg: line 1: warning: a.cfg: Customer ID: \"4294967296\" was stored as 4294967295"),
              std::string::npos)
        << r.err;
    ConfigValues expected;
    expected.customerId = 4294967295u;
    expected.titleName = "T?ky?";
    EXPECT_EQ(readWholeFile(path("a.cfg")), storedRecord(expected));
}

// Only a file that does not exist is created. A name the line cannot read for another
// reason is reported with that reason, and what stands under it is left alone.
TEST_F(CfgApplyTest, ANameThatCannotBeReadIsReportedNotCreated) {
    ASSERT_EQ(::mkfifo(path("fifo.cfg").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder.cfg"));

    const CfgResult r = apply(R"({"file": "fifo.cfg", "style": 9})"
                              "\n"
                              R"({"file": "folder.cfg", "style": 9})"
                              "\n");
    EXPECT_EQ(r.status, 66);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "brevant-cfg: line 1: fifo.cfg: cannot be opened: not a regular file\n"
              "brevant-cfg: line 2: folder.cfg: cannot be opened: " +
                  std::string(std::strerror(EISDIR)) + "\n");
    EXPECT_TRUE(S_ISFIFO(modeOf(path("fifo.cfg"))));
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.cfg")));
}

TEST_F(CfgApplyTest, ALinesFileThatCannotBeOpenedExits66) {
    const CfgResult r = runProcess({"apply", path("missing.jsonl")});
    EXPECT_EQ(r.status, 66);
    EXPECT_EQ(r.err, "brevant-cfg: " + path("missing.jsonl") + ": cannot be opened: No such file or directory\n");
}

// Lines run on several threads, yet a script that writes a line and waits for its answer
// before it writes the next gets that answer; lines naming one file take effect in order.
TEST_F(CfgApplyTest, AScriptThatWaitsForEachAnswerGetsItBeforeTheNextLine) {
    int toApply[2], fromApply[2];
    ASSERT_EQ(::pipe2(toApply, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(fromApply, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toApply[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromApply[1], 1);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    const pid_t pid = spawnCfg({"apply"}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toApply[0]);
    ::close(fromApply[1]);
    ASSERT_GT(pid, 0);

    std::string answers;
    for (int style = 1; style <= 5; ++style) {
        const std::string line = R"({"file": "a.cfg", "style": )" + std::to_string(style) + "}\n";
        ASSERT_EQ(::write(toApply[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // The answer comes while the line after it is not written yet (a hang guard, no timing).
        std::string answer;
        while (answer.empty() || answer.back() != '\n') {
            pollfd ready{fromApply[0], POLLIN, 0};
            ASSERT_EQ(::poll(&ready, 1, 30000), 1) << "no answer to line " << style;
            char c;
            ASSERT_EQ(::read(fromApply[0], &c, 1), 1);
            answer += c;
        }
        EXPECT_EQ(answer, style == 1 ? "a.cfg: created\n" : "a.cfg: updated\n");
    }
    ::close(toApply[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(fromApply[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ConfigValues last;
    last.style = 5;
    EXPECT_EQ(readWholeFile(path("a.cfg")), storedRecord(last));
}


// Where no thread can be started (a container's process limit), apply still answers every
// line, in order, on the one thread it has.
TEST_F(CfgApplyTest, WithoutThreadsToStartEveryLineIsStillApplied) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to run apply as a user held to one process";
    std::string lines, expected;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "n" + std::to_string(i % 3) + ".cfg";
        lines += R"({"file": ")" + name + R"(", "style": )" + std::to_string(i) + "}\n";
        expected += name + (i < 3 ? ": created\n" : ": updated\n");
    }
    writeWholeFile(path("lines.jsonl"), lines);
    const int status = runWithoutThreads({"apply"}, dir_.string(), path("lines.jsonl"), path("report"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readWholeFile(path("report")), expected);
    ConfigValues last;
    last.style = 5;
    EXPECT_EQ(readWholeFile(path("n2.cfg")), storedRecord(last));
}

}  // namespace
