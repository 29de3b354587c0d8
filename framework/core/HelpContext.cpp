// SPDX-License-Identifier: MIT
#include "core/HelpContext.h"

namespace {
ProcessValue<std::uint32_t> g_helpPromptContext;
ProcessValue<int> g_frontDialog;
}  // namespace

std::uint32_t AfxGetHelpPromptContext() { return g_helpPromptContext.get(); }
void AfxSetHelpPromptContext(std::uint32_t context) { g_helpPromptContext.set(context); }

ScopedHelpPromptContext::ScopedHelpPromptContext(std::uint32_t context) : Scoped(g_helpPromptContext, context) {}

int AfxGetFrontDialogId() { return g_frontDialog.get(); }

ScopedFrontDialog::ScopedFrontDialog(int templateId) : Scoped(g_frontDialog, templateId) {}
