// SPDX-License-Identifier: MIT
#include "support/qt/ModalTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "win/Dialog.h"

// Checks the condition before each event pass, so a condition that already holds returns true
// without running events; each pass handles events for at most 10 ms, and the limit is 10000 ms.
bool waitFor(const std::function<bool()>& condition) {
    // A safety limit only, so that a failing test ends instead of hanging.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int runModal(CDialog& dialog, const std::function<void()>& script) {
    // The zero-delay timer fires only once DoModal has entered its own event loop, so the script
    // finds the dialog shown. The references it captures stay valid because runModal returns only
    // after DoModal does.
    QTimer::singleShot(0, [&dialog, &script] {
        QWidget* w = dialog.GetSafeHwnd();
        if (w && QTest::qWaitForWindowActive(w)) script();
        // A script that ended the dialog itself leaves no visible window here, so DoModal keeps
        // the script's code instead of kLeftOpen.
        if (dialog.GetSafeHwnd() && dialog.GetSafeHwnd()->isVisible()) dialog.EndDialog(kLeftOpen);
    });
    return dialog.DoModal();
}

namespace {
template <class T>
void handleNextModal(std::function<void(T&)> handle) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, handle] {
        T* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible()) return;
        // Stopped before the handler runs, so a handler that spins a nested event loop cannot fire
        // this timer again on the same still-visible widget.
        poll->stop();
        poll->deleteLater();
        handle(*widget);
    });
    poll->start();
}
}  // namespace

void handleNextMessageBox(std::function<void(QMessageBox&)> handle) { handleNextModal<QMessageBox>(std::move(handle)); }

void handleNextFileDialog(std::function<void(QFileDialog&)> handle) { handleNextModal<QFileDialog>(std::move(handle)); }

void pressFirstButton(QMessageBox& box) { box.buttons().front()->click(); }

int RecordingBoxes::show(const MessageBoxRequest& r) {
    boxes.push_back({r.text, r.caption, r.type, r.owner});
    if (onShow) onShow(r);
    return m_answer;
}

// Choices are used front first, one per call; once they run out every call answers nullopt, as a
// cancel would. Each request is recorded either way.
std::optional<std::string> ScriptedChooser::choose(const FileDialogRequest& request) {
    requests.push_back(request);
    if (m_choices.empty()) return std::nullopt;
    std::optional<std::string> choice = m_choices.front();
    m_choices.erase(m_choices.begin());
    return choice;
}

void closeAllTopLevels() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) w->close();
    }
    // Lets the events that closing queued be handled before the next test starts.
    QCoreApplication::processEvents();
}
