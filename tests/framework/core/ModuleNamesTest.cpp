// SPDX-License-Identifier: MIT
// The program name derived from the executable's path.
#include "core/ModuleNames.h"

#include <gtest/gtest.h>

namespace {

// The label names each test instance. The path goes in, and programName is the name expected from
// it.
struct Case {
    const char* label;
    const char* path;
    const char* programName;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

// The name is the last component after "/", "\" or a drive colon, with only its final dot and what
// follows removed. So my.tool.exe gives my.tool, my.tool gives my, and Brevant. gives Brevant.
// Dots in folder names play no part.
const Case kCases[] = {
    {"WindowsPath", R"(C:\Tools\Brevant.EXE)", "Brevant"},
    {"ShortName", R"(C:\Tools\Tool.exe)", "Tool"},
    {"TwoDotsInName", R"(C:\Tools\my.tool.exe)", "my.tool"},
    {"NoDotAtAll", "/usr/bin/Brevant", "Brevant"},
    {"DotInFolderOnly", "/home/u/.local/bin/Brevant", "Brevant"},
    {"DotsInFolderAndName", "/opt/brevant-1.0/bin/my.tool", "my"},
    {"DriveOnly", "C:Brevant.exe", "Brevant"},
    {"BareName", "Brevant", "Brevant"},
    {"TrailingDot", "/usr/bin/Brevant.", "Brevant"},
    {"Utf8Folder", "/home/j\xC3\xBCrgen.k/bin/Brevant", "Brevant"},
};

class ModuleNamesTest : public testing::TestWithParam<Case> {};

TEST_P(ModuleNamesTest, DerivesTheName) {
    const Case& c = GetParam();
    EXPECT_EQ(programNameFor(c.path), c.programName);
}

INSTANTIATE_TEST_SUITE_P(Paths, ModuleNamesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.label; });

// A later AfxSetAppName replaces the earlier name.
TEST(AppName, SetOnceReadEverywhere) {
    AfxSetAppName("Tool");
    EXPECT_EQ(AfxGetAppName(), "Tool");
    AfxSetAppName(programNameFor("/home/u/.local/bin/Brevant"));
    EXPECT_EQ(AfxGetAppName(), "Brevant");
}

}  // namespace
