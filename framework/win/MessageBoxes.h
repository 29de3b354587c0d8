// SPDX-License-Identifier: MIT
// The framework's message boxes, shown through the presenter in force (MessageBoxPresenter.h).
#pragma once

#include <string>

// The framework's message: owned by the main window's last active popup (ModalOwner.h),
// caption the program's name; a box that names no icon gets the exclamation icon.
// With `helpId` != 0 the help-prompt context is 0x30000 + helpId while the box is open.
int AfxMessageBox(const std::string& text, unsigned type = 0, unsigned helpId = 0);
// The same with string `stringId` of the string table, which is also its help id.
int AfxMessageBox(unsigned stringId, unsigned type = 0);
