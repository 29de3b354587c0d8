// SPDX-License-Identifier: MIT
#include "core/HelpContext.h"

namespace {
ProcessValue<std::uint32_t> g_helpPromptContext;
}  // namespace

std::uint32_t AfxGetHelpPromptContext() { return g_helpPromptContext.get(); }
void AfxSetHelpPromptContext(std::uint32_t context) { g_helpPromptContext.set(context); }

ScopedHelpPromptContext::ScopedHelpPromptContext(std::uint32_t context) : Scoped(g_helpPromptContext, context) {}
