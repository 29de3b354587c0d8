// SPDX-License-Identifier: MIT
#include "core/HelpContext.h"

namespace {
// The thread's own: it is set while a message is shown, and brevant-cfg apply takes values
// through the exchange (whose refusals set it) on several threads at once.
thread_local ProcessValue<std::uint32_t> g_helpPromptContext;
ProcessValue<int> g_frontDialog;
}  // namespace

std::uint32_t AfxGetHelpPromptContext() { return g_helpPromptContext.get(); }
void AfxSetHelpPromptContext(std::uint32_t context) { g_helpPromptContext.set(context); }

ScopedHelpPromptContext::ScopedHelpPromptContext(std::uint32_t context) : Scoped(g_helpPromptContext, context) {}

int AfxGetFrontDialogId() { return g_frontDialog.get(); }

ScopedFrontDialog::ScopedFrontDialog(int templateId) : Scoped(g_frontDialog, templateId) {}
