// SPDX-License-Identifier: MIT
// A private record stays private while it is saved: another user watching the folder
// never opens the file being written, and a save killed at any step leaves the target
// whole (old or new) and nothing that others may read.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>

#include "support/FaultySystemCalls.h"
#include "core/File.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;

// Throws rather than returning, so a failed open cannot pass for a save.
void save(const std::string& path, const Bytes& bytes) {
    CFile file;
    if (!file.Open(path.c_str(), kWrite)) throw std::runtime_error("cannot open " + path);
    file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    file.Close();
}

// Sent back through a pipe as raw bytes, so it holds plain ints only.
struct Counts {
    int created = 0;  // names that appeared in the folder
    int opened = 0;   // of those, how many the watcher could open
};

// Another user (nobody) watching `folder` with inotify, trying to open every name that
// appears, until destroyed.
class Watcher {
public:
    // The ready pipe holds the constructor until the watch is set, the stop pipe's closing tells
    // the child to end, and the report pipe carries the counts back.
    explicit Watcher(const std::string& folder) {
        int ready[2], stop[2], report[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0 || ::pipe(report) != 0) throw std::runtime_error("pipe");
        const Identity who = nobody();
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            ::close(report[0]);
            // Supplementary groups and gid must be dropped before setuid, since after it the
            // process may no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0) ::_exit(126);
            // Non-blocking, so a read with no events returns at once and the loop can notice the
            // stop.
            const int events = ::inotify_init1(IN_NONBLOCK);
            ::inotify_add_watch(events, folder.c_str(), IN_CREATE | IN_MOVED_TO);
            (void)!::write(ready[1], "y", 1);
            Counts counts;
            for (;;) {
                pollfd fds[2] = {{events, POLLIN, 0}, {stop[0], POLLIN, 0}};
                ::poll(fds, 2, -1);
                alignas(inotify_event) char buffer[4096];
                const ssize_t n = ::read(events, buffer, sizeof buffer);
                // Each event is a header followed by e->len name bytes, so the walk steps by both.
                for (char* p = buffer; n > 0 && p < buffer + n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(p);
                    ++counts.created;
                    // Any successful open, even for reading, counts as a leak of the record.
                    const int fd = ::open((folder + "/" + e->name).c_str(), O_RDONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        ++counts.opened;
                        ::close(fd);
                    }
                    p += sizeof(inotify_event) + e->len;
                }
                // The loop ends only after a read finds nothing and stop has been closed, so
                // events queued before the stop are still counted.
                if (n <= 0 && (fds[1].revents & (POLLIN | POLLHUP))) break;
            }
            (void)!::write(report[1], &counts, sizeof counts);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        ::close(report[1]);
        char c = 0;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        m_stop = stop[1];
        m_report = report[0];
    }
    ~Watcher() { finish(); }

    // Closing m_stop wakes the child, which then sends its counts; m_child is reset so a later
    // call, as from the destructor, just returns the stored counts.
    Counts finish() {
        if (m_child > 0) {
            ::close(m_stop);
            (void)!::read(m_report, &m_counts, sizeof m_counts);
            ::close(m_report);
            ::waitpid(m_child, nullptr, 0);
            m_child = -1;
        }
        return m_counts;
    }

private:
    pid_t m_child = -1;
    int m_stop = -1;
    int m_report = -1;
    Counts m_counts;
};

struct Medium {
    const char* name;
    bool unnamedFiles;  // the file system supports O_TMPFILE
};

void PrintTo(const Medium& m, std::ostream* os) { *os << m.name; }

class FilePrivacy : public ::testing::TestWithParam<Medium> {
protected:
    void SetUp() override {
        // Without unnamed files the save must write under a visible temporary name, the case the
        // watcher can see.
        if (!GetParam().unnamedFiles) calls.withoutUnnamedFiles();
    }
    TempFolder folder;
    FaultySystemCalls calls;
};

TEST_P(FilePrivacy, AnotherUserNeverOpensTheRecordBeingSaved) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to act as another user";
    // With 0755 nobody can list the folder and open names in it, so only the new file's own mode
    // keeps it out.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);  // others may look in
    const std::string path = folder.path("private.cfg");
    writeBytes(path, Bytes(52, 0x11));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);

    Watcher watcher(folder.path());
    {
        ScopedSystemCalls scope(calls);
        for (int i = 0; i < 100; ++i) save(path, Bytes(52, static_cast<std::uint8_t>(i)));
    }
    const Counts counts = watcher.finish();
    // Each save makes at least one name appear, by a link or a rename, so 100 saves give 100 or
    // more events.
    EXPECT_GE(counts.created, 100) << "the watcher saw no saves";
    EXPECT_EQ(counts.opened, 0);
    EXPECT_EQ(modeOf(path) & 07777, 0600u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"private.cfg"});
}

TEST_P(FilePrivacy, SaveKilledAtAnyStepLeavesTheRecordWholeAndNothingReadable) {
    const std::string path = folder.path("private.cfg");
    const Bytes oldBytes(52, 0x11), newBytes(52, 0x22);
    writeBytes(path, oldBytes);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    {
        ScopedSystemCalls scope(calls);
        // A dry run under the recording calls counts the system calls one save makes, giving the
        // steps to kill at below.
        save(path, oldBytes);
    }
    const int steps = calls.total();
    ASSERT_GT(steps, 5);
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("killed before system call " + std::to_string(step));
        const pid_t child = ::fork();
        if (child == 0) {
            // The child is killed by SIGKILL before its step-th system call; reaching _exit(0)
            // means no kill came, which fails the check below.
            calls.killBeforeCall(step);
            ScopedSystemCalls scope(calls);
            save(path, newBytes);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const Bytes now = readBytes(path);
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "the record is neither old nor new";
        EXPECT_EQ(modeOf(path) & 07777, 0600u);
        // Leftovers are checked for bits that others could use, then removed so the next step
        // starts from the record alone.
        for (const std::string& name : folder.names()) {
            if (name == "private.cfg") continue;
            EXPECT_EQ(modeOf(folder.path(name)) & 077, 0u) << name << " is readable by others";
            ::unlink(folder.path(name).c_str());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CFile, FilePrivacy,
                         ::testing::Values(Medium{"UnnamedTemporaryFile", true}, Medium{"NamedTemporaryFile", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
