// SPDX-License-Identifier: MIT
// The application: runs the editor dialog as its only window; the process ends with it.
#pragma once

#include <optional>
#include <string>

#include "win/WinApp.h"

class CConfigEditorApp : public CWinApp {
public:
    CConfigEditorApp();
    ~CConfigEditorApp() override;

    const MessageMap* GetMessageMap() const override { return &messageMap(); }
    static const MessageMap& messageMap();

    // Runs the editor modally and returns false, so that no message loop follows.
    bool InitInstance() override;

    // The FILE of the command line: the editor opens it once it is shown.
    void SetStartFile(std::optional<std::string> path) { m_startFile = std::move(path); }

private:
    // F1 and the help command: the framework's help (AppHelp.h).
    void OnHelp();

    std::optional<std::string> m_startFile;
};
