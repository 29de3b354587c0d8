// SPDX-License-Identifier: MIT
#include "win/ModalFocus.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
void passActivationToModal(QWindow* activated) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!activated || !modal || !modal->isVisible() || activated->type() == Qt::Popup) return;
    if (modal->windowHandle() == activated) return;
    // Queued: the window system finishes its own activation first.
    QTimer::singleShot(0, modal, [window = QPointer<QWidget>(modal)] {
        if (!window || !window->isVisible()) return;
        window->raise();
        window->activateWindow();
    });
}
}  // namespace

void installModalFocusKeeper() {
    static QPointer<QObject> installedFor;  // the application the connection belongs to
    if (!qApp || installedFor == qApp) return;
    installedFor = qApp;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, passActivationToModal);
}
