// SPDX-License-Identifier: MIT
// Runs brevant-cfg on real files in a temporary folder: in this process through its
// command-line function, or as the built program in a process of its own.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/CommandLine.h"
#include "record/ConfigRecord.h"
#include "support/OtherUser.h"
#include "support/WorkedExample.h"

extern char** environ;

struct CfgResult {
    int status = -1;   // exit status, or -1 when the process did not exit normally
    int signal = 0;    // the signal that ended the process, if one did
    long peakKiB = 0;  // the process's peak resident memory (ru_maxrss), as a process
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The stored bytes of a record built from `values`.
inline std::string storedRecord(const ConfigValues& values) {
    std::uint8_t record[ConfigRecord::kSize];
    encodeRecord(values, record);
    return std::string(reinterpret_cast<const char*>(record), sizeof record);
}

// "r7.cfg" for 7: the files of a folder of records. (Formatted rather than concatenated:
// GCC 12 at -O3 reports "r" + std::to_string(i) as an overlapping copy, PR 105329.)
inline std::string numberedRecordName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "r%d.cfg", i);
    return name;
}

// `words` as an argv ended by a null pointer, valid while `words` lives unchanged.
inline std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

// Starts the built brevant-cfg with `args`, `actions` and `attributes` (may be null);
// returns its process id, or -1 when it could not be started.
inline pid_t spawnCfg(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions,
                      const posix_spawnattr_t* attributes = nullptr) {
    std::vector<std::string> all{BREVANT_CFG};
    all.insert(all.end(), args.begin(), args.end());
    pid_t pid = -1;
    return ::posix_spawn(&pid, BREVANT_CFG, actions, attributes, argvOf(all).data(), environ) == 0 ? pid : -1;
}

// Runs the built brevant-cfg with `args` in `folder` as the user nobody held to one
// process, so that it cannot start a single thread (as under a container's process
// limit); standard input from `input`, standard output to `output`. Returns its exit
// status; 127 when it did not exit normally (it is ended after a minute).
inline int runWithoutThreads(const std::vector<std::string>& args, const std::string& folder,
                             const std::string& input, const std::string& output) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    std::vector<std::string> words{BREVANT_CFG};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = argvOf(words);
    return runAs(nobody(), [&] {
        const rlimit one{1, 1};  // this process and no other, threads included
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::setrlimit(RLIMIT_NPROC, &one) != 0 || ::chdir(folder.c_str()) != 0 || in < 0 || out < 0 ||
            ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0)
            return 125;
        ::alarm(60);  // a run that waits for a thread that never comes ends here
        // A sanitized build's leak check starts a thread of its own at exit: not what is tested.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        ::execv(BREVANT_CFG, argv.data());
        return 124;
    });
}

// How the process's standard streams are set up.
struct ProcessSetup {
    std::string input;                   // written to its standard input, a pipe
    std::string folder;                  // its working folder; empty: the test's
    int folderFd = -1;                   // or its working folder as an open descriptor (however deep)
    bool stdoutReaderGone = false;       // standard output a pipe nobody reads any more
    bool inheritIgnoredSigpipe = false;  // SIGPIPE ignored, as some launchers leave it
};

// A fresh folder per test, removed with everything in it afterwards.
class CfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brevant-cfg-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Folders a test made read-only must be writable again to be removed.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
            if (e.is_directory()) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string writeRecord(const std::string& name, const ConfigValues& values) {
        writeWholeFile(path(name), storedRecord(values));
        return path(name);
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) {
        writeWholeFile(path(name), bytes);
        return path(name);
    }

    // Runs the command line in this process, `input` as its standard input.
    static CfgResult run(const std::vector<std::string>& args, const std::string& input = "") {
        std::vector<std::string> all{"brevant-cfg"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv = argvOf(all);
        std::istringstream in(input);
        std::ostringstream out, err;
        CfgResult r;
        r.status = runCommandLine(static_cast<int>(all.size()), argv.data(), in, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // Runs the built program; its output and errors go through files, its input through a pipe.
    CfgResult runProcess(const std::vector<std::string>& args, const ProcessSetup& setup = {}) {
        const std::string outPath = path(".stdout"), errPath = path(".stderr");
        int input[2], output[2] = {-1, -1};
        EXPECT_EQ(::pipe2(input, O_CLOEXEC), 0);
        if (setup.stdoutReaderGone) {  // gone before the program starts, so no write can succeed
            EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
            ::close(output[0]);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        if (setup.stdoutReaderGone)
            posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!setup.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str());
        if (setup.folderFd >= 0) posix_spawn_file_actions_addfchdir_np(&actions, setup.folderFd);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        if (!setup.inheritIgnoredSigpipe) sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        // This process ignores SIGPIPE: the program may leave its input unread.
        ::signal(SIGPIPE, SIG_IGN);
        const pid_t pid = spawnCfg(args, &actions, &attributes);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(input[0]);
        if (setup.stdoutReaderGone) ::close(output[1]);
        CfgResult r;
        EXPECT_GT(pid, 0) << "cannot start " << BREVANT_CFG;
        if (pid > 0) {
            std::thread writer([&] {
                for (std::size_t done = 0; done < setup.input.size();) {
                    const ssize_t n = ::write(input[1], setup.input.data() + done, setup.input.size() - done);
                    if (n <= 0) break;
                    done += static_cast<std::size_t>(n);
                }
                ::close(input[1]);
            });
            int wstatus = 0;
            struct rusage usage {};
            ::wait4(pid, &wstatus, 0, &usage);
            writer.join();
            r.peakKiB = usage.ru_maxrss;
            r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
            r.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
        } else {
            ::close(input[1]);
        }
        r.out = readWholeFile(outPath);
        r.err = readWholeFile(errPath);
        std::filesystem::remove(outPath);
        std::filesystem::remove(errPath);
        return r;
    }

    std::filesystem::path dir_;
};
