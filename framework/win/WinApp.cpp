// SPDX-License-Identifier: MIT
#include "win/WinApp.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    // Only the object that is registered clears the pointer: the constructor makes the newest
    // application current, so destroying an older one leaves it in place.
    if (g_app == this) g_app = nullptr;
}

const MessageMap& CWinApp::messageMap() {
    static const MessageMap map{&CCmdTarget::messageMap(), {}};
    return map;
}

CWinApp* AfxGetApp() { return g_app; }
