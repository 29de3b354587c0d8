// SPDX-License-Identifier: MIT
// Where the help key finds the manual: share/brevant/manual beside the program's folder.
#include "core/ManualPath.h"

#include <gtest/gtest.h>

namespace {

// The label names each test instance. The executable path goes in, and the manual path is expected
// out.
struct Case {
    const char* label;
    const char* executable;
    const char* manual;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }
};

// The program name and its folder are dropped, and share/brevant/manual/index.html is appended.
// For example, /tmp/build/app/Brevant becomes /tmp/build/share/... even though that folder is not
// called bin. Dots, spaces and UTF-8 bytes pass through unchanged.
const Case kCases[] = {
    {"Installed", "/usr/bin/Brevant", "/usr/share/brevant/manual/index.html"},
    {"LocalPrefix", "/usr/local/bin/Brevant", "/usr/local/share/brevant/manual/index.html"},
    {"BuildTree", "/tmp/build/app/Brevant", "/tmp/build/share/brevant/manual/index.html"},
    {"DotsSpacesAndUtf8", "/home/j\xC3\xBCrgen/my apps.d/bin/Brevant",
     "/home/j\xC3\xBCrgen/my apps.d/share/brevant/manual/index.html"},
};

class ManualPathTest : public testing::TestWithParam<Case> {};

TEST_P(ManualPathTest, IsBesideTheProgramsFolder) {
    EXPECT_EQ(manualPathFor(GetParam().executable), GetParam().manual);
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualPathTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.label; });

// The stored path is what AfxGetManualPath later hands back.
TEST(ManualPath, SetOnceReadByTheHelpKey) {
    AfxSetManualPath(manualPathFor("/usr/bin/Brevant"));
    EXPECT_EQ(AfxGetManualPath(), "/usr/share/brevant/manual/index.html");
}

}  // namespace
