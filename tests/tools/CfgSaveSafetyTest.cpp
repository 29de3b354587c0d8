// SPDX-License-Identifier: MIT
// brevant-cfg's saves as a crash, an interruption or another user would meet them: a
// record killed at a random moment is the old or the new one, an interrupted save
// leaves no temporary file, what killed saves left the next save removes, a link planted
// by another user is not followed (exit 73).
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "CfgRun.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

class CfgSaveSafetyTest : public CfgTest {
protected:
    // Starts brevant-cfg with `args`, its output discarded; returns its process id.
    pid_t start(const std::vector<std::string>& args) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const pid_t pid = spawnCfg(args, &actions);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_GT(pid, 0);
        return pid;
    }

    // How long one save takes here, so that kills land all over it.
    std::chrono::microseconds saveTime(const std::string& file) {
        const auto begin = Clock::now();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(run({"set", file, "--style", "1"}).status, 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin) / 5;
    }

    // The names in the folder other than `keep` and the tool's output files.
    std::vector<std::string> leftovers(const std::vector<std::string>& keep) const {
        std::vector<std::string> result;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (std::find(keep.begin(), keep.end(), name) == keep.end()) result.push_back(name);
        }
        return result;
    }
};

struct Crash {
    const char* name;
    bool hardLinked;
    int signal;
    bool leftoversAllowed;  // SIGKILL cannot be handled: a complete, private copy may stay
    int rounds;
};

void PrintTo(const Crash& c, std::ostream* os) { *os << c.name; }

class CfgInterruptedSave : public CfgSaveSafetyTest, public ::testing::WithParamInterface<Crash> {};

TEST_P(CfgInterruptedSave, TheRecordIsAlwaysTheOldOrTheNewOne) {
    const Crash& c = GetParam();
    const std::string file = writeRecord("a.cfg", exampleValues());
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    std::vector<std::string> names{"a.cfg"};
    if (c.hardLinked) {
        ASSERT_EQ(::link(file.c_str(), path("b.cfg").c_str()), 0);
        names.push_back("b.cfg");
    }
    const auto span = saveTime(file) * 3 / 2;
    std::mt19937 random(12345);
    int killed = 0, kept = 0;
    for (int round = 0; round < c.rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string before = readWholeFile(file);
        ConfigValues next = exampleValues();
        next.style = static_cast<std::uint8_t>(round);
        const pid_t pid = start({"set", file, "--style", std::to_string(round)});
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() + 1)));
        ::kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killed += WIFSIGNALED(status) ? 1 : 0;

        const std::string now = readWholeFile(file);
        ASSERT_TRUE(now == before || now == storedRecord(next)) << "neither the old nor the new record";
        if (c.hardLinked) {
            EXPECT_EQ(readWholeFile(path("b.cfg")), now);
            struct ::stat info {};
            ::stat(file.c_str(), &info);
            EXPECT_EQ(info.st_nlink, 2u) << "the links came apart";
        }
        for (const std::string& name : leftovers(names)) {
            EXPECT_TRUE(c.leftoversAllowed) << name << " was left behind";
            ++kept;
            const std::string bytes = readWholeFile(path(name));
            EXPECT_EQ(bytes, storedRecord(next)) << name << " is not a whole new record";
            struct ::stat info {};
            ::stat(path(name).c_str(), &info);
            EXPECT_EQ(info.st_mode & 077, 0u) << name << " is readable by others";
            std::filesystem::remove(path(name));
        }
    }
    EXPECT_GT(killed, c.rounds / 10) << "the kills came too late to test anything";
    RecordProperty("killed", killed);
    RecordProperty("leftovers", kept);
}

INSTANTIATE_TEST_SUITE_P(CfgSaveSafetyTest, CfgInterruptedSave,
                         ::testing::Values(Crash{"KilledSingleLink", false, SIGKILL, true, 100},
                                           Crash{"KilledHardLinks", true, SIGKILL, true, 100},
                                           Crash{"TerminatedSingleLink", false, SIGTERM, false, 50},
                                           Crash{"InterruptedSingleLink", false, SIGINT, false, 50},
                                           Crash{"HungUpHardLinks", true, SIGHUP, false, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// apply saves many lines at once. Killed at any moment, every file holds its old record
// or the one some line naming it made, lines naming one file (by any of its names) took
// effect in their order, and each line reported before the kill has taken effect.
class CfgKilledBatch : public CfgSaveSafetyTest {
protected:
    static constexpr int kFiles = 100, kPasses = 4;  // the files with even numbers exist before

    static std::string name(int f) { return "f" + std::to_string(f) + ".cfg"; }
    // What file `f` holds after `pass` passes (0: before any).
    static std::string after(int f, int pass) {
        ConfigValues v = f % 2 == 0 ? exampleValues() : ConfigValues{};
        v.style = static_cast<std::uint8_t>(pass > 0 ? pass : 200);  // no pass sets 200
        return f % 2 == 0 || pass > 0 ? storedRecord(v) : std::string();
    }

    void SetUp() override {
        CfgSaveSafetyTest::SetUp();
        // Pass p sets Style p in every file, eight files at a time, so that lines naming one
        // file follow each other closely; some name it "./fN.cfg" or by its hard link.
        for (int block = 0; block < kFiles; block += 8)
            for (int p = 1; p <= kPasses; ++p)
                for (int f = block; f < std::min(block + 8, kFiles); ++f) {
                    const std::string named = f % 10 == 4 && p % 2 == 0 ? "link" + std::to_string(f) + ".cfg"
                                              : f % 3 == 0 && p == 3    ? "./" + name(f)
                                                                        : name(f);
                    m_lines += R"({"file": ")" + named + R"(", "style": )" + std::to_string(p) + "}\n";
                }
        writeWholeFile(path("lines.jsonl"), m_lines);
    }

    void resetFiles() {
        for (int f = 0; f < kFiles; ++f) {
            std::filesystem::remove(path(name(f)));
            std::filesystem::remove(path("link" + std::to_string(f) + ".cfg"));
            if (f % 2 == 0) writeBytes(name(f), after(f, 0));
            if (f % 10 == 4) {
                ASSERT_EQ(::link(path(name(f)).c_str(), path("link" + std::to_string(f) + ".cfg").c_str()), 0);
            }
        }
    }

    pid_t startApply() {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, path("lines.jsonl").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, path("report").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, path("errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        const pid_t pid = spawnCfg({"apply"}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_GT(pid, 0);
        return pid;
    }

    // How many lines naming file `f` were reported done.
    std::vector<int> reported() const {
        std::vector<int> count(kFiles);
        std::istringstream report(readWholeFile(path("report")));
        for (std::string line; std::getline(report, line);) {
            std::string file = line.substr(0, line.find(':'));
            if (file.rfind("./", 0) == 0) file.erase(0, 2);
            const bool link = file.rfind("link", 0) == 0;
            count.at(std::stoi(file.substr(link ? 4 : 1)))++;
        }
        return count;
    }

    std::string m_lines;
};

TEST_F(CfgKilledBatch, EveryFileIsOldOrNewAndEveryReportedLineHolds) {
    resetFiles();
    auto begin = Clock::now();
    const pid_t whole = startApply();
    int status = 0;
    ASSERT_EQ(::waitpid(whole, &status, 0), whole);
    // Kills within the time a whole run took: nearly all land while the batch is at work.
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin) * 9 / 10;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Run whole: every line answered in its order, every file as the last pass left it.
    std::string expected;
    std::istringstream lines(m_lines);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        const std::string named = object.at("file");
        const int f = std::stoi(named.substr(named.find_first_of("0123456789")));
        expected += named + (f % 2 == 1 && object.at("style") == 1 ? ": created\n" : ": updated\n");
    }
    EXPECT_EQ(readWholeFile(path("report")), expected);
    for (int f = 0; f < kFiles; ++f) EXPECT_EQ(readWholeFile(path(name(f))), after(f, kPasses)) << name(f);

    std::mt19937 random(4242);
    int killed = 0, kept = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        resetFiles();
        const pid_t pid = startApply();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() + 1)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killed += WIFSIGNALED(status) ? 1 : 0;

        const std::vector<int> done = reported();
        for (int f = 0; f < kFiles; ++f) {
            const std::string now = std::filesystem::exists(path(name(f))) ? readWholeFile(path(name(f))) : "";
            int pass = -1;
            for (int p = 0; p <= kPasses && pass < 0; ++p)
                if (now == after(f, p)) pass = p;
            ASSERT_GE(pass, 0) << name(f) << " holds neither its old record nor one a line made";
            EXPECT_GE(pass, done[f]) << name(f) << ": a line reported done has not taken effect\n"
                                     << readWholeFile(path("errors"));
            if (f % 10 == 4) {
                EXPECT_EQ(readWholeFile(path("link" + std::to_string(f) + ".cfg")), now);
            }
        }
        std::vector<std::string> names{"lines.jsonl", "report", "errors"};
        for (int f = 0; f < kFiles; ++f) {
            names.push_back(name(f));
            names.push_back("link" + std::to_string(f) + ".cfg");
        }
        for (const std::string& left : leftovers(names)) {  // a complete copy may stay
            ++kept;
            const std::string bytes = readWholeFile(path(left));
            bool aRecordALineMade = false;
            for (int f = 0; f < kFiles; ++f)
                for (int p = 1; p <= kPasses; ++p) aRecordALineMade = aRecordALineMade || bytes == after(f, p);
            EXPECT_TRUE(aRecordALineMade) << left << " is not a whole record";
            std::filesystem::remove(path(left));
        }
    }
    EXPECT_GT(killed, 10) << "the kills came too late to test anything";
    RecordProperty("killed", killed);
    RecordProperty("leftovers", kept);
}

// kill -9 at random moments, again and again, nothing cleared in between; then one more save.
TEST_F(CfgSaveSafetyTest, KillStormThenOneMoreSaveLeavesNoTemporaryFile) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    const auto span = saveTime(file) * 3 / 2;
    std::mt19937 random(54321);
    std::size_t mostLeft = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t pid = start({"set", file, "--style", std::to_string(round)});
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() + 1)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        mostLeft = std::max(mostLeft, leftovers({"a.cfg"}).size());
    }
    RecordProperty("most_left_at_once", static_cast<int>(mostLeft));
    const CfgResult last = run({"set", file, "--style", "200"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(leftovers({"a.cfg"}), std::vector<std::string>{});
    ConfigValues expected = exampleValues();
    expected.style = 200;
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
}

TEST_F(CfgSaveSafetyTest, ALinkPlantedByAnotherUserInAStickyFolderIsNotFollowed) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to give the link another owner";
    const std::string shared = path("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = writeBytes("victim.cfg", "victim");
    const std::string planted = shared + "/out.cfg";
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), nobody().uid, nobody().gid), 0);

    // --force: replacing through a link is allowed, so only the link rule can refuse it.
    const CfgResult refused = run({"new", "--force", planted});
    EXPECT_EQ(refused.status, 73);
    EXPECT_NE(refused.err.find("cannot be created"), std::string::npos) << refused.err;
    EXPECT_EQ(readWholeFile(victim), "victim");

    ASSERT_EQ(::lchown(planted.c_str(), 0, 0), 0);  // the user's own link is followed
    EXPECT_EQ(run({"new", "--force", planted}).status, 0);
    EXPECT_EQ(readWholeFile(victim), storedRecord(ConfigValues{}));
}

}  // namespace
