// SPDX-License-Identifier: MIT
// Template IDD_CONFIG_EDITOR: the editor dialog.
#include "res/DialogTemplate.h"
#include "res/DialogTemplates.h"
#include "res/FieldLabels.h"
#include "res/resource.h"

namespace {

// BS_PUSHBUTTON is 0, so kButton adds only the tab stop; no control in this template is a default
// push button, unlike the About box's OK.
constexpr std::uint32_t kEdit = WS_BORDER | WS_TABSTOP;
constexpr std::uint32_t kButton = BS_PUSHBUTTON | WS_TABSTOP;
// The static text beside a field, with the field's label (FieldLabels.h).
DialogItem label(int fieldId, int x, int y, int cx, int cy) {
    // imageId stays 0 and labelFor carries fieldId, tying the static to its field; an id outside
    // the editor's fields would give the label an empty text.
    return {ControlClass::Static, IDC_STATIC, std::string(fieldLabel(fieldId)), x, y, cx, cy, 0, 0, fieldId};
}

}  // namespace

// Built once, on the first call, as a function-local static. Item order is tab and z order: the
// two path fields and their buttons first, then Exit, then inside the group box each value's label
// just before its field.
const DialogTemplate& editorDialogTemplate() {
    // WS_EX_APPWINDOW is the one extended style set here; the About template passes 0.
    static const DialogTemplate t{
        IDD_CONFIG_EDITOR,
        320,
        212,
        WS_CAPTION | WS_SYSMENU,
        WS_EX_APPWINDOW,
        "Orvo Config",
        "MS Sans Serif",
        8,
        {
            {ControlClass::Edit, IDC_INPUT_FILE, "", 64, 20, 176, 14, kEdit},
            {ControlClass::Edit, IDC_OUTPUT_FILE, "", 64, 46, 176, 14, kEdit},
            {ControlClass::Button, IDC_OPEN, "&Open", 243, 20, 34, 14, kButton},
            {ControlClass::Button, IDC_SAVE_AS, "Save as...", 244, 46, 50, 14, kButton},
            {ControlClass::Button, IDCANCEL, "Exit", 132, 186, 50, 14, kButton},
            label(IDC_INPUT_FILE, 15, 23, 41, 8),
            label(IDC_OUTPUT_FILE, 16, 48, 45, 8),
            {ControlClass::Button, IDC_STATIC, "Orvo-Condig", 22, 79, 274, 102, BS_GROUPBOX},
            label(IDC_TITLE_NAME, 33, 94, 41, 8),
            {ControlClass::Edit, IDC_TITLE_NAME, "", 94, 89, 100, 19, kEdit},
            label(IDC_CUSTOMER_ID, 36, 116, 45, 8),
            {ControlClass::Edit, IDC_CUSTOMER_ID, "", 94, 114, 61, 14, kEdit},
            label(IDC_KEY_ADDR, 37, 140, 33, 8),
            {ControlClass::Edit, IDC_KEY_ADDR, "", 92, 135, 64, 14, kEdit},
            label(IDC_HW_TYPE, 169, 115, 29, 8),
            {ControlClass::Edit, IDC_HW_TYPE, "", 209, 111, 65, 14, kEdit},
            label(IDC_STYLE, 170, 136, 21, 8),
            {ControlClass::Edit, IDC_STYLE, "", 209, 133, 65, 14, kEdit},
            label(IDC_JPEG_ADDR, 38, 162, 37, 8),
            {ControlClass::Edit, IDC_JPEG_ADDR, "", 93, 156, 65, 17, kEdit},
        },
    };
    return t;
}
