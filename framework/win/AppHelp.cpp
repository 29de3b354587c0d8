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
bool g_failureOpen = false;

bool launchWithWaitCursor(std::uint32_t topic) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    return helpLauncherSeam().get().launch(AfxGetManualPath(), topic);
}
}  // namespace

void AfxHelpCommand() {
    AfxRunHelp(helpTopicFor(AfxGetHelpPromptContext(), AfxGetFrontDialogId()),
               [] { AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP); });
}

void AfxRunHelp(std::uint32_t topic, const std::function<void()>& reportFailure) {
    if (g_failureOpen || launchWithWaitCursor(topic)) return;
    g_failureOpen = true;
    const auto reopen = qScopeGuard([] { g_failureOpen = false; });
    reportFailure();
}
