// SPDX-License-Identifier: MIT
// Starting a helper program that outlives its start (the desktop's opener) and learning how it
// ended without waiting for it: the event loop hears of its end. It runs in a session of its
// own, with standard input from /dev/null, and is never left behind as a zombie.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// Starts `program` (looked up in PATH) with `arguments`. When it ends within `watchFor`,
// `ended` gets its exit status (128 + the signal's number when a signal ended it), from the
// event loop; after that it is left to run, and reaped whenever it ends. False, with nothing
// started, when the program cannot be run (not found, not executable).
bool startWatchedProcess(const QString& program, const QStringList& arguments, std::chrono::milliseconds watchFor,
                         std::function<void(int status)> ended);
