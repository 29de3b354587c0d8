// A window's own system menu. Linux window managers keep their window menu to themselves,
// so a framework window with a system menu gets one of its own: Move and Close, then what
// the program appends. It opens from Alt+Space, the Menu key, Shift+F10 and a right click on
// the window's background. A chosen item reaches the window as the system command with
// the item's number.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

#include "Menu.h"
#include "WinDefs.h"

class QWidget;

class SystemMenu : public QObject {
public:
    // `window` is the top-level widget; `sendSysCommand` delivers a chosen item's number.
    SystemMenu(QWidget* window, std::function<void(unsigned)> sendSysCommand);

    CMenu& menu() { return m_menu; }
    // The system menu of `window`, or nullptr when it has none.
    static SystemMenu* of(const QWidget* window);

    // Opens the menu at `globalPos`; returns the open popup.
    QMenu* open(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* object) const;

    QWidget* m_window;
    std::function<void(unsigned)> m_sendSysCommand;
    CMenu m_menu;
    QPointer<QMenu> m_popup;
};
