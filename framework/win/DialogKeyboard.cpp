// SPDX-License-Identifier: MIT
#include "win/DialogKeyboard.h"

#include <QKeyEvent>
#include <QPushButton>

#include "win/DialogWindow.h"
#include "win/HelpKey.h"
#include "win/Wnd.h"
#include "res/resource.h"

// Parented to the window, so it is deleted with it; it watches the window and every control listed
// at construction.
DialogKeyboard::DialogKeyboard(DialogWindow& window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
    for (const DialogControl& c : window.controls()) c.widget->installEventFilter(this);
}

// Each key arrives twice: ShortcutOverride only claims it (act false) so Qt's shortcuts never
// fire, then KeyPress acts on it; returning true from KeyPress keeps the control from seeing the
// key.
bool DialogKeyboard::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim our keys before Qt's shortcuts (a button's own "&" shortcut) see them.
        if (handleKey(static_cast<QKeyEvent&>(*event), false)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) return handleKey(static_cast<QKeyEvent&>(*event), true);
    return false;
}

bool DialogKeyboard::handleKey(const QKeyEvent& key, bool act) {
    // The keypad flag is dropped so that keypad Enter compares like Return.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    CWnd& dialog = m_window.wnd();
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab with Ctrl, Alt or Meta is left to the control.
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (act) moveFocus(key.key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods & Qt::AltModifier) return false;
        if (act) {
            // A focused push button is pressed; anywhere else Enter is the default command.
            auto* button = qobject_cast<QPushButton*>(m_window.focusWidget());
            // Only a button that is a direct child of the dialog is clicked; the focus anywhere
            // else falls through to the default command.
            if (button && button->parentWidget() == &m_window)
                button->click();
            else
                dialog.DeliverMessage(WM_COMMAND, static_cast<unsigned>(m_window.defaultCommandId()));
        }
        return true;
    case Qt::Key_Escape:
        if (mods != Qt::NoModifier) return false;
        if (act) dialog.DeliverMessage(WM_COMMAND, IDCANCEL);
        return true;
    case Qt::Key_F4:
        if (mods != Qt::AltModifier) return false;
        if (act) dialog.DeliverMessage(WM_SYSCOMMAND, SC_CLOSE);
        return true;
    // F1 is claimed with any modifiers, so no control ever receives it, even when nothing happens.
    case Qt::Key_F1:
        // F1 is the dialog's key with any modifiers; only the help key asks for help.
        if (act && isHelpKey(key.key(), key.modifiers())) AfxSendHelpCommand();
        return true;
    default: break;
    }
    if (mods == Qt::AltModifier) {
        if (QWidget* button = mnemonicButton(key.key())) {
            if (act) static_cast<QPushButton*>(button)->click();
            return true;
        }
    }
    return false;
}

void DialogKeyboard::moveFocus(bool forward) {
    const auto& controls = m_window.controls();
    const int n = static_cast<int>(controls.size());
    if (n == 0) return;
    // The last control holding the focus wins; with none, the start sits one step before the first
    // control in the direction of travel, so forward begins at index 0.
    int current = -1;
    for (int i = 0; i < n; ++i) {
        if (controls[i].widget == m_window.focusWidget()) current = i;
    }
    if (current < 0) current = forward ? n - 1 : 0;
    // At most n steps are taken: with no tab stop the focus stays where it is.
    for (int step = 1; step <= n; ++step) {
        // The second modulo makes a negative sum positive: with n=5, current 0 and backward step
        // 1, ((-1 % 5) + 5) % 5 = 4.
        const int i = ((current + (forward ? step : -step)) % n + n) % n;
        if (controls[i].isTabStop()) {
            controls[i].focus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

QWidget* DialogKeyboard::mnemonicButton(int key) const {
    for (const DialogControl& c : m_window.controls()) {
        auto* button = qobject_cast<QPushButton*>(c.widget);
        if (!button || !button->isEnabled() || !button->isVisible()) continue;
        const QString text = button->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&') continue;
            // Compares the marked letter, upper-cased, with the key code, since Qt letter keys
            // carry uppercase codes: "Sa&ve" matches Qt::Key_V, and "&&" is skipped as a literal
            // ampersand.
            if (text[i + 1] != u'&' && text[i + 1].toUpper().unicode() == key) return button;
            ++i;
        }
    }
    return nullptr;
}
