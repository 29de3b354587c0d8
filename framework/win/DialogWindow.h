// SPDX-License-Identifier: MIT
// The Qt window of a dialog: its controls made from the template, and what happens in it
// (buttons, the window system's close request, painting) delivered as messages.
#pragma once

#include <QWidget>

#include <vector>

#include "res/DialogTemplate.h"

class CDialog;
class CWnd;

struct DialogControl {
    QWidget* widget;
    const DialogItem* item;

    // A tab stop that can take the focus now.
    bool isTabStop() const;
    // Gives the control the focus as the dialog keys do: an edit field's text is selected.
    void focus(Qt::FocusReason reason) const;
};

class DialogWindow : public QWidget {
public:
    // The window of `dialog`, made from `t`. Its messages go to `wnd`, which is `dialog` itself
    // seen as a window, so the window needs nothing of the dialog's own class.
    DialogWindow(CDialog& dialog, CWnd& wnd, const DialogTemplate& t, QWidget* owner);

    // In template order: the z order and the tab order.
    const std::vector<DialogControl>& controls() const { return m_controls; }
    CDialog& dialog() const { return m_dialog; }
    // Where the window's messages go.
    CWnd& wnd() const { return m_wnd; }

    // The command Enter gives outside a button: the default push button's id, else IDOK.
    int defaultCommandId() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeControl(const DialogItem& item);
    void linkLabels();

    CDialog& m_dialog;
    CWnd& m_wnd;
    std::vector<DialogControl> m_controls;
};
