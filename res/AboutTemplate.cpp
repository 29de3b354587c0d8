// SPDX-License-Identifier: MIT
// Template IDD_ABOUT: the About box.
#include "res/BrevantVersion.h"
#include "res/DialogTemplate.h"
#include "res/DialogTemplates.h"
#include "res/resource.h"

// A function-local static, built on the first call; every later call returns the same object, so
// findDialogTemplate can hand out its address.
const DialogTemplate& aboutBoxTemplate() {
    // Sizes are dialog units with no position, since dialogs are centred; OK is the one default
    // push button, and Enter ends the box with IDOK just as OK does.
    static const DialogTemplate t{
        IDD_ABOUT,
        235,
        55,
        WS_CAPTION | WS_SYSMENU,
        0,
        "About Brevant",
        "MS Sans Serif",
        8,
        {
            {ControlClass::Static, IDC_STATIC, "", 11, 17, 20, 20, SS_ICON, IDI_PROGRAM},
            {ControlClass::Static, IDC_STATIC, "OrvoConfig Version 1.2", 40, 10, 119, 8, SS_NOPREFIX},
            {ControlClass::Static, IDC_STATIC, brevant_version::kCopyright, 40, 25, 119, 8, 0},
            {ControlClass::Button, IDOK, "OK", 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        },
    };
    return t;
}
