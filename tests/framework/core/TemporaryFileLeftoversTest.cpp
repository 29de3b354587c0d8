// SPDX-License-Identifier: MIT
// What killed saves leave, the next save of the same record removes: the record's own
// temporary name, when no live save holds it locked. A live save's file is never taken for
// a leftover, not even in the moment between its creation and its lock, and nothing that
// is not a save's temporary file is ever removed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/File.h"
#include "core/TemporaryFile.h"
#include "support/FaultySystemCalls.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;

std::vector<std::string> sortedNames(const TempFolder& folder) {
    std::vector<std::string> names = folder.names();
    std::sort(names.begin(), names.end());
    return names;
}

int save(const std::string& path, const Bytes& bytes) {
    try {
        CFile file;
        CFileException error;
        if (!file.Open(path.c_str(), kWrite, &error)) return error.GetOsError();
        file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        file.Close();
        return 0;
    } catch (const CFileException& e) {
        return e.GetOsError();
    }
}

class TemporaryFileLeftovers : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!GetParam()) calls.withoutUnnamedFiles();
    }
    TempFolder folder;
    FaultySystemCalls calls;
};

// A save killed before each of its system calls in turn, the leftovers never cleared by
// hand; then one more save.
TEST_P(TemporaryFileLeftovers, KilledSavesLeaveNothingAfterTheNextSave) {
    const std::string path = folder.path("a.cfg");
    writeBytes(path, Bytes(52, 0x11));
    {
        ScopedSystemCalls scoped(calls);
        ASSERT_EQ(save(path, Bytes(52, 0x11)), 0);
    }
    const int steps = calls.total();
    int left = 0;
    for (int step = 1; step <= steps; ++step) {
        const pid_t child = ::fork();
        if (child == 0) {
            calls.killBeforeCall(step);
            ScopedSystemCalls scoped(calls);
            save(path, Bytes(52, 0x22));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        left = std::max(left, static_cast<int>(folder.names().size()) - 1);
    }
    EXPECT_GT(left, 0) << "no kill left a temporary file: nothing was tested";

    ScopedSystemCalls scoped(calls);
    ASSERT_EQ(save(path, Bytes(52, 0x33)), 0);
    EXPECT_EQ(readBytes(path), Bytes(52, 0x33));
    EXPECT_EQ(sortedNames(folder), std::vector<std::string>{"a.cfg"});
}

INSTANTIATE_TEST_SUITE_P(TemporaryFile, TemporaryFileLeftovers, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

// Two saves of one new record at once: the second finds the first's temporary file under
// the record's name, locked, and takes another name; both finish.
TEST(TemporaryFileLive, LockedTemporaryFileIsNeverRemoved) {
    TempFolder folder;
    FaultySystemCalls calls;
    calls.withoutUnnamedFiles();
    ScopedSystemCalls scoped(calls);
    const std::string path = folder.path("n.cfg");
    CFile first;
    ASSERT_TRUE(first.Open(path.c_str(), kWrite));
    first.Write("first", 5);
    ASSERT_EQ(save(path, Bytes{'s', 'e', 'c', 'o', 'n', 'd'}), 0);
    EXPECT_NO_THROW(first.Close()) << "the first save's temporary file was taken for a leftover";
    EXPECT_EQ(readBytes(path), (Bytes{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(sortedNames(folder), std::vector<std::string>{"n.cfg"});
}

// Another save may find a new temporary file in the moment before it is locked and
// remove it as a leftover: the save then makes it again.
class RemovedBeforeItIsLocked : public FaultySystemCalls {
public:
    int flock(int fd, int operation) override {
        char target[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        const std::string name(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (!m_done && name.find(".tmp") != std::string::npos) {
            m_done = true;
            ::unlink(name.c_str());
        }
        return FaultySystemCalls::flock(fd, operation);
    }
    bool done() const { return m_done; }

private:
    bool m_done = false;
};

TEST(TemporaryFileLive, FileRemovedBeforeItWasLockedIsMadeAgain) {
    TempFolder folder;
    RemovedBeforeItIsLocked calls;
    calls.withoutUnnamedFiles();
    ScopedSystemCalls scoped(calls);
    const std::string path = folder.path("a.cfg");
    writeBytes(path, Bytes(52, 0x11));
    ASSERT_EQ(save(path, Bytes(52, 0x22)), 0);
    EXPECT_TRUE(calls.done());
    EXPECT_EQ(readBytes(path), Bytes(52, 0x22));
    EXPECT_EQ(sortedNames(folder), std::vector<std::string>{"a.cfg"});
}

// Only a save's own leftover goes: a link, a file with other links, a folder or a file
// another process holds locked under the record's temporary name all stay.
TEST(TemporaryFileLive, WhatIsNoLeftoverStays) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        TempFolder folder;
        FaultySystemCalls calls;
        if (!unnamed) calls.withoutUnnamedFiles();
        const std::string path = folder.path("a.cfg");
        const std::string own = folder.path(temporaryNameOf("a.cfg"));
        writeBytes(path, Bytes(52, 0x11));
        writeBytes(folder.path("victim"), Bytes(7, 0x76));
        const auto plant = [&](int kind) {
            std::filesystem::remove_all(own);
            int made = 0;
            switch (kind) {
            case 0: made = ::symlink(folder.path("victim").c_str(), own.c_str()); break;
            case 1: made = ::link(folder.path("victim").c_str(), own.c_str()); break;
            case 2: made = ::mkdir(own.c_str(), 0700); break;
            default: writeBytes(own, Bytes(5, 0x55));
            }
            ASSERT_EQ(made, 0);
        };
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(kind);
            plant(kind);
            std::unique_ptr<LockHolder> holder;
            if (kind == 3) holder = std::make_unique<LockHolder>(own);
            {
                ScopedSystemCalls scoped(calls);
                ASSERT_EQ(save(path, Bytes(52, 0x22)), 0);
            }
            EXPECT_EQ(readBytes(path), Bytes(52, 0x22));
            EXPECT_EQ(readBytes(folder.path("victim")), Bytes(7, 0x76));
            struct ::stat info {};
            ASSERT_EQ(::lstat(own.c_str(), &info), 0) << "removed";
            EXPECT_EQ(sortedNames(folder).size(), 3u) << "another temporary file stayed";
        }
    }
}

}  // namespace
