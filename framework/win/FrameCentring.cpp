// SPDX-License-Identifier: MIT
#include "win/FrameCentring.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "win/DialogPlacement.h"

namespace {
constexpr int kSettleMilliseconds = 2000;
constexpr int kLookEveryMilliseconds = 50;
constexpr int kMaxCorrections = 4;
constexpr int kUnframedLooks = 6;

// Where the window's client area really is on an X11 screen; nothing elsewhere. Qt keeps the
// position it asked for, so the server is asked.
std::optional<QPoint> x11ClientPosition(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window.windowHandle()) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr),
        &std::free);
    if (!reply) return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

// Watches a new window on X11 while the window manager frames it. Window managers differ in
// how they read a position asked for (the frame's corner or the client area's), so the frame
// is looked at where it really is and a placement is corrected by what it missed. The first
// key or click meant for the window ends the watch: from then on the user places it.
class FrameCentring : public QObject {
public:
    FrameCentring(QWidget& window, const QRect& over, const QRect& workArea, const QPoint& asked)
        : QObject(&window), m_window(window), m_over(over), m_workArea(workArea), m_asked(asked) {
        qApp->installEventFilter(this);
        auto* look = new QTimer(this);
        connect(look, &QTimer::timeout, this, &FrameCentring::look);
        look->start(kLookEveryMilliseconds);
        QTimer::singleShot(kSettleMilliseconds, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &m_window) return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Hide: deleteLater(); break;
        default: break;
        }
        return false;
    }

private:
    void look() {
        const std::optional<QPoint> client = x11ClientPosition(m_window);
        QWindow* handle = m_window.windowHandle();
        if (!client || !handle || !handle->isExposed() || m_corrections >= kMaxCorrections) return;
        const QMargins margins = frameMargins(m_window);
        // The frame may be reported a little after the window shows: wait for it a while.
        if (margins.isNull() && ++m_unframedLooks < kUnframedLooks) return;
        const QPoint wanted = centredPosition(m_over, m_workArea, m_window.size().grownBy(margins));
        const QPoint actual = *client - QPoint(margins.left(), margins.top());
        if (actual == wanted) {
            m_corrections = kMaxCorrections;  // placed
            return;
        }
        ++m_corrections;
        ask(m_asked + (wanted - actual));
    }

    void ask(const QPoint& position) {
        m_asked = position;
        m_window.windowHandle()->setFramePosition(position);
    }

    QWidget& m_window;
    QRect m_over;
    QRect m_workArea;
    QPoint m_asked;
    int m_corrections = 0;
    int m_unframedLooks = 0;
};
}  // namespace

QMargins frameMargins(const QWidget& window) {
    // Asked of the window system: QWidget::frameGeometry() learns of a frame only with a move.
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect frameGeometryOf(const QWidget& window) {
    const std::optional<QPoint> client = x11ClientPosition(window);
    if (!client) return window.frameGeometry();
    const QMargins margins = frameMargins(window);
    return QRect(*client - QPoint(margins.left(), margins.top()), window.size().grownBy(margins));
}

void centreWithFrame(QWidget& window, const QRect& over, const QRect& workArea, const QMargins& expectedFrame) {
    if (!x11ClientPosition(window)) {
        // Elsewhere Qt knows the frame it places (none before the window is shown).
        window.move(centredPosition(over, workArea, window.frameGeometry().size()));
        return;
    }
    const QSize expected = window.size().grownBy(expectedFrame);
    // A window's position is its frame's (north-west gravity).
    const QPoint position = centredPosition(over, workArea, expected);
    window.move(position);
    new FrameCentring(window, over, workArea, position);
}
