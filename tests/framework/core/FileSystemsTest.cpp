// SPDX-License-Identifier: MIT
// Saves on the file systems a desktop mounts, as their drivers answer: FAT and exFAT
// through the kernel (EPERM for modes, owners and links, EOPNOTSUPP for unnamed files and
// attributes) and through FUSE (ENOSYS for modes, no rename that refuses to replace). The
// kernel here has neither FAT driver, so their answers come through the system-call seam;
// the FUSE ones are also met for real by tests/tools/cfg_on_mounts.sh.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "core/File.h"
#include "support/FaultySystemCalls.h"
#include "support/TempFolder.h"

#include "NameTakenRace.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;
constexpr unsigned kCreateNew = kWrite | CFile::modeCreateNew;

struct FileSystem {
    const char* name;
    bool keepsModes;
    std::function<void(ConditionedSystemCalls&)> answers;
};

void PrintTo(const FileSystem& c, std::ostream* os) { *os << c.name; }

const FileSystem kFileSystems[] = {
    {"KernelFat",  // vfat: a rename that refuses to replace, nothing else
     false,
     [](ConditionedSystemCalls& c) {
         c.withoutUnnamedFiles();
         c.withoutHardLinks(EPERM);
         c.withoutModes(EPERM);
         c.withoutAttributes(EOPNOTSUPP);
     }},
    {"KernelFatOnAnOldKernel",  // O_TMPFILE unknown: EISDIR
     false,
     [](ConditionedSystemCalls& c) {
         c.withoutUnnamedFiles(EISDIR);
         c.withoutHardLinks(EPERM);
         c.withoutModes(EPERM);
         c.withoutAttributes(EOPNOTSUPP);
     }},
    {"FatThroughFuse",  // fusefat: no rename flags, ENOSYS for modes
     false,
     [](ConditionedSystemCalls& c) {
         c.withoutUnnamedFiles();
         c.withoutHardLinks(EPERM);
         c.withoutRenameNoReplace();
         c.withoutModes(ENOSYS);
         c.withoutAttributes(EOPNOTSUPP);
     }},
    {"ExfatThroughFuse",  // exfat-fuse: modes taken and ignored
     true,
     [](ConditionedSystemCalls& c) {
         c.withoutUnnamedFiles();
         c.withoutHardLinks(EPERM);
         c.withoutRenameNoReplace();
         c.withoutAttributes(EOPNOTSUPP);
     }},
    {"UnnamedFilesWithoutHardLinks",  // a FUSE file system that makes O_TMPFILE files but cannot link them
     true, [](ConditionedSystemCalls& c) { c.withoutHardLinks(EOPNOTSUPP); }},
    {"HardLinksWithoutRenameFlags",  // NFS: links, but no RENAME_NOREPLACE
     true,
     [](ConditionedSystemCalls& c) {
         c.withoutUnnamedFiles();
         c.withoutRenameNoReplace();
     }},
};

class FileSystems : public ::testing::TestWithParam<FileSystem> {
protected:
    void SetUp() override { GetParam().answers(calls); }

    int save(const std::string& path, unsigned flags, const Bytes& bytes) {
        try {
            CFile file;
            CFileException error;
            if (!file.Open(path.c_str(), flags, &error)) return error.GetOsError();
            file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
            file.Close();
            return 0;
        } catch (const CFileException& e) {
            return e.GetOsError();
        }
    }
    std::vector<std::string> sortedNames() const {
        std::vector<std::string> names = folder.names();
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    FaultySystemCalls calls;
    ScopedSystemCalls scoped{calls};
};

TEST_P(FileSystems, ReplacesAndCreatesRecordsKeepingWhatTheFileSystemHolds) {
    const std::string path = folder.path("a.cfg");
    writeBytes(path, Bytes(52, 0x11));
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(save(path, kWrite, Bytes(52, 0x22)), 0);
    EXPECT_EQ(readBytes(path), Bytes(52, 0x22));
    const mode_t mode = modeOf(path) & 07777;
    EXPECT_EQ(mode & ~mode_t{0640}, 0u) << "wider than before";
    if (GetParam().keepsModes) {
        EXPECT_EQ(mode, 0640u) << "narrower where it could be kept";
    }

    ASSERT_EQ(save(folder.path("new.cfg"), kCreateNew, Bytes(52, 0x33)), 0);
    EXPECT_EQ(readBytes(folder.path("new.cfg")), Bytes(52, 0x33));
    ASSERT_EQ(save(folder.path("forced.cfg"), kWrite, Bytes(52, 0x44)), 0);
    EXPECT_EQ(readBytes(folder.path("forced.cfg")), Bytes(52, 0x44));

    EXPECT_EQ(save(path, kCreateNew, Bytes(52, 0x55)), EEXIST);
    EXPECT_EQ(readBytes(path), Bytes(52, 0x22));
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"a.cfg", "forced.cfg", "new.cfg"})) << "a temporary file stayed";
}

TEST_P(FileSystems, NewFileNeverReplacesANameTakenWhileItWasWritten) {
    expectANameTakenWhileWritingStaysTheOtherWriters(folder);
}

INSTANTIATE_TEST_SUITE_P(CFile, FileSystems, ::testing::ValuesIn(kFileSystems),
                         [](const auto& info) { return std::string(info.param.name); });

// A file system that answers O_TMPFILE with anything else fails the save: no fallback
// hides a real error.
TEST(FileSystemsUnnamedFiles, OnlyTheAnswersOfAFileSystemWithoutThemTakeANamedFile) {
    for (const int answer : {EOPNOTSUPP, EISDIR, EIO, ENOSPC}) {
        SCOPED_TRACE(answer);
        TempFolder folder;
        writeBytes(folder.path("a.cfg"), Bytes(52, 0x11));
        FaultySystemCalls calls;
        calls.withoutUnnamedFiles(answer);
        ScopedSystemCalls scoped(calls);
        CFile file;
        CFileException error;
        const bool fallsBack = answer == EOPNOTSUPP || answer == EISDIR;
        ASSERT_EQ(file.Open(folder.path("a.cfg").c_str(), kWrite, &error), fallsBack);
        if (!fallsBack) {
            EXPECT_EQ(error.GetOsError(), answer);
            continue;
        }
        file.Write("new", 3);
        file.Close();
        EXPECT_EQ(readBytes(folder.path("a.cfg")), (Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
    }
}

}  // namespace
