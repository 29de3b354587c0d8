// SPDX-License-Identifier: MIT
// The string table: the exact texts by id, the "%1" formatter, and overrides through its seam.
#include "core/StringTable.h"

#include <gtest/gtest.h>

#include <set>

#include "support/StringOverride.h"
#include "res/StringResources.h"
#include "res/resource.h"

namespace {

// Every id the resources must hold, with its exact text. A later test also requires that no other
// id is present and that none repeats.
const struct {
    unsigned id;
    const char* text;
} kStrings[] = {
    {0xF110, "Please enter an integer."},
    {0xF114, "Please enter no more than %1 characters."},
    {0xF116, "Please enter an integer between 0 and 255."},
    {0xF117, "Please enter a positive integer."},
    {0xF021, "An unsupported operation was attempted."},
    {0xF023, "Out of memory."},
    {0xF107, "Failed to launch help."},
    {0xF108, "Internal application error."},
    {101, "&About Brevant..."},
};

// Looks up each row and reports a mismatch with its id in hex. The named constants are then
// checked to be the same numbers as rows of the table.
TEST(StringTable, HoldsTheProgramAndFrameworkStrings) {
    for (const auto& row : kStrings) EXPECT_EQ(AfxLoadString(row.id), row.text) << std::hex << row.id;
    // The named ids are the same numbers.
    EXPECT_EQ(AfxLoadString(IDS_ABOUT_MENU), "&About Brevant...");
    EXPECT_EQ(AfxLoadString(AFX_IDP_PARSE_BYTE), "Please enter an integer between 0 and 255.");
}

// Multisets rather than sets, so an id held twice in the resources fails the comparison instead of
// collapsing into one entry.
TEST(StringTable, TheResourcesHoldExactlyTheseStringsEachIdOnce) {
    std::multiset<unsigned> held;
    for (const StringResource& entry : stringResources()) held.insert(entry.id);
    std::multiset<unsigned> expected;
    for (const auto& row : kStrings) expected.insert(row.id);
    EXPECT_EQ(held, expected);
}

// An id with no entry yields an empty string rather than an error, including 0, the all-ones
// 32-bit value and 0xF111, which lies between held ids.
TEST(StringTable, UnknownIdsAreEmpty) {
    // No title string: the program name must come from the executable's name.
    EXPECT_EQ(AfxLoadString(0xE000), "");  // the title string
    EXPECT_EQ(AfxLoadString(0), "");
    EXPECT_EQ(AfxLoadString(0xF111), "");
    EXPECT_EQ(AfxLoadString(0xFFFFFFFFu), "");
}

// AfxFormatString1 takes either an id or a literal format. Only the exact marker %1 is replaced,
// at every occurrence. %2 and a lone % stay as they are, and an empty argument simply removes the
// marker.
TEST(StringTable, FormatReplacesEveryPercentOne) {
    EXPECT_EQ(AfxFormatString1(AFX_IDP_PARSE_STRING_SIZE, "31"), "Please enter no more than 31 characters.");
    EXPECT_EQ(AfxFormatString1("%1 and %1", "x"), "x and x");
    EXPECT_EQ(AfxFormatString1("no marker", "x"), "no marker");
    EXPECT_EQ(AfxFormatString1("%2 %", "x"), "%2 %");
    // The argument is inserted as it is, never scanned for markers itself.
    EXPECT_EQ(AfxFormatString1("[%1]", "%1"), "[%1]");
    EXPECT_EQ(AfxFormatString1("%1", ""), "");
}

// Overrides nest, and each one restores on scope exit whatever was in force before it. nullopt
// makes the id missing, while an empty string makes it present but empty; both load as "".
TEST(StringTable, OverrideMakesAStringEmptyOrMissingThenRestores) {
    {
        ScopedStringOverride missing(IDS_ABOUT_MENU, std::nullopt);
        EXPECT_EQ(AfxLoadString(IDS_ABOUT_MENU), "");
        {
            ScopedStringOverride replaced(IDS_ABOUT_MENU, "&Info");
            EXPECT_EQ(AfxLoadString(IDS_ABOUT_MENU), "&Info");
            {
                ScopedStringOverride empty(IDS_ABOUT_MENU, "");
                EXPECT_EQ(AfxLoadString(IDS_ABOUT_MENU), "");
            }
            EXPECT_EQ(AfxLoadString(IDS_ABOUT_MENU), "&Info");
        }
        EXPECT_EQ(AfxLoadString(IDS_ABOUT_MENU), "");
        // Other strings are not affected.
        EXPECT_EQ(AfxLoadString(AFX_IDP_PARSE_INT), "Please enter an integer.");
    }
    EXPECT_EQ(AfxLoadString(IDS_ABOUT_MENU), "&About Brevant...");
}

// An override can give a text to an id the resources lack, and the formatter sees it too. After
// the scope the id is unknown again.
TEST(StringTable, OverrideCanAddAnUnknownId) {
    {
        ScopedStringOverride added(0x1234, "extra %1");
        EXPECT_EQ(AfxFormatString1(0x1234, "text"), "extra text");
    }
    EXPECT_EQ(AfxLoadString(0x1234), "");
}

}  // namespace
