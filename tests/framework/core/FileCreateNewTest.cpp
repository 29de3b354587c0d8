// SPDX-License-Identifier: MIT
// CFile::modeCreateNew: a new file that never replaces anything. A name that exists in any
// form is refused before a byte is written, and a name taken while the file is written
// stays the other writer's; no empty or partial file ever stands under the name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "support/FaultySystemCalls.h"
#include "core/File.h"
#include "support/TempFolder.h"

#include "NameTakenRace.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// Create, write and create-new together; the tests expect a name that is already taken to be
// refused rather than replaced.
constexpr unsigned kCreateNew = CFile::modeCreate | CFile::modeWrite | CFile::modeCreateNew;

// With unnamed temporary files (O_TMPFILE) and without, as on a file system that lacks them.
class FileCreateNew : public ::testing::TestWithParam<bool> {
protected:
    // A false parameter makes the faked calls behave as if unnamed temporary files were
    // unavailable, so both ways of creating the file are tested.
    void SetUp() override {
        if (!GetParam()) calls.withoutUnnamedFiles();
    }
    std::vector<std::string> sortedNames() const {
        auto names = folder.names();
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declaration order matters: calls must exist before scoped installs it, and scoped is
    // destroyed first, uninstalling calls before the folder goes away.
    TempFolder folder;
    FaultySystemCalls calls;
    ScopedSystemCalls scoped{calls};
};

TEST_P(FileCreateNew, WritesANewFileUnderAFreeName) {
    const std::string path = folder.path("new.cfg");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), kCreateNew));
    file.Write("abc", 3);
    file.Close();
    EXPECT_EQ(readBytes(path), (Bytes{'a', 'b', 'c'}));
    // A listing of new.cfg alone shows that no temporary name survived the close.
    EXPECT_EQ(sortedNames(), std::vector<std::string>{"new.cfg"}) << "no temporary file stays";
}

struct TakenName {
    const char* name;
    std::function<void(const TempFolder&)> make;  // puts something under "taken.cfg"
    friend void PrintTo(const TakenName& c, std::ostream* os) { *os << c.name; }
};

// Each entry occupies the name differently; a dangling link and a folder count as taken just as a
// file does.
const TakenName kTakenNames[] = {
    {"RegularFile", [](const TempFolder& f) { writeBytes(f.path("taken.cfg"), Bytes(7, 0x11)); }},
    {"EmptyFile", [](const TempFolder& f) { writeBytes(f.path("taken.cfg"), Bytes{}); }},
    {"DanglingLink", [](const TempFolder& f) { ASSERT_EQ(::symlink("nowhere.cfg", f.path("taken.cfg").c_str()), 0); }},
    {"LinkToAFile",
     [](const TempFolder& f) {
         writeBytes(f.path("other.cfg"), Bytes(7, 0x11));
         ASSERT_EQ(::symlink("other.cfg", f.path("taken.cfg").c_str()), 0);
     }},
    {"Folder", [](const TempFolder& f) { ASSERT_EQ(::mkdir(f.path("taken.cfg").c_str(), 0755), 0); }},
};

class FileCreateNewTaken : public ::testing::TestWithParam<std::tuple<TakenName, bool>> {};

TEST_P(FileCreateNewTaken, IsRefusedBeforeAnythingIsWritten) {
    // The fixture takes a plain bool, so this test builds its own folder and faked calls in the
    // same order.
    const auto& [taken, unnamedFiles] = GetParam();
    TempFolder folder;
    FaultySystemCalls calls;
    if (!unnamedFiles) calls.withoutUnnamedFiles();
    ScopedSystemCalls scoped(calls);
    taken.make(folder);
    auto before = folder.names();
    std::sort(before.begin(), before.end());
    // Only the link case creates other.cfg; recording its bytes lets the test catch a write made
    // through the link.
    const Bytes otherBefore = readBytes(folder.path("other.cfg"));

    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(folder.path("taken.cfg").c_str(), kCreateNew, &error));
    // An existing name is reported with EEXIST, classed as accessDenied, and carries the full path
    // that was asked for.
    EXPECT_EQ(error.GetOsError(), EEXIST);
    EXPECT_EQ(error.GetCause(), CFileException::accessDenied);
    EXPECT_EQ(error.GetFileName(), folder.path("taken.cfg"));

    auto after = folder.names();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing created, nothing removed";
    EXPECT_EQ(readBytes(folder.path("other.cfg")), otherBefore);
    // The dangling link's target must not come into being as a side effect of the refusal.
    EXPECT_FALSE(::access(folder.path("nowhere.cfg").c_str(), F_OK) == 0) << "a dangling link is not followed";
}

INSTANTIATE_TEST_SUITE_P(CFile, FileCreateNewTaken,
                         ::testing::Combine(::testing::ValuesIn(kTakenNames), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Unnamed" : "_Named");
                         });

TEST_P(FileCreateNew, NameTakenWhileWritingStaysTheOtherWritersFile) {
    // The race check is shared through NameTakenRace.h and runs here in both modes.
    expectANameTakenWhileWritingStaysTheOtherWriters(folder);
}

TEST_P(FileCreateNew, AbortedFileLeavesNoName) {
    const std::string path = folder.path("new.cfg");
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), kCreateNew));
        file.Write("abc", 3);
    }  // destroyed while open, as when an exception leaves a command
    // Destroying the file while it is still open must leave an empty folder: neither new.cfg nor
    // any temporary name.
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(CFile, FileCreateNew, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

}  // namespace
