// SPDX-License-Identifier: MIT
// The application object: one per process, found through AfxGetApp(). The last
// stop of command routing for commands that no window handles; what it does with them
// (help: AppHelp.h) is bound in the program's own application class.
#pragma once

#include "win/CmdTarget.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const MessageMap* GetMessageMap() const override { return &messageMap(); }
    static const MessageMap& messageMap();

    virtual bool InitInstance() { return false; }

    CWnd* m_pMainWnd = nullptr;  // the window that runs the program, while it runs
};

// The application object, or nullptr when none exists.
CWinApp* AfxGetApp();
