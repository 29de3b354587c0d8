// SPDX-License-Identifier: MIT
// Window messages, system commands and message-box types of the framework, with the
// values the Windows headers give them, so message maps and callers read as usual.
#pragma once

enum : unsigned {
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
};

enum : unsigned {
    SC_MOVE = 0xF010,
    SC_CLOSE = 0xF060,
};

enum : unsigned {
    MB_OK = 0x0,  // the one kind of box the program shows: a single "OK"
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONMASK = 0xF0,
};
