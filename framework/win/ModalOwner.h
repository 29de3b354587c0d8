// SPDX-License-Identifier: MIT
// The window that a modal dialog, message box or file dialog belongs to: the one it is
// modal over, which takes no input while it runs.
#pragma once

class CWnd;
class QWidget;

// `parent`'s window when a parent is given. Otherwise the main window's last active popup:
// the modal window in front, else the main window itself, unless the main window is `self`
// (a window does not own itself). nullptr when there is none.
QWidget* AfxModalOwner(const CWnd* parent = nullptr, const CWnd* self = nullptr);
