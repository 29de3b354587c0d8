// SPDX-License-Identifier: MIT
#include "win/SystemMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include <vector>

SystemMenu::SystemMenu(QWidget* window, std::function<void(unsigned)> sendSysCommand, WindowMoveKind move)
    : QObject(window), m_window(window), m_sendSysCommand(std::move(sendSysCommand)) {
    setObjectName(QStringLiteral("brevantSystemMenu"));
    // Move only where the platform can move the window (WindowMove.h).
    if (move != WindowMoveKind::None) m_menu.AppendMenu(MF_STRING, SC_MOVE, "&Move");
    m_menu.AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    m_ownItems = static_cast<int>(m_menu.items().size());
    // Keys go to the focused control; the application's filter sees them all first.
    qApp->installEventFilter(this);
}

SystemMenu* SystemMenu::of(const QWidget* window) {
    return window ? window->findChild<SystemMenu*>(QStringLiteral("brevantSystemMenu"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

namespace {
QLineEdit* textField(QObject* object) { return qobject_cast<QLineEdit*>(object); }
}  // namespace

void SystemMenu::addItem(QMenu& menu, const CMenu::Item& item) {
    if (item.flags & MF_SEPARATOR) {
        menu.addSeparator();
        return;
    }
    QAction* action = menu.addAction(QString::fromStdString(item.text));
    const unsigned id = item.id;
    // Queued, so the menu has closed before the command runs (the About box is modal).
    connect(
        action, &QAction::triggered, this, [this, id] { m_sendSysCommand(id); }, Qt::QueuedConnection);
}

QMenu* SystemMenu::open(const QPoint& globalPos) {
    if (m_popup) m_popup->close();
    auto* popup = new QMenu(m_window);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    for (const CMenu::Item& item : m_menu.items()) addItem(*popup, item);
    m_popup = popup;
    popup->popup(globalPos);
    return popup;
}

void SystemMenu::appendProgramItems(QMenu& menu) {
    const std::vector<CMenu::Item>& items = m_menu.items();
    for (std::size_t i = static_cast<std::size_t>(m_ownItems); i < items.size(); ++i) addItem(menu, items[i]);
}

bool SystemMenu::belongsToWindow(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == m_window;
}

bool SystemMenu::eventFilter(QObject* watched, QEvent* event) {
    if (!belongsToWindow(watched) || !m_window->isEnabled()) return false;
    // A modal window over this one (a message box, the About box) takes the input.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window) return false;
    if (event->type() == QEvent::KeyPress) return onKey(watched, static_cast<QKeyEvent&>(*event));
    if (event->type() == QEvent::ContextMenu) return onContextMenu(watched, static_cast<QContextMenuEvent&>(*event));
    return false;
}

bool SystemMenu::onKey(QObject* watched, const QKeyEvent& key) {
    if (m_popup || QApplication::activePopupWidget()) return false;
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key.key() == Qt::Key_Space && mods == Qt::AltModifier) {
        open(m_window->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    const bool menuKey = (key.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                         (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (!menuKey) return false;
    if (QLineEdit* field = textField(watched)) {
        // The field's own menu, at its caret, as the menu keys open it everywhere else.
        const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at), key.modifiers());
        QApplication::sendEvent(field, &request);
    } else {
        open(m_window->mapToGlobal(QPoint(0, 0)));
    }
    return true;
}

bool SystemMenu::onContextMenu(QObject* watched, const QContextMenuEvent& request) {
    // One menu at a time: the window system may follow a menu key with a request of its own.
    if (m_popup || QApplication::activePopupWidget()) return true;
    if (textField(watched)) return false;  // the field opens its own menu
    if (request.reason() != QContextMenuEvent::Mouse) {
        open(m_window->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    // The background: the window itself and the statics that take no input.
    if (watched == m_window || qobject_cast<QLabel*>(watched) || qobject_cast<QGroupBox*>(watched)) {
        open(request.globalPos());
        return true;
    }
    return false;
}
