// SPDX-License-Identifier: MIT
#include "win/KeyboardMove.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPoint>
#include <QWidget>

namespace {
// Watches every key and click meant for the window while it lives; the arrow keys move
// the window by eight pixels.
class KeyboardMove : public QObject {
public:
    // m_start keeps the place before the move for Escape; filtering the whole application sees
    // keys before the focused control does.
    explicit KeyboardMove(QWidget* window) : QObject(window), m_window(window), m_start(window->pos()) {
        // startKeyboardMove looks among the window's direct children for this name to refuse a
        // second move.
        setObjectName(QStringLiteral("brevantKeyboardMove"));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_window) return false;
        // A click ends the move but still reaches its target, as false passes it on.
        if (event->type() == QEvent::MouseButtonPress) {
            finish();
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const int step = 8;
        // Each arrow press moves step pixels from the current place: three Left presses from x 100
        // give x 76.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left: m_window->move(m_window->pos() + QPoint(-step, 0)); break;
        case Qt::Key_Right: m_window->move(m_window->pos() + QPoint(step, 0)); break;
        case Qt::Key_Up: m_window->move(m_window->pos() + QPoint(0, -step)); break;
        case Qt::Key_Down: m_window->move(m_window->pos() + QPoint(0, step)); break;
        case Qt::Key_Escape:
            m_window->move(m_start);
            finish();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: finish(); break;
        default: break;
        }
        return true;  // the controls take no keys while the window moves
    }

private:
    void finish() {
        qApp->removeEventFilter(this);
        // Leaving the window's children at once lets a new move start before the deferred delete
        // runs.
        setParent(nullptr);
        deleteLater();
    }

    QWidget* m_window;
    QPoint m_start;
};
}  // namespace

void startKeyboardMove(QWidget* window) {
    if (window && !window->findChild<QObject*>(QStringLiteral("brevantKeyboardMove"), Qt::FindDirectChildrenOnly))
        new KeyboardMove(window);
}
