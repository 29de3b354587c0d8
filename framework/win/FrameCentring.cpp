#include "FrameCentring.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "DialogPlacement.h"

namespace {
constexpr int kSettleMilliseconds = 2000;

class FrameCentring : public QObject {
public:
    FrameCentring(QWidget& window, const QRect& over, const QRect& workArea, const QSize& placedWith)
        : QObject(&window), m_window(window), m_over(over), m_workArea(workArea), m_placedWith(placedWith) {
        window.installEventFilter(this);
        QTimer::singleShot(kSettleMilliseconds, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show: placeForRealFrame(); break;
        case QEvent::Hide: deleteLater(); break;
        default: break;
        }
        return false;
    }

private:
    void placeForRealFrame() {
        const QSize frame = m_window.frameGeometry().size();
        if (frame == m_placedWith) return;
        m_placedWith = frame;
        m_window.move(centredPosition(m_over, m_workArea, frame));
    }

    QWidget& m_window;
    QRect m_over;
    QRect m_workArea;
    QSize m_placedWith;
};
}  // namespace

QMargins frameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void centreWithFrame(QWidget& window, const QRect& over, const QRect& workArea, const QMargins& expectedFrame) {
    const QSize expected = window.size().grownBy(expectedFrame);
    window.move(centredPosition(over, workArea, expected));
    new FrameCentring(window, over, workArea, expected);
}
