// SPDX-License-Identifier: MIT
// A save reaches the disk whole: the new file is synced before it takes the name, and the
// folder after, on every way a file takes its name; or the folder's sync is left to the
// caller, who makes it once for many files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/File.h"
#include "core/FolderSyncs.h"
#include "support/FaultySystemCalls.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;
constexpr unsigned kCreateNew = kWrite | CFile::modeCreateNew;

struct SyncCase {
    const char* name;
    bool existing;
    unsigned flags;
    std::function<void(ConditionedSystemCalls&)> answers;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

const SyncCase kSyncCases[] = {
    {"ReplacedThroughAnUnnamedFile", true, kWrite, [](ConditionedSystemCalls&) {}},
    {"ReplacedThroughANamedFile", true, kWrite, [](ConditionedSystemCalls& c) { c.withoutUnnamedFiles(); }},
    {"CreatedThroughAnUnnamedFile", false, kCreateNew, [](ConditionedSystemCalls&) {}},
    {"CreatedByARenameThatNeverReplaces", false, kCreateNew,
     [](ConditionedSystemCalls& c) {
         c.withoutUnnamedFiles();
         c.withoutHardLinks();
     }},
    {"CreatedByACheckedRename", false, kCreateNew,
     [](ConditionedSystemCalls& c) {
         c.withoutUnnamedFiles();
         c.withoutHardLinks();
         c.withoutRenameNoReplace();
     }},
};

class FileSync : public ::testing::TestWithParam<SyncCase> {
protected:
    TempFolder folder;
};

TEST_P(FileSync, TheFileIsSyncedBeforeItTakesTheNameAndTheFolderAfter) {
    const SyncCase& c = GetParam();
    const std::string path = folder.path("a.cfg");
    if (c.existing) writeBytes(path, Bytes(52, 0x11));
    FaultySystemCalls calls;
    c.answers(calls);
    {
        ScopedSystemCalls scoped(calls);
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), c.flags));
        file.Write("new", 3);
        file.Close();
    }
    EXPECT_EQ(readBytes(path), (Bytes{'n', 'e', 'w'}));
    // What a sync synced is named as /proc names it: the folder by its path, the file by
    // its temporary name (or "/#inode (deleted)" while it has none).
    const std::vector<std::string>& synced = calls.synced();
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_TRUE(isTemporary(synced[0])) << synced[0];
    EXPECT_EQ(synced[1], folder.path()) << "the folder that holds the new name was not synced last";
}

INSTANTIATE_TEST_SUITE_P(CFile, FileSync, ::testing::ValuesIn(kSyncCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileFolderSyncs, TheCallerSyncsEachFolderOnceForManyFiles) {
    TempFolder first, second;
    FaultySystemCalls calls;
    ScopedSystemCalls scoped(calls);
    FolderSyncs syncs;
    for (const std::string& path : {first.path("a.cfg"), first.path("b.cfg"), second.path("c.cfg")}) {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), kWrite));
        file.LeaveFolderSyncTo(syncs);
        file.Write("new", 3);
        file.Close();
    }
    EXPECT_EQ(std::count(calls.synced().begin(), calls.synced().end(), first.path()), 0) << "synced by the save";
    EXPECT_EQ(syncs.size(), 2u);

    EXPECT_EQ(syncs.syncAll(), 0);
    EXPECT_EQ(std::count(calls.synced().begin(), calls.synced().end(), first.path()), 1);
    EXPECT_EQ(std::count(calls.synced().begin(), calls.synced().end(), second.path()), 1);
    EXPECT_EQ(syncs.size(), 0u);
    EXPECT_EQ(readBytes(first.path("b.cfg")), (Bytes{'n', 'e', 'w'}));

    // A folder sync that fails is the caller's to report.
    CFile file;
    ASSERT_TRUE(file.Open(first.path("a.cfg").c_str(), kWrite));
    file.LeaveFolderSyncTo(syncs);
    file.Close();
    calls.failOn(Call::fsync, EIO);
    EXPECT_EQ(syncs.syncAll(), EIO);
}

}  // namespace
