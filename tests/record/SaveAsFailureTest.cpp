// SPDX-License-Identifier: MIT
// Save as when a system call fails under it: the error reaches the caller with
// its cause and text, and the file on disk is the old one, whole.
#include <sys/stat.h>
#include <unistd.h>

#include "CommandFixture.h"
#include "support/FaultySystemCalls.h"
#include "core/File.h"

namespace {

using SaveAsFailure = SaveAsCommand;

// One fault case: the call to fail, which occurrence of it fails (1-based), the errno it returns,
// and the cause, text and window state the command must show for it.
struct SaveFault {
    const char* name;
    Call call;
    int nth;  // 0 with Call::close: the temporary file's close
    int osError;
    std::size_t transfer;  // bytes per write before the failure (0: all)
    bool existing;         // an old file is there to keep
    CFileException::Cause cause;
    const char* text;  // "%1" stands for the chosen path
    bool atClose;      // the write completed; the state was shown
};

void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }

// Fixture for the file-error cases; its helper locates, before the real run, the close that
// belongs to the temporary file.
class SaveAsFileError : public SaveAsCommand, public ::testing::WithParamInterface<SaveFault> {
protected:
    // Which close is the temporary file's, found by a save that nothing disturbs.
    int nthCloseOfTemporary(const std::string& path) {
        // The old bytes and whether the file existed are taken first, so the dry run's own write
        // can be undone and the real run starts from the same folder.
        const Bytes before = readBytes(path);
        const bool existed = ::access(path.c_str(), F_OK) == 0;
        // Nothing is set to fail, so this plain open, write and close only records the order of
        // the descriptors it closes.
        FaultySystemCalls dryRun;
        {
            ScopedSystemCalls scope(dryRun);
            CFile file;
            EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            file.Write("x", 1);
            file.Close();
        }
        // The bytes are rewritten and the mode reset to 0640; if the file was new, it is removed
        // so the case still meets an empty folder.
        if (existed) {
            writeBytes(path, before);
            ::chmod(path.c_str(), 0640);
        } else {
            ::unlink(path.c_str());
        }
        const std::vector<std::string>& closed = dryRun.closed();
        // Gives the 1-based position of the first temporary close; with closes {a, tmp} it returns
        // 2.
        for (std::size_t i = 0; i < closed.size(); ++i)
            if (isTemporary(closed[i])) return static_cast<int>(i) + 1;
        // The fallback 1 keeps the test running, but the case has already failed here.
        ADD_FAILURE() << "no temporary file was closed";
        return 1;
    }
};

TEST_P(SaveAsFileError, ReachesTheCallerAndLeavesTheOldFile) {
    const SaveFault& c = GetParam();
    // With `existing` the chosen path holds an old file; otherwise it names a file not yet in the
    // folder.
    const std::string path = c.existing ? oldFile("target.cfg") : folder.path("target.cfg");
    window.answers = {path};

    FaultySystemCalls faulty;
    // For nth 0 the dry run runs here, before the faulty scope, so its closes are not counted by
    // `faulty`.
    faulty.failOn(c.call, c.osError, c.nth != 0 ? c.nth : nthCloseOfTemporary(path));
    // For DiskFullAfter20Bytes, each write moves at most 20 bytes; the first succeeds partly, and
    // the second fails with ENOSPC.
    faulty.limitTransfer(c.transfer);
    try {
        ScopedSystemCalls scope(faulty);
        OnSaveAs(state, window);
        // Reached only if OnSaveAs returns normally, which means no fault surfaced.
        ADD_FAILURE() << "no file error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetCause(), c.cause);
        EXPECT_EQ(e.GetOsError(), c.osError);
        std::string text = c.text;
        // Only the first "%1" is replaced, by the full path; texts without it are compared as they
        // stand.
        if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, path);
        EXPECT_EQ(e.what(), text);
    }
    EXPECT_TRUE(faulty.fired());

    // Faults at close time come after the state was shown, so the window saw the full saved
    // sequence; earlier faults stop it after the file was chosen.
    EXPECT_EQ(window.calls, c.atClose ? kSaved : (Calls{"takeState", "chooseFile(save)"}));
    // Even on failure, the state keeps the typed values and the record built from them.
    EXPECT_EQ(state.m_values, typedValues());
    EXPECT_EQ(recordBuffer(), storedBytes(typedValues()));
    EXPECT_EQ(state.m_outputPath, path);
    // The output field shows the chosen path only once the state has been shown; otherwise it
    // keeps its earlier text.
    EXPECT_EQ(window.fields["output"], c.atClose ? path : "/typed/output.cfg");
    // A failure must leave the old file whole and no temporary name beside it; a new file must not
    // appear at all.
    if (c.existing) {
        expectOldFile(path);
        expectFolderHolds({"target.cfg"});
    } else {
        expectFolderHolds({});
    }
}

INSTANTIATE_TEST_SUITE_P(
    SaveAsCommand, SaveAsFileError,
    ::testing::Values(SaveFault{"DiskFullAfter20Bytes", Call::write, 2, ENOSPC, 20, true, CFileException::diskFull,
                                "Disk full while accessing %1.", false},
                      SaveFault{"QuotaOnNewFile", Call::write, 1, EDQUOT, 0, false, CFileException::diskFull,
                                "Disk full while accessing %1.", false},
                      SaveFault{"WriteHardwareError", Call::write, 1, EIO, 0, true, CFileException::hardIO,
                                "A hardware I/O error was reported while accessing %1.", false},
                      SaveFault{"FlushFails", Call::fsync, 1, EIO, 0, true, CFileException::hardIO,
                                "A hardware I/O error was reported while accessing the file.", true},
                      SaveFault{"FlushFindsDiskFull", Call::fsync, 1, ENOSPC, 0, false, CFileException::diskFull,
                                "Disk full while accessing the file.", true},
                      SaveFault{"CloseFails", Call::close, 0, EIO, 0, true, CFileException::hardIO,
                                "A hardware I/O error was reported while accessing the file.", true},
                      SaveFault{"RenameUnlistedError", Call::renameat, 1, EXDEV, 0, false,
                                CFileException::genericException, "An unknown error occurred while accessing the file.",
                                true}),
    [](const auto& info) { return info.param.name; });

// Here the command handles the refusal itself: it aborts with a message instead of throwing.
TEST_F(SaveAsFailure, AbortedOpenForWritingLeavesNoTrace) {
    // The temporary file cannot be created for an unlisted reason: refused, old file kept.
    const std::string path = oldFile("target.cfg");
    FaultySystemCalls faulty;
    faulty.refuseNewFiles(EIO);
    window.answers = {path};
    {
        ScopedSystemCalls scope(faulty);
        OnSaveAs(state, window);
    }
    EXPECT_EQ(window.calls, kAborted);
    expectOldFile(path);
    expectFolderHolds({"target.cfg"});
}

TEST_F(SaveAsFailure, FolderRefusingNewFilesIsWrittenInPlace) {
    const std::string path = oldFile("target.cfg");
    struct ::stat before {};
    ::stat(path.c_str(), &before);
    FaultySystemCalls faulty;
    // Without an errno, creation is refused in a way the command meets by writing the old file
    // directly.
    faulty.refuseNewFiles();  // no temporary file allowed beside it
    window.answers = {path};
    {
        ScopedSystemCalls scope(faulty);
        OnSaveAs(state, window);
    }
    EXPECT_EQ(window.calls, kSaved);
    EXPECT_EQ(readBytes(path), storedBytes(typedValues()));
    struct ::stat after {};
    ::stat(path.c_str(), &after);
    // An unchanged inode shows the file was written in place rather than replaced; an unchanged
    // mode shows it kept its permissions.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    expectFolderHolds({"target.cfg"});
}

// A refused rename (a sticky folder the user does not own) writes the file in place.
TEST_F(SaveAsFailure, RefusedRenameIsWrittenInPlace) {
    const std::string path = oldFile("target.cfg");
    struct ::stat before {};
    ::stat(path.c_str(), &before);
    FaultySystemCalls faulty;
    faulty.refuseRename();
    window.answers = {path};
    {
        ScopedSystemCalls scope(faulty);
        OnSaveAs(state, window);
    }
    // Exactly one rename is tried; after its refusal, the command writes in place without
    // retrying.
    EXPECT_EQ(faulty.count(Call::renameat), 1);
    EXPECT_EQ(window.calls, kSaved);
    EXPECT_EQ(readBytes(path), storedBytes(typedValues()));  // 100 old bytes trimmed to 52
    struct ::stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    expectFolderHolds({"target.cfg"});
}

// Metadata the user may not keep is dropped, never widened; a failing file system is no refusal.
struct MetadataFault {
    const char* name;
    Call call;
    int osError;
    // Whether the save completes with narrower metadata (true) or aborts with the old file kept
    // (false).
    bool saved;
};

void PrintTo(const MetadataFault& c, std::ostream* os) { *os << c.name; }

class SaveAsMetadataFault : public SaveAsCommand, public ::testing::WithParamInterface<MetadataFault> {};

TEST_P(SaveAsMetadataFault, SavesNarrowerOrRefusesAndKeepsTheOldFile) {
    const MetadataFault& c = GetParam();
    // The old file is created with mode 0664, the ceiling for the new file's permission bits.
    const std::string path = oldFile("target.cfg", 0664);
    FaultySystemCalls faulty;
    faulty.failOn(c.call, c.osError);
    window.answers = {path};
    {
        ScopedSystemCalls scope(faulty);
        OnSaveAs(state, window);
    }
    EXPECT_TRUE(faulty.fired());
    if (c.saved) {
        EXPECT_EQ(window.calls, kSaved);
        EXPECT_EQ(readBytes(path), storedBytes(typedValues()));
        // Keeps only bits outside 0664: a mode of 0644 gives 0, while 0666 leaves 02 and fails.
        EXPECT_EQ(modeOf(path) & 07777 & ~0664u, 0u) << "wider than the old file";
    } else {
        EXPECT_EQ(window.calls, kAborted);
        expectOldFile(path, 0664);
    }
    expectFolderHolds({"target.cfg"});
}

// EPERM and EACCES cases save with less metadata, while EIO cases abort.
INSTANTIATE_TEST_SUITE_P(SaveAsCommand, SaveAsMetadataFault,
                         ::testing::Values(MetadataFault{"ModeCannotBeKept", Call::fchmod, EPERM, true},
                                           MetadataFault{"ModeFailsOnDisk", Call::fchmod, EIO, false},
                                           MetadataFault{"AttributesCannotBeListed", Call::flistxattr, EACCES, true},
                                           MetadataFault{"AttributesFailOnDisk", Call::flistxattr, EIO, false},
                                           MetadataFault{"InheritedAclCannotBeRemoved", Call::fremovexattr, EPERM,
                                                         true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
