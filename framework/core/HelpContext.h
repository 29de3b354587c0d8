// SPDX-License-Identifier: MIT
// What the help key asks about: the help-prompt context while a framework message box is
// open (0x30000 + its string id; 0 when there is none), and the dialog in front.
#pragma once

#include <cstdint>

#include "core/ProcessValue.h"
#include "res/resource.h"

std::uint32_t AfxGetHelpPromptContext();
void AfxSetHelpPromptContext(std::uint32_t context);

// Sets the context while it lives and puts the earlier value back afterwards,
// also when the scope is left by an exception.
class ScopedHelpPromptContext : public ProcessValue<std::uint32_t>::Scoped {
public:
    explicit ScopedHelpPromptContext(std::uint32_t context);
};

// The prompt context of a framework message with this string id.
constexpr std::uint32_t helpPromptContextFor(unsigned stringId) { return HID_BASE_PROMPT + stringId; }

// The template number of the dialog in front: the innermost framework dialog that runs
// modally; 0 when none runs.
int AfxGetFrontDialogId();

// Makes the dialog with template `templateId` the one in front while it lives (a modal run
// holds one) and puts the earlier one back afterwards.
class ScopedFrontDialog : public ProcessValue<int>::Scoped {
public:
    explicit ScopedFrontDialog(int templateId);
};
