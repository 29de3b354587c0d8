// SPDX-License-Identifier: MIT
// Files that cannot be replaced are written in place, and never left with less than
// their old bytes: hard links over a file-size limit, a sticky folder of another user,
// a folder without write permission, a file mounted over another (a refused rename), a
// writer abandoned half way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/File.h"
#include "support/FaultySystemCalls.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;
const Bytes kOld(100, 0x11);  // longer than a record: a write in place trims it
const Bytes kNew(52, 0x22);

// 0 when the save succeeded, else the errno of its file error (or 255: could not open).
int save(const std::string& path, const Bytes& bytes) {
    try {
        CFile file;
        if (!file.Open(path.c_str(), kWrite)) return 255;
        file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        file.Close();
        return 0;
    } catch (const CFileException& e) {
        return e.GetOsError();
    }
}

struct stat statOf(const std::string& path) {
    struct ::stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

class FileInPlaceTest : public ::testing::Test {
protected:
    std::vector<std::string> sortedNames() const {
        std::vector<std::string> names = folder.names();
        std::sort(names.begin(), names.end());
        return names;
    }
    TempFolder folder;
};

struct Limit {
    const char* name;
    bool hardLinked;
};

void PrintTo(const Limit& c, std::ostream* os) { *os << c.name; }

class FileSizeLimit : public FileInPlaceTest, public ::testing::WithParamInterface<Limit> {};

// As `ulimit -f 0` makes every write fail with EFBIG.
TEST_P(FileSizeLimit, FailedWriteLeavesTheOldBytesUnderEveryName) {
    const std::string path = folder.path("a.cfg");
    writeBytes(path, kOld);
    if (GetParam().hardLinked) {
        ASSERT_EQ(::link(path.c_str(), folder.path("b.cfg").c_str()), 0);
    }

    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::_exit(save(path, kNew) == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail with EFBIG";

    EXPECT_EQ(readBytes(path), kOld);
    if (GetParam().hardLinked) {
        EXPECT_EQ(readBytes(folder.path("b.cfg")), kOld);
        EXPECT_EQ(statOf(path).st_nlink, 2u);
        EXPECT_EQ(statOf(path).st_ino, statOf(folder.path("b.cfg")).st_ino);
        EXPECT_EQ(sortedNames(), (std::vector<std::string>{"a.cfg", "b.cfg"}));
    } else {
        EXPECT_EQ(sortedNames(), std::vector<std::string>{"a.cfg"});
    }
}

INSTANTIATE_TEST_SUITE_P(CFile, FileSizeLimit, ::testing::Values(Limit{"SingleLink", false}, Limit{"HardLinks", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileInPlaceTest, HardLinkedFileIsTrimmedToTheNewBytesUnderEveryName) {
    const std::string path = folder.path("a.cfg");
    writeBytes(path, kOld);
    ASSERT_EQ(::link(path.c_str(), folder.path("b.cfg").c_str()), 0);
    ASSERT_EQ(save(path, kNew), 0);
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(readBytes(folder.path("b.cfg")), kNew);
    EXPECT_EQ(statOf(path).st_nlink, 2u);
}

TEST_F(FileInPlaceTest, AbandonedWriterPutsTheOldBytesBack) {
    const std::string path = folder.path("a.cfg");
    writeBytes(path, kOld);
    ASSERT_EQ(::link(path.c_str(), folder.path("b.cfg").c_str()), 0);
    {
        CFile aborted;
        ASSERT_TRUE(aborted.Open(path.c_str(), kWrite));
        aborted.Write(kNew.data(), 52);
        EXPECT_EQ(readBytes(folder.path("b.cfg")).front(), 0x22) << "not written in place";
        aborted.Abort();
    }
    EXPECT_EQ(readBytes(path), kOld);
    {
        CFile dropped;  // destroyed while open, as when an exception leaves a command
        ASSERT_TRUE(dropped.Open(path.c_str(), kWrite));
        dropped.Write(kNew.data(), 52);
    }
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(readBytes(folder.path("b.cfg")), kOld);
    EXPECT_EQ(statOf(path).st_nlink, 2u);
}

// The owner of the file may not create files in its folder: nothing to rename, so in place.
TEST_F(FileInPlaceTest, FolderWithoutWritePermissionIsWrittenInPlace) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to act as another user";
    const Identity who = nobody();
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string path = folder.path("a.cfg");
    writeBytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), who.uid, who.gid), 0);
    const ino_t inode = statOf(path).st_ino;

    EXPECT_EQ(runAs(who, [&] { return save(path, kNew); }), 0);
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(statOf(path).st_uid, who.uid);
    EXPECT_EQ(sortedNames(), std::vector<std::string>{"a.cfg"});
}

// A sticky folder refuses to rename over a file the user owns neither it nor the file;
// a file the user may write is then written in place.
TEST_F(FileInPlaceTest, WritableFileInAnotherUsersStickyFolderIsWrittenInPlace) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
    const std::string path = folder.path("a.cfg");
    writeBytes(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const ino_t inode = statOf(path).st_ino;

    EXPECT_EQ(runAs(nobody(), [&] { return save(path, kNew); }), 0);
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(statOf(path).st_uid, 0u);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0666u);
    EXPECT_EQ(sortedNames(), std::vector<std::string>{"a.cfg"});
}

struct RefusedRename {
    const char* name;
    int osError;
    bool inPlace;  // else the save fails and the old file stays
};

void PrintTo(const RefusedRename& c, std::ostream* os) { *os << c.name; }

class FileRenameRefused : public FileInPlaceTest, public ::testing::WithParamInterface<RefusedRename> {};

// The kernel refuses to rename over a file mounted over another one (EBUSY; EXDEV across
// mounts), as containers mount a single configuration file, and over another user's file
// in a sticky folder (EPERM).
TEST_P(FileRenameRefused, IsWrittenInPlaceWhereTheRefusalIsTheFilesOwn) {
    const RefusedRename& c = GetParam();
    const std::string path = folder.path("a.cfg");
    writeBytes(path, kOld);
    const ino_t inode = statOf(path).st_ino;
    FaultySystemCalls calls;
    calls.refuseRename(c.osError);
    {
        ScopedSystemCalls scoped(calls);
        EXPECT_EQ(save(path, kNew), c.inPlace ? 0 : c.osError);
    }
    EXPECT_EQ(readBytes(path), c.inPlace ? kNew : kOld);
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(sortedNames(), std::vector<std::string>{"a.cfg"});
}

INSTANTIATE_TEST_SUITE_P(CFile, FileRenameRefused,
                         ::testing::Values(RefusedRename{"StickyFolder", EPERM, true},
                                           RefusedRename{"DeniedRename", EACCES, true},
                                           RefusedRename{"FileMountedOverTheTarget", EBUSY, true},
                                           RefusedRename{"TargetOnAnotherMount", EXDEV, true},
                                           RefusedRename{"IoError", EIO, false},
                                           RefusedRename{"FullDisk", ENOSPC, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
