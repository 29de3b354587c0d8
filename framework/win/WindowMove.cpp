// SPDX-License-Identifier: MIT
#include "win/WindowMove.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "win/KeyboardMove.h"

namespace {
// Readies the compositor's interactive move of a window: the next left press on it starts the
// move (the compositor takes a move only with a button held on the window).
class CompositorMove : public QObject {
public:
    explicit CompositorMove(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("brevantCompositorMove"));
        QGuiApplication::setOverrideCursor(QCursor(Qt::SizeAllCursor));
        qApp->installEventFilter(this);
    }
    ~CompositorMove() override { finish(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // The window system's window sees the press before the widget under it does: taken
            // there, no control sees it or takes the focus.
            bool onWindow = false;
            if (auto* window = qobject_cast<QWindow*>(watched))
                onWindow = window == m_window->windowHandle();
            else if (auto* widget = qobject_cast<QWidget*>(watched))
                onWindow = widget->window() == m_window;
            else
                return false;
            const bool left = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            finish();
            if (!onWindow || !left) return false;
            if (QWindow* handle = m_window->windowHandle()) handle->startSystemMove();
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::ApplicationDeactivate: finish(); return false;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            if (watched == m_window) finish();
            return false;
        default: return false;
        }
    }

private:
    // Gives the move up at once (the cursor, the filter) and goes once events are handled.
    void finish() {
        if (m_finished) return;
        m_finished = true;
        qApp->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
        setObjectName(QString());
        deleteLater();
    }

    QWidget* m_window;
    bool m_finished = false;
};
}  // namespace

WindowMoveKind windowMoveKindFor(const QString& platformName) {
    if (platformName == QStringLiteral("xcb") || platformName == QStringLiteral("offscreen"))
        return WindowMoveKind::Keyboard;
    // "wayland", "wayland-egl", "wayland-brcm": the plugin's variants.
    if (platformName.startsWith(QStringLiteral("wayland"))) return WindowMoveKind::Compositor;
    return WindowMoveKind::None;
}

WindowMoveKind windowMoveKind() { return windowMoveKindFor(QGuiApplication::platformName()); }

bool startWindowMove(QWidget* window, WindowMoveKind kind) {
    if (!window) return false;
    switch (kind) {
    case WindowMoveKind::Keyboard: startKeyboardMove(window); return true;
    case WindowMoveKind::Compositor:
        if (!window->findChild<QObject*>(QStringLiteral("brevantCompositorMove"), Qt::FindDirectChildrenOnly))
            new CompositorMove(window);
        return true;
    case WindowMoveKind::None: break;
    }
    return false;
}
