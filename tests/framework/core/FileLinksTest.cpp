// SPDX-License-Identifier: MIT
// Links on the way to a saved file are followed only as the kernel's protected-symlinks
// rule allows, whatever the machine's setting: in a sticky world-writable folder a link
// is followed only when its owner is the folder's owner or the user who saves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/File.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct LinkCase {
    const char* name;
    mode_t folderMode;
    bool folderOfNobody;  // else root's
    bool linkOfNobody;    // else root's, the saving user's
    bool linkOnTheWay;    // the link names a folder on the path, not the file
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class FileLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    TempFolder folder;
};

TEST_P(FileLinks, FollowedOnlyWhereTheKernelsRuleAllows) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to give links other owners";
    const LinkCase& c = GetParam();
    const Identity other = nobody();
    const std::string shared = folder.path("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    if (c.folderOfNobody) {
        ASSERT_EQ(::chown(shared.c_str(), other.uid, other.gid), 0);
    }
    ASSERT_EQ(::mkdir(folder.path("private").c_str(), 0700), 0);
    const std::string victim = folder.path("private/victim.cfg");
    writeBytes(victim, Bytes(7, 'v'));

    const std::string link = shared + "/out.cfg";
    ASSERT_EQ(::symlink(c.linkOnTheWay ? folder.path("private").c_str() : victim.c_str(), link.c_str()), 0);
    if (c.linkOfNobody) {
        ASSERT_EQ(::lchown(link.c_str(), other.uid, other.gid), 0);
    }
    const std::string chosen = c.linkOnTheWay ? link + "/victim.cfg" : link;

    CFile file;
    CFileException error;
    const bool opened = file.Open(chosen.c_str(), CFile::modeCreate | CFile::modeWrite, &error);
    if (opened) {
        file.Write("new", 3);
        file.Close();
    }
    EXPECT_EQ(opened, c.followed);
    EXPECT_EQ(readBytes(victim), c.followed ? (Bytes{'n', 'e', 'w'}) : Bytes(7, 'v'));
    EXPECT_TRUE(S_ISLNK(modeOf(link))) << "the link itself was replaced";
    if (!opened) {
        EXPECT_EQ(error.GetCause(), CFileException::accessDenied);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CFile, FileLinks,
    ::testing::Values(LinkCase{"PlantedByAnotherUserInStickyFolder", 01777, false, true, false, false},
                      LinkCase{"PlantedOnTheWayInStickyFolder", 01777, false, true, true, false},
                      LinkCase{"OwnLinkInStickyFolder", 01777, false, false, false, true},
                      LinkCase{"SaversOwnLinkInAnotherUsersStickyFolder", 01777, true, false, false, true},
                      LinkCase{"FolderOwnersLinkInStickyFolder", 01777, true, true, false, true},
                      LinkCase{"AnotherUsersLinkInFolderWithoutStickyBit", 0777, false, true, false, true},
                      LinkCase{"AnotherUsersLinkInStickyFolderOnlyTheOwnerWrites", 01755, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
