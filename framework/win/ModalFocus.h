// SPDX-License-Identifier: MIT
// A window blocked by a modal one (the editor under the About box or a message box) that the
// user clicks, and so activates, hands the activation on to the modal window: it comes
// forward with the keyboard focus, so Escape and Enter reach it at once.
#pragma once

// Watches activation for the whole application; once per application.
void installModalFocusKeeper();
