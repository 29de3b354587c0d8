// SPDX-License-Identifier: MIT
#include "win/AppHelp.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

#include "core/HelpContext.h"
#include "core/HelpTopic.h"
#include "core/ManualPath.h"
#include "win/HelpLauncher.h"
#include "win/MessageBoxes.h"
#include "res/resource.h"

namespace {
// True only while a failure report is showing; both AfxRunHelp and the report lambda return at
// once while it is set.
bool g_failureOpen = false;

// The guard restores the cursor on every way out, also when launch throws; failedLater goes to the
// launcher for a failure it sees after returning.
bool launchWithWaitCursor(std::uint32_t topic, std::function<void()> failedLater) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    return helpLauncherSeam().get().launch(AfxGetManualPath(), topic, std::move(failedLater));
}
}  // namespace

void AfxHelpCommand() {
    AfxRunHelp(helpTopicFor(AfxGetHelpPromptContext(), AfxGetFrontDialogId()),
               [] { AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP); });
}

void AfxRunHelp(std::uint32_t topic, const std::function<void()>& reportFailure) {
    if (g_failureOpen) return;
    // One report at a time, also of a viewer that fails later: while it is open help is deaf.
    auto report = [reportFailure] {
        if (g_failureOpen) return;
        g_failureOpen = true;
        // Cleared by the guard even if reportFailure throws, so help does not stay deaf.
        const auto reopen = qScopeGuard([] { g_failureOpen = false; });
        reportFailure();
    };
    if (!launchWithWaitCursor(topic, report)) report();
}
