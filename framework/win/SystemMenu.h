// SPDX-License-Identifier: MIT
// A window's own system menu. Linux window managers keep their window menu to themselves,
// so a framework window with a system menu gets one of its own: Move (where the platform can
// move the window, WindowMove.h) and Close, then what the program appends. It opens from Alt+Space (where the desktop leaves that key to the
// program), a right click on the window's background, and the Menu key or Shift+F10 outside
// a text field. In a text field those keys and a right click open the field's own edit menu,
// which ends with what the program appended here (FieldEdit.h). A chosen item reaches the
// window as the system command with the item's number.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

#include "win/Menu.h"
#include "win/WinDefs.h"
#include "win/WindowMove.h"

class QContextMenuEvent;
class QKeyEvent;
class QWidget;

class SystemMenu : public QObject {
public:
    // `window` is the top-level widget; `sendSysCommand` delivers a chosen item's number;
    // `move` is how the platform moves windows.
    SystemMenu(QWidget* window, std::function<void(unsigned)> sendSysCommand, WindowMoveKind move = windowMoveKind());

    CMenu& menu() { return m_menu; }
    // The system menu of `window`, or nullptr when it has none.
    static SystemMenu* of(const QWidget* window);

    // Opens the menu at `globalPos`; returns the open popup.
    QMenu* open(const QPoint& globalPos);
    // Appends the items the program added after the menu's own (Move and Close) to `menu`.
    void appendProgramItems(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* object) const;
    void addItem(QMenu& menu, const CMenu::Item& item);
    bool onKey(QObject* watched, const QKeyEvent& key);
    bool onContextMenu(QObject* watched, const QContextMenuEvent& request);

    QWidget* m_window;
    std::function<void(unsigned)> m_sendSysCommand;
    CMenu m_menu;
    int m_ownItems = 0;  // Move and Close, or Close alone
    QPointer<QMenu> m_popup;
};
