// SPDX-License-Identifier: MIT
// Every message box goes through one presenter, so tests can answer and record boxes; the
// production presenter runs a modal QMessageBox over the owner.
#pragma once

#include <string>

#include "core/Seam.h"

class QWidget;

struct MessageBoxRequest {
    QWidget* owner;       // the window the box is modal over; may be null
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    unsigned type;        // MB_ buttons | MB_ icon
};

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    // Shows the box until the user closes it; returns the button pressed (IDOK, ...).
    virtual int show(const MessageBoxRequest& request) = 0;
};

// The presenter in force: the Qt one unless a test holds an override.
Seam<MessageBoxPresenter>& messageBoxPresenterSeam();

// Shows a box through the presenter in force.
int showMessageBox(const MessageBoxRequest& request);
