// SPDX-License-Identifier: MIT
#include "win/MessageBoxes.h"

#include "core/HelpContext.h"
#include "core/ModuleNames.h"
#include "core/StringTable.h"
#include "win/MessageBoxPresenter.h"
#include "win/ModalOwner.h"
#include "win/WinDefs.h"

int AfxMessageBox(const std::string& text, unsigned type, unsigned helpId) {
    // Icon bits already given are kept; only a type with none gains the exclamation.
    if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
    if (helpId == 0) return showMessageBox({AfxModalOwner(), text, AfxGetAppName(), type});
    // The scoped context stays in force for the whole modal show, ending with this function.
    ScopedHelpPromptContext context(helpPromptContextFor(helpId));
    return showMessageBox({AfxModalOwner(), text, AfxGetAppName(), type});
}

int AfxMessageBox(unsigned stringId, unsigned type) { return AfxMessageBox(AfxLoadString(stringId), type, stringId); }
