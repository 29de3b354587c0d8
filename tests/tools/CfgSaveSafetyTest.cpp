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

#include "CfgRun.h"
#include "support/OtherUser.h"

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
