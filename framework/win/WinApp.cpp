// SPDX-License-Identifier: MIT
#include "win/WinApp.h"

#include "win/AppHelp.h"
#include "core/HelpContext.h"
#include "core/HelpTopic.h"
#include "win/MessageBoxes.h"
#include "res/resource.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

const MessageMap& CWinApp::messageMap() {
    static const MessageMap map{&CCmdTarget::messageMap(), {}};
    return map;
}

CWinApp* AfxGetApp() { return g_app; }

void CWinApp::OnHelp() {
    AfxRunHelp(helpTopicFor(AfxGetHelpPromptContext(), AfxFrontDialogId()),
               [] { AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP); });
}
