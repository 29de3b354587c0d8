// SPDX-License-Identifier: MIT
// What assistive technology learns about the framework's dialogs: a dialog window has the
// dialog role (a plain top-level widget would be a mere client area) and its caption as name.
#pragma once

class QWidget;

// Presents `window` to assistive technology as a dialog. Call before the window is shown.
void presentAsDialog(QWidget& window);
