// SPDX-License-Identifier: MIT
// A replaced file keeps its metadata where the user may keep it, and never comes back
// more open than it was: ACL, user attributes, mode (set-id and sticky bits too), owner
// and group. Only a refusal narrows it; metadata that does not fit fails the save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "core/File.h"
#include "support/FaultySystemCalls.h"
#include "support/OtherUser.h"
#include "support/PosixAcl.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Opening with create and write but without modeCreateNew replaces an existing file rather than
// refusing it.
constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;

// Returns 0 once Open succeeds and the three bytes are written and closed, and 1 when Open
// refuses, so callers compare it with 0 directly or through runAs.
int save(const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), kWrite)) return 1;
    file.Write("new", 3);
    file.Close();
    return 0;
}

// The stat buffer is value-initialised, so a failed stat yields all-zero fields instead of
// leftover stack bytes.
struct stat statOf(const std::string& path) {
    struct ::stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// Reads at most 1024 bytes; a missing attribute or one longer than the buffer makes getxattr fail
// and gives "(none)", while the 1000-byte user.big still fits.
std::string attribute(const std::string& path, const char* name) {
    char value[1024];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

class FileMetadataTest : public ::testing::Test {
protected:
    // A file of the old bytes; false where the file system takes no ACLs or attributes.
    std::string oldFile(mode_t mode) {
        // The chmod after writing sets the exact mode, set-id and sticky bits included, whatever
        // mode writeBytes created the file with.
        const std::string path = folder.path("a.cfg");
        writeBytes(path, Bytes(52, 0x11));
        ::chmod(path.c_str(), mode);
        return path;
    }
    TempFolder folder;
};

TEST_F(FileMetadataTest, AclAttributeModeOwnerAndGroupSurvive) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to give the file another owner";
    const std::string path = oldFile(0640);
    const std::string acl = aclGrantingUser(4321);
    // All three attributes must take, the 1000-byte one too, or the test is skipped rather than
    // failed.
    if (::setxattr(path.c_str(), kAccessAclName, acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(path.c_str(), "user.note", "kept", 4, 0) != 0 ||
        ::setxattr(path.c_str(), "user.big", std::string(1000, 'b').data(), 1000, 0) != 0)
        GTEST_SKIP() << "no ACLs or user attributes on this file system";
    // Only root may give a file an owner and group it is not in, hence the skip above.
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    const struct ::stat before = statOf(path);

    ASSERT_EQ(save(path), 0);
    const struct ::stat after = statOf(path);
    // A new inode shows the old file was replaced rather than rewritten in place, so the checks
    // below test metadata that was carried over.
    EXPECT_NE(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_EQ(readBytes(path), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(attribute(path, kAccessAclName), acl);
    EXPECT_EQ(attribute(path, "user.note"), "kept");
    EXPECT_EQ(attribute(path, "user.big"), std::string(1000, 'b'));
    EXPECT_EQ(after.st_mode, before.st_mode);  // 0660: the group bits are the ACL's mask
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 5678u);
}

// The folder's default ACL would give any file created in it an access ACL for user 4321; the
// replacement must copy the old file's metadata, not inherit the folder's.
TEST_F(FileMetadataTest, FoldersDefaultAclIsNotAddedToAReplacement) {
    const std::string acl = aclGrantingUser(4321);
    if (::setxattr(folder.path().c_str(), kDefaultAclName, acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "no ACLs on this file system";
    const std::string path = oldFile(0600);
    ::removexattr(path.c_str(), kAccessAclName);  // created under the default: make it plain
    ::chmod(path.c_str(), 0600);
    ASSERT_EQ(attribute(path, kAccessAclName), "(none)");

    ASSERT_EQ(save(path), 0);
    EXPECT_EQ(attribute(path, kAccessAclName), "(none)") << "user 4321 gained access";
    EXPECT_EQ(statOf(path).st_mode & 07777, 0600u);
}

struct GroupCase {
    const char* name;
    bool memberOfTheGroup;  // the saving user is in the file's group
    gid_t expectedGroup;    // 0: the file's group; else the saver's own
    mode_t expectedMode;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class FileGroup : public FileMetadataTest, public ::testing::WithParamInterface<GroupCase> {};

// A user who may not keep the owner keeps the group where allowed; a group that cannot
// be kept takes its bits along, so no other group gains them.
TEST_P(FileGroup, KeptWhereAllowedElseItsBitsGo) {
    if (!canActAsAnotherUser()) GTEST_SKIP() << "needs root to act as another user";
    const GroupCase& c = GetParam();
    // The file is owned by root in group 4242 and the saver is nobody, so the owner can never be
    // kept.
    constexpr gid_t kFileGroup = 4242;
    const Identity who = nobody(c.memberOfTheGroup ? std::vector<gid_t>{kFileGroup} : std::vector<gid_t>{});
    // The folder is opened to everyone so that nobody may put a new file in place of the old one.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string path = oldFile(0666);
    ASSERT_EQ(::chown(path.c_str(), 0, kFileGroup), 0);

    ASSERT_EQ(runAs(who, [&] { return save(path); }), 0);
    const struct ::stat after = statOf(path);
    EXPECT_EQ(readBytes(path), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(after.st_uid, who.uid);  // the owner could not be kept
    EXPECT_EQ(after.st_gid, c.expectedGroup == 0 ? kFileGroup : who.gid);
    // 0666 for the member; for the outsider the file falls to the saver's group and the group's rw
    // bits go with it: 0666 & ~0060 = 0606.
    EXPECT_EQ(after.st_mode & 07777, c.expectedMode);
}

INSTANTIATE_TEST_SUITE_P(CFile, FileGroup,
                         ::testing::Values(GroupCase{"MemberKeepsTheGroup", true, 0, 0666},
                                           GroupCase{"OutsiderDropsTheGroupBits", false, 1, 0606}),
                         [](const auto& info) { return std::string(info.param.name); });

class FileMode : public FileMetadataTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(FileMode, SetIdAndStickyBitsAreKept) {
    const std::string path = oldFile(GetParam());
    // A file system that drops set-id or sticky bits fails here, before the save, rather than
    // blaming the save.
    ASSERT_EQ(statOf(path).st_mode & 07777, GetParam()) << "the file system did not take the mode";
    ASSERT_EQ(save(path), 0);
    EXPECT_EQ(readBytes(path), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(statOf(path).st_mode & 07777, GetParam());
}

// Dividing by 512 keeps the top octal digit: 04755 gives "Mode04xxx", 07700 gives "Mode07xxx".
INSTANTIATE_TEST_SUITE_P(CFile, FileMode, ::testing::Values(04755, 02750, 01644, 07700),
                         [](const auto& info) { return "Mode0" + std::to_string(info.param / 512) + "xxx"; });

struct MetadataFault {
    const char* name;
    Call call;
    int osError;
    bool saves;  // a refusal: the save goes on with less
};

void PrintTo(const MetadataFault& c, std::ostream* os) { *os << c.name; }

class FileMetadataFault : public FileMetadataTest, public ::testing::WithParamInterface<MetadataFault> {};

// Errors meaning the metadata cannot be kept there (EPERM, EACCES, ENOTSUP, ENOSYS) let the save
// go on with less; errors meaning it did not fit (ENOSPC, EDQUOT, E2BIG, EIO) must fail it.
TEST_P(FileMetadataFault, OnlyARefusalNarrowsTheMetadata) {
    const MetadataFault& c = GetParam();
    const std::string path = oldFile(0640);
    if (::setxattr(path.c_str(), "user.note", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
    const struct ::stat before = statOf(path);
    FaultySystemCalls calls;
    calls.failOn(c.call, c.osError);
    int result = 0;
    {
        // The faulty calls replace the real ones only inside this block; the checks below use real
        // calls.
        ScopedSystemCalls scoped(calls);
        CFile file;
        CFileException error;
        if (file.Open(path.c_str(), kWrite, &error)) {
            file.Write("new", 3);
            file.Close();
        } else {
            // Stays 0 when Open succeeds; otherwise holds the errno the exception carries.
            result = error.GetOsError();
        }
    }
    // Proves the chosen call was reached, so a passing case really went through the fault.
    ASSERT_TRUE(calls.fired());
    std::vector<std::string> names = folder.names();
    // Whether the save failed or went on, no temporary file may be left in the folder.
    EXPECT_EQ(names, std::vector<std::string>{"a.cfg"});
    if (c.saves) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readBytes(path), (Bytes{'n', 'e', 'w'}));
        // No bit outside 0640 may be set: 0600 passes, while 0644 leaves 0004 and fails.
        EXPECT_EQ(statOf(path).st_mode & 07777 & ~mode_t{0640}, 0u) << "wider";
        return;
    }
    // A failed save must leave the old file untouched: same bytes, inode, mode and attribute.
    EXPECT_EQ(result, c.osError) << "the save went on without what did not fit";
    EXPECT_EQ(readBytes(path), Bytes(52, 0x11));
    EXPECT_EQ(statOf(path).st_ino, before.st_ino);
    EXPECT_EQ(statOf(path).st_mode, before.st_mode);
    EXPECT_EQ(attribute(path, "user.note"), "kept");
}

INSTANTIATE_TEST_SUITE_P(CFile, FileMetadataFault,
                         ::testing::Values(MetadataFault{"AttributeOnAFullDisk", Call::fsetxattr, ENOSPC, false},
                                           MetadataFault{"AttributeOverQuota", Call::fsetxattr, EDQUOT, false},
                                           MetadataFault{"AttributeTooBig", Call::fsetxattr, E2BIG, false},
                                           MetadataFault{"AttributeIoError", Call::fsetxattr, EIO, false},
                                           MetadataFault{"AttributeRefused", Call::fsetxattr, EPERM, true},
                                           MetadataFault{"AttributeDenied", Call::fsetxattr, EACCES, true},
                                           MetadataFault{"AttributesUnsupported", Call::fsetxattr, ENOTSUP, true},
                                           MetadataFault{"ModeOnFatThroughFuse", Call::fchmod, ENOSYS, true},
                                           MetadataFault{"ModeOnFat", Call::fchmod, EPERM, true},
                                           MetadataFault{"ModeIoError", Call::fchmod, EIO, false},
                                           MetadataFault{"ListOnFatThroughFuse", Call::flistxattr, ENOSYS, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
