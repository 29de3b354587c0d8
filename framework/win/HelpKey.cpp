// SPDX-License-Identifier: MIT
#include "win/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

#include "win/WinApp.h"
#include "win/Wnd.h"
#include "res/resource.h"

bool isHelpKey(int key, Qt::KeyboardModifiers modifiers) {
    // Clearing only the keypad flag first means F1 pressed with the keypad flag alone still
    // counts, while any Shift, Ctrl, Alt or Meta bit leaves a nonzero rest and fails.
    return key == Qt::Key_F1 && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void AfxSendHelpCommand() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) app->m_pMainWnd->DeliverMessage(WM_COMMAND, ID_HELP);
}

namespace {
class MessageBoxHelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only presses in widgets whose top-level window is a QMessageBox are taken; all others
        // pass on untouched.
        if (!isHelpKey(key->key(), key->modifiers()) || !widget || !qobject_cast<QMessageBox*>(widget->window()))
            return false;
        AfxSendHelpCommand();
        return true;
    }
};
}  // namespace

void installMessageBoxHelpKey() {
    static QPointer<MessageBoxHelpKey> filter;  // goes with the application that owns it
    // The QPointer empties once the application deletes its child filter, so a later application
    // gets a new one.
    if (filter || !qApp) return;
    filter = new MessageBoxHelpKey(qApp);
    qApp->installEventFilter(filter);
}
