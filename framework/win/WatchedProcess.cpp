// SPDX-License-Identifier: MIT
#include "win/WatchedProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {
// Where the kernel gives no descriptor for a process, its end is looked for this often.
constexpr auto kLookEvery = std::chrono::milliseconds(100);

// Lives from the start of a process to its end, which it hears of from the event loop
// (the process's descriptor becomes readable) and reaps.
class ProcessWatch : public QObject {
public:
    ProcessWatch(pid_t pid, std::chrono::milliseconds watchFor, std::function<void(int)> ended)
        : QObject(QCoreApplication::instance()), m_pid(pid), m_watchFor(watchFor), m_ended(std::move(ended)) {
        m_since.start();
        // pidfd_open(2) by number: glibc 2.36 declares it without C linkage for C++.
        m_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (m_fd >= 0) {
            m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &ProcessWatch::look);
        } else {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, &ProcessWatch::look);
            timer->start(kLookEvery);
        }
    }

    ~ProcessWatch() override {
        delete m_notifier;  // before its descriptor goes
        if (m_fd >= 0) ::close(m_fd);
    }

private:
    void look() {
        int status = 0;
        const pid_t reaped = ::waitpid(m_pid, &status, WNOHANG);
        if (reaped == 0) return;  // still running
        if (m_notifier) m_notifier->setEnabled(false);
        deleteLater();
        if (reaped != m_pid || m_since.elapsed() > m_watchFor.count()) return;
        // The report may open a modal box: this watch is done before it runs.
        const std::function<void(int)> ended = std::move(m_ended);
        ended(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    pid_t m_pid;
    std::chrono::milliseconds m_watchFor;
    std::function<void(int)> m_ended;
    QElapsedTimer m_since;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
}  // namespace

bool startWatchedProcess(const QString& program, const QStringList& arguments, std::chrono::milliseconds watchFor,
                         std::function<void(int status)> ended) {
    if (!QCoreApplication::instance()) return false;
    std::vector<std::string> words{QFile::encodeName(program).toStdString()};
    for (const QString& argument : arguments) words.push_back(QFile::encodeName(argument).toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: a signal for this program's terminal or group does not reach it.
    // No signal blocked, and those a program may ignore back at their default.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    new ProcessWatch(pid, watchFor, std::move(ended));
    return true;
}
