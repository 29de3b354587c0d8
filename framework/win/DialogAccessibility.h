// SPDX-License-Identifier: MIT
// What assistive technology learns about the framework's dialogs: a dialog window has the
// dialog role (a plain top-level widget would be a mere client area) and its caption as name.
#pragma once

// Installs the accessibility factory for dialog windows once per process.
void installDialogAccessibility();
