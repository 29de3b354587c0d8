// SPDX-License-Identifier: MIT
// The process-wide help-prompt context and its scoped setter.
#include "core/HelpContext.h"
#include "core/HelpTopic.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The context is 0 before any setter runs. RestoredWhenTheScopeThrows sets it back to 0 so this
// holds for later tests too.
TEST(HelpContext, NoneAtStart) { EXPECT_EQ(AfxGetHelpPromptContext(), 0u); }

// helpPromptContextFor adds 0x30000 to the id, as 0xF116 gives 0x3F116 and 0xF110 gives 0x3F110.
// Each scope restores the value that was current when it began, so leaving the inner scope and
// then the outer one returns to 0x20066 and then 0.
TEST(HelpContext, ScopesNestAndRestore) {
    EXPECT_EQ(helpPromptContextFor(0xF116), 0x3F116u);
    {
        ScopedHelpPromptContext outer(0x20066);
        EXPECT_EQ(AfxGetHelpPromptContext(), 0x20066u);
        {
            ScopedHelpPromptContext inner(helpPromptContextFor(0xF110));
            EXPECT_EQ(AfxGetHelpPromptContext(), 0x3F110u);
        }
        EXPECT_EQ(AfxGetHelpPromptContext(), 0x20066u);
    }
    EXPECT_EQ(AfxGetHelpPromptContext(), 0u);
}

// The scope's destructor restores 7 while the exception unwinds.
TEST(HelpContext, RestoredWhenTheScopeThrows) {
    AfxSetHelpPromptContext(7);
    EXPECT_THROW(
        {
            ScopedHelpPromptContext during(0x3F114);
            throw std::runtime_error("box failed");
        },
        std::runtime_error);
    EXPECT_EQ(AfxGetHelpPromptContext(), 7u);
    AfxSetHelpPromptContext(0);
}

}  // namespace

// The anchor uses lower-case hex without padding: HID_BASE_PROMPT + AFX_IDP_PARSE_INT gives
// "topic-3f110", and 0 gives "topic-0".
TEST(HelpTopicAnchor, LowerCaseHexOfTheTopic) {
    EXPECT_EQ(helpTopicAnchor(0x20066), "topic-20066");
    EXPECT_EQ(helpTopicAnchor(0x20064), "topic-20064");
    EXPECT_EQ(helpTopicAnchor(HID_BASE_PROMPT + AFX_IDP_PARSE_INT), "topic-3f110");
    EXPECT_EQ(helpTopicAnchor(0), "topic-0");
}
