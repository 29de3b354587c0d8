// SPDX-License-Identifier: MIT
#include "WinApp.h"

#include "AppHelp.h"
#include "HelpContext.h"
#include "HelpTopic.h"
#include "MessageBoxes.h"
#include "resource.h"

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
