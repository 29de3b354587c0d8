// SPDX-License-Identifier: MIT
#include "win/AppHelp.h"

#include "win/Dialog.h"
#include "win/DialogWindow.h"
#include "win/HelpLauncher.h"
#include "core/ManualPath.h"
#include "win/WinApp.h"

#include <QApplication>
#include <QCursor>
#include <QScopeGuard>

namespace {
bool g_failureOpen = false;

bool launchWithWaitCursor(std::uint32_t topic, std::function<void()> failedLater) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    return helpLauncherSeam().get().launch(AfxGetManualPath(), topic, std::move(failedLater));
}
}  // namespace

void AfxRunHelp(std::uint32_t topic, const std::function<void()>& reportFailure) {
    if (g_failureOpen) return;
    // One report at a time, also of a viewer that fails later: while it is open help is deaf.
    auto report = [reportFailure] {
        if (g_failureOpen) return;
        g_failureOpen = true;
        const auto reopen = qScopeGuard([] { g_failureOpen = false; });
        reportFailure();
    };
    if (!launchWithWaitCursor(topic, report)) report();
}

int AfxFrontDialogId() {
    for (QWidget* w = QApplication::activeModalWidget(); w; w = w->parentWidget())
        if (auto* window = dynamic_cast<DialogWindow*>(w)) return window->dialog().GetTemplateId();
    CWinApp* app = AfxGetApp();
    auto* main = app ? dynamic_cast<CDialog*>(app->m_pMainWnd) : nullptr;
    return main ? main->GetTemplateId() : 0;
}
