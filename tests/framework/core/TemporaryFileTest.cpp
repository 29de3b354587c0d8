// SPDX-License-Identifier: MIT
// An interrupted save leaves no temporary file: every catchable signal that ends a process
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGXCPU, SIGXFSZ, the real-time
// ones, ...) removes the name of a save in progress and still ends the process as the
// signal would. A signal the process ignores or handles itself stays so.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "support/FaultySystemCalls.h"
#include "core/File.h"
#include "support/TempFolder.h"
#include "core/TemporaryFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A create-and-write open. In these tests it goes through a temporary file that replaces the
// record only on Close.
constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;

// A signal under test, with the name used for the test instance.
struct Interruption {
    const char* name;
    int signal;
};

// Lets gtest print the parameter by its name instead of its raw bytes.
void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class InterruptedSave : public ::testing::TestWithParam<Interruption> {
protected:
    TempFolder folder;
};

// The child starts a save and then waits, and the pipe tells the parent that the temporary file
// exists, so the signal arrives while the save is in progress. The parent then checks three
// things: the child died from that very signal, only the record is left, and the record keeps its
// old bytes because the save never closed.
TEST_P(InterruptedSave, RemovesTheTemporaryFileAndEndsAsTheSignalWould) {
    const std::string path = folder.path("a.cfg");
    writeBytes(path, Bytes(52, 0x11));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const rlimit noCore{0, 0};  // SIGQUIT, SIGABRT, SIGXCPU... would dump one
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Installed before the save opens, so the handlers are in place by the time the temporary
        // file is created.
        removeTemporaryFilesOnInterrupt();
        FaultySystemCalls calls;
        calls.withoutUnnamedFiles();  // a named temporary file lives for the whole save
        ScopedSystemCalls scope(calls);
        CFile file;
        if (!file.Open(path.c_str(), kWrite)) ::_exit(1);
        file.Write("new", 3);
        (void)!::write(ready[1], "y", 1);
        // pause returns after any handled signal, so the loop keeps the child waiting until a
        // signal ends it.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    // Blocks until the child writes its byte. A child that failed to open exits and closes its
    // end, and since the parent closed its own write end, read then returns 0 and the assertion
    // fails.
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the save did not start";
    ::close(ready[0]);
    // Two names: the record and the save's temporary file.
    EXPECT_EQ(folder.names().size(), 2u) << "no temporary file while saving";

    ASSERT_EQ(::kill(child, GetParam().signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The status must show termination by the same signal, not a normal exit, so the handler has
    // to end the process with the signal's own action.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
    EXPECT_EQ(readBytes(path), Bytes(52, 0x11));
}

// The faults a program raises on itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP) are
// covered too, but sanitizers take them first; they are left out here.
INSTANTIATE_TEST_SUITE_P(TemporaryFile, InterruptedSave,
                         ::testing::Values(Interruption{"Interrupt", SIGINT}, Interruption{"Terminate", SIGTERM},
                                           Interruption{"HangUp", SIGHUP}, Interruption{"Quit", SIGQUIT},
                                           Interruption{"Abort", SIGABRT}, Interruption{"Alarm", SIGALRM},
                                           Interruption{"User1", SIGUSR1}, Interruption{"User2", SIGUSR2},
                                           Interruption{"BrokenPipe", SIGPIPE}, Interruption{"CpuLimit", SIGXCPU},
                                           Interruption{"FileSizeLimit", SIGXFSZ},
                                           Interruption{"VirtualAlarm", SIGVTALRM}, Interruption{"Profiling", SIGPROF},
                                           Interruption{"Poll", SIGPOLL}, Interruption{"StackFault", SIGSTKFLT},
                                           Interruption{"Power", SIGPWR}, Interruption{"BadSystemCall", SIGSYS},
                                           Interruption{"FirstRealTime", SIGRTMIN},
                                           Interruption{"LastRealTime", SIGRTMAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether saves may use unnamed temporary files. When false, withoutUnnamedFiles forces a named
// file.
struct Medium {
    const char* name;
    bool unnamedFiles;
};

void PrintTo(const Medium& c, std::ostream* os) { *os << c.name; }

class SignalDuringSave : public ::testing::TestWithParam<Medium> {
protected:
    TempFolder folder;
};

// A signal handled on the return of any system call of a save, also the one that names
// the temporary file, leaves no temporary file and the record old or new.
TEST_P(SignalDuringSave, AfterAnyCallLeavesNoTemporaryFile) {
    const std::string path = folder.path("a.cfg");
    const Bytes oldBytes(52, 0x11), newBytes(52, 0x22);
    writeBytes(path, oldBytes);
    FaultySystemCalls calls;
    if (!GetParam().unnamedFiles) calls.withoutUnnamedFiles();
    const auto save = [&](const Bytes& bytes) {
        ScopedSystemCalls scope(calls);
        CFile file;
        if (!file.Open(path.c_str(), kWrite)) return;
        file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        file.Close();
    };
    // A run of the same save in the parent counts its system calls. Each forked child inherits
    // calls and is told to signal after one of them, from the first up to the total.
    save(oldBytes);
    const int steps = calls.total();
    ASSERT_GT(steps, 5);
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("signal after system call " + std::to_string(step));
        const pid_t child = ::fork();
        if (child == 0) {
            removeTemporaryFilesOnInterrupt();
            // SIGTERM arrives right after the chosen call returns; step 1, for example, signals
            // after the save's first system call.
            calls.signalAfterCall(step, SIGTERM);
            save(newBytes);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
        const Bytes now = readBytes(path);
        // The record must be whole: old if the signal came before the replacement, new if it came
        // after.
        EXPECT_TRUE(now == oldBytes || now == newBytes);
        // Resets the record and removes any stray names, so every step starts from the same folder
        // even when a check above failed.
        writeBytes(path, oldBytes);
        for (const std::string& name : folder.names())
            if (name != "a.cfg") ::unlink(folder.path(name).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(TemporaryFile, SignalDuringSave,
                         ::testing::Values(Medium{"UnnamedTemporaryFile", true}, Medium{"NamedTemporaryFile", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two saves are open, one replacing a.cfg and one creating b.cfg. removeLiveTemporaryFiles deletes
// both temporary files and leaves a.cfg untouched. Each later Close then throws because its file
// is gone, and no b.cfg appears.
TEST(TemporaryFile, RemovingLiveFilesLeavesEveryTargetAsItWas) {
    TempFolder folder;
    FaultySystemCalls calls;
    calls.withoutUnnamedFiles();
    ScopedSystemCalls scope(calls);
    writeBytes(folder.path("a.cfg"), Bytes(52, 0x11));
    CFile first, second;
    ASSERT_TRUE(first.Open(folder.path("a.cfg").c_str(), kWrite));
    ASSERT_TRUE(second.Open(folder.path("b.cfg").c_str(), kWrite));
    first.Write("new", 3);
    ASSERT_EQ(folder.names().size(), 3u);

    removeLiveTemporaryFiles();
    std::vector<std::string> names = folder.names();
    EXPECT_EQ(names, std::vector<std::string>{"a.cfg"});
    EXPECT_THROW(first.Close(), CFileException);  // its file is gone: nothing replaced
    EXPECT_THROW(second.Close(), CFileException);
    EXPECT_EQ(readBytes(folder.path("a.cfg")), Bytes(52, 0x11));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
}

// SIG_IGN set before the handlers are installed is kept, so raising SIGHUP does nothing and the
// child exits with 0.
TEST(TemporaryFile, IgnoredSignalStaysIgnored) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);
        removeTemporaryFilesOnInterrupt();
        ::raise(SIGHUP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "SIGHUP ended a process that ignored it";
}

// A handler the program installed first stays in place, so the child exits with that handler's 42
// instead of dying by the signal.
TEST(TemporaryFile, HandlerOfTheProgramsOwnStays) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGUSR1, [](int) { ::_exit(42); });
        removeTemporaryFilesOnInterrupt();
        ::raise(SIGUSR1);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "the program's own handler was replaced";
}

}  // namespace
