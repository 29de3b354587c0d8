// SPDX-License-Identifier: MIT
// Dialog templates as data: the window and its controls in dialog units, as a
// resource script would describe them. The window layer builds dialogs from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The window and control styles the window layer reads (with the values of the Windows
// headers). Every dialog is a captioned pop-up with a modal frame that shows itself once
// made; every edit field scrolls its text sideways.
enum : std::uint32_t {
    WS_CAPTION = 0x00C00000u,
    WS_BORDER = 0x00800000u,
    WS_SYSMENU = 0x00080000u,
    WS_TABSTOP = 0x00010000u,
    WS_EX_APPWINDOW = 0x00040000u,

    BS_PUSHBUTTON = 0x0u,
    BS_DEFPUSHBUTTON = 0x1u,
    BS_GROUPBOX = 0x7u,
    BS_TYPEMASK = 0xFu,

    SS_ICON = 0x3u,
    SS_TYPEMASK = 0x1Fu,
    SS_NOPREFIX = 0x80u,
};

// The predefined control classes a template may name.
enum class ControlClass { Button, Edit, Static };

struct DialogItem {
    ControlClass controlClass;
    int id;               // -1 for controls the program never addresses
    std::string text;     // "&" marks the access key; empty for an icon
    int x, y, cx, cy;     // dialog units
    std::uint32_t style;  // every control is a visible child of its dialog
    int imageId = 0;      // icon resource of an SS_ICON static
    int labelFor = 0;     // a static text that labels the control with this id
};

// A dialog is centred when it starts, so a template gives its size and no position.
struct DialogTemplate {
    int id;
    int cx, cy;  // dialog units
    std::uint32_t style;
    std::uint32_t exStyle;
    std::string caption;
    std::string fontName;
    int pointSize;
    std::vector<DialogItem> items;  // template order: z order and tab order
};

// The template with this resource id, or nullptr when the program has none.
const DialogTemplate* findDialogTemplate(int id);
