// SPDX-License-Identifier: MIT
// CFile over real files: shared and exclusive holding, refusals without exceptions, 64-bit
// lengths, and a replaced file that is whole or untouched, never in between.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/FaultySystemCalls.h"
#include "core/File.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every test runs in a fresh TempFolder, and the fixture compares the process's open-descriptor
// count at SetUp and at TearDown. Any test built on it, including each FileRefusal row, therefore
// also fails if a CFile leaves a descriptor open after Close, Abort, a refusal or destruction.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { m_descriptors = openDescriptorCount(); }
    void TearDown() override { EXPECT_EQ(openDescriptorCount(), m_descriptors) << "a descriptor stayed open"; }

    // Writes the bytes under the name in the folder and returns the full path. The default of ten
    // 0x22 bytes is what later checks compare against to show that the old content survived.
    std::string existing(const std::string& name, const Bytes& bytes = Bytes(10, 0x22)) {
        const std::string path = folder.path(name);
        writeBytes(path, bytes);
        return path;
    }

    TempFolder folder;

private:
    int m_descriptors = 0;
};

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;

// Readers share the file: a second reader opens and gets all 10 bytes. A writer is refused with
// lockViolation and the file is left as it was. Only after the first reader closes can the writer
// open.
TEST_F(FileTest, ReaderShutsOutWritersButNotOtherReaders) {
    const std::string path = existing("a.cfg");
    CFile reader;
    ASSERT_TRUE(reader.Open(path.c_str(), CFile::modeRead));

    CFile second;
    ASSERT_TRUE(second.Open(path.c_str(), CFile::modeRead));
    // The buffer is larger than the file, so Read must return the short count of 10 rather than
    // the requested 16.
    char buffer[16] = {};
    EXPECT_EQ(second.Read(buffer, sizeof buffer), 10u);
    second.Close();

    CFile writer;
    CFileException error;
    EXPECT_FALSE(writer.Open(path.c_str(), kWrite, &error));
    EXPECT_EQ(error.GetCause(), CFileException::lockViolation);
    EXPECT_EQ(readBytes(path), Bytes(10, 0x22));

    reader.Close();
    EXPECT_TRUE(writer.Open(path.c_str(), kWrite));
    // Abort ends the writer without replacing the file, as
    // WriterNotClosedLeavesTheOldFileAndNoTemporary checks.
    writer.Abort();
}

// While a writer is open, readers are refused and the target still holds the old 10 bytes. After
// Close, a read returns exactly 3 bytes, so the file was replaced whole rather than overwritten in
// place, which would have left 7 old bytes behind.
TEST_F(FileTest, WriterHoldsTheTargetUntilItIsReplaced) {
    const std::string path = existing("a.cfg");
    CFile writer;
    ASSERT_TRUE(writer.Open(path.c_str(), kWrite));
    writer.Write("new", 3);

    CFile reader;
    EXPECT_FALSE(reader.Open(path.c_str(), CFile::modeRead));
    EXPECT_EQ(readBytes(path), Bytes(10, 0x22));  // nothing replaced before Close

    writer.Close();
    ASSERT_TRUE(reader.Open(path.c_str(), CFile::modeRead));
    // The zeroed buffer of 8 keeps the 3 bytes read NUL-terminated for EXPECT_STREQ.
    char buffer[8] = {};
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "new");
}

// One row per way Open can fail. The file name may run through a regular file or a missing folder,
// and the cause is what the error object must report.
struct Refusal {
    const char* name;
    const char* fileName;  // in the folder
    unsigned flags;
    CFileException::Cause cause;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class FileRefusal : public FileTest, public ::testing::WithParamInterface<Refusal> {};

// Open must return false instead of throwing, fill the error with the cause and the full path, and
// keep that path in GetFilePath. Afterwards the folder must still hold only its three entries, so
// a refusal creates nothing and leaves no temporary file.
TEST_P(FileRefusal, ReturnsFalseWithCauseAndFullPath) {
    const Refusal& c = GetParam();
    ::mkdir(folder.path("dir").c_str(), 0755);
    ::mkfifo(folder.path("fifo").c_str(), 0644);
    existing("readonly");
    ::chmod(folder.path("readonly").c_str(), 0444);

    const std::string path = folder.path(c.fileName);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), c.flags, &error));
    EXPECT_EQ(error.GetCause(), c.cause);
    EXPECT_EQ(error.GetFileName(), path);
    EXPECT_EQ(file.GetFilePath(), path);
    // The same refusal without an error object must also just return false.
    EXPECT_FALSE(file.Open(path.c_str(), c.flags));  // without an error object too
    file.Abort();                                    // nothing open: no effect
    std::vector<std::string> names = folder.names();
    std::sort(names.begin(), names.end());
    // The names are sorted because the test does not rely on the order folder.names returns.
    EXPECT_EQ(names, (std::vector<std::string>{"dir", "fifo", "readonly"}));
}

// Opening a folder is accessDenied and a fifo is invalidFile. A path through a regular file
// ("readonly/x") is badPath, and so is modeWrite without modeCreate or modeCreate without
// modeWrite.
INSTANTIATE_TEST_SUITE_P(
    CFile, FileRefusal,
    ::testing::Values(Refusal{"ReadMissing", "missing", CFile::modeRead, CFileException::fileNotFound},
                      Refusal{"ReadFolder", "dir", CFile::modeRead, CFileException::accessDenied},
                      Refusal{"ReadFifo", "fifo", CFile::modeRead, CFileException::invalidFile},
                      Refusal{"ReadThroughAFile", "readonly/x", CFile::modeRead, CFileException::badPath},
                      Refusal{"WriteFolder", "dir", kWrite, CFileException::accessDenied},
                      Refusal{"WriteFifoWithoutReader", "fifo", kWrite, CFileException::invalidFile},
                      Refusal{"WriteReadOnly", "readonly", kWrite, CFileException::accessDenied},
                      Refusal{"WriteInMissingFolder", "none/x", kWrite, CFileException::fileNotFound},
                      Refusal{"WriteWithoutCreate", "new", CFile::modeWrite, CFileException::badPath},
                      Refusal{"CreateWithoutWrite", "new", CFile::modeCreate, CFileException::badPath}),
    [](const auto& info) { return info.param.name; });

// The working directory is restored before any ASSERT can return early, so a failure cannot leave
// the process inside the temp folder. The file is closed only if it opened. Opening and closing
// with nothing written yields an empty file.
TEST_F(FileTest, RelativePathIsKeptInFull) {
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
    CFile file;
    const bool opened = file.Open("rel.cfg", kWrite);
    const std::string full = file.GetFilePath();
    if (opened) file.Close();
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(full, folder.path("rel.cfg"));
    EXPECT_EQ(readBytes(folder.path("rel.cfg")), Bytes{});
}

// Aborting twice must be harmless, and destroying an open CFile acts like Abort. In both cases the
// old 10 bytes stay and no temporary name is left beside a.cfg.
TEST_F(FileTest, WriterNotClosedLeavesTheOldFileAndNoTemporary) {
    const std::string path = existing("a.cfg");
    {
        CFile aborted;
        ASSERT_TRUE(aborted.Open(path.c_str(), kWrite));
        aborted.Write("xyz", 3);
        aborted.Abort();
        aborted.Abort();
    }
    {
        CFile dropped;  // destroyed while open, as when an exception leaves a command
        ASSERT_TRUE(dropped.Open(path.c_str(), kWrite));
        dropped.Write("xyz", 3);
    }
    EXPECT_EQ(readBytes(path), Bytes(10, 0x22));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
}

TEST_F(FileTest, LengthIsSixtyFourBitsWide) {
    const std::string path = existing("big.cfg", {});
    // This makes the length 4294967348. A 32-bit length would read it as 52.
    ASSERT_EQ(::truncate(path.c_str(), (off_t{1} << 32) + 52), 0);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_EQ(file.GetLength(), (std::uint64_t{1} << 32) + 52);
}

// A zero-byte read returns 0 and leaves the buffer untouched. Asking for 52 bytes yields the 10
// that exist, and at the end Read returns 0 rather than failing.
TEST_F(FileTest, ReadReturnsWhatThereIs) {
    const std::string path = existing("ten.cfg");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    std::uint8_t buffer[52] = {};
    EXPECT_EQ(file.Read(buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(file.Read(buffer, 52), 10u);
    EXPECT_EQ(buffer[9], 0x22);
    EXPECT_EQ(file.Read(buffer, 52), 0u);
}

// ScopedSystemCalls routes CFile's system calls through faulty, which fails the named call with
// EINTR. CFile must repeat the call and still move every byte. fired() proves the fault was
// actually hit.
TEST_F(FileTest, InterruptedCallsAreRepeated) {
    const std::string path = existing("a.cfg");
    FaultySystemCalls faulty;
    ScopedSystemCalls scope(faulty);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    faulty.failOn(Call::read, EINTR);
    std::uint8_t buffer[10] = {};
    EXPECT_EQ(file.Read(buffer, 10), 10u);
    EXPECT_TRUE(faulty.fired());
    file.Close();

    ASSERT_TRUE(file.Open(path.c_str(), kWrite));
    faulty.failOn(Call::write, EINTR);
    file.Write("abc", 3);
    file.Close();
    EXPECT_TRUE(faulty.fired());
    EXPECT_EQ(readBytes(path), (Bytes{'a', 'b', 'c'}));
}

// A write that stores zero bytes must end in a diskFull CFileException whose message names the
// path, not in an endless loop. Aborting afterwards leaves the old content.
TEST_F(FileTest, WriteThatStoresNothingIsDiskFull) {
    const std::string path = existing("a.cfg");
    FaultySystemCalls faulty;
    ScopedSystemCalls scope(faulty);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), kWrite));
    faulty.storeNothing();
    try {
        file.Write("abc", 3);
        ADD_FAILURE() << "no file error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetCause(), CFileException::diskFull);
        EXPECT_EQ(e.what(), "Disk full while accessing " + path + ".");
    }
    file.Abort();
    EXPECT_EQ(readBytes(path), Bytes(10, 0x22));
}

// With umask 027, a new file gets 0666 & ~027 = 0640. The umask is restored before the ASSERT so
// no failure leaks it. An existing file keeps its unusual mode 0604 across replacement. Its owner
// and group are set and checked only as root, because chown needs that privilege.
TEST_F(FileTest, NewFileGetsTheUsualModeAndOldFileKeepsOwnerAndMode) {
    const mode_t previous = ::umask(027);
    const std::string fresh = folder.path("fresh.cfg");
    CFile file;
    const bool created = file.Open(fresh.c_str(), kWrite);
    if (created) file.Close();
    ::umask(previous);
    ASSERT_TRUE(created);
    EXPECT_EQ(modeOf(fresh) & 07777, 0640u);

    const std::string old = existing("old.cfg");
    ::chmod(old.c_str(), 0604);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(old.c_str(), 1234, 5678), 0);
    }
    ASSERT_TRUE(file.Open(old.c_str(), kWrite));
    file.Close();
    struct ::stat info {};
    ::stat(old.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 5678u);
    }
}

// When renameat fails during Close, Close throws. A second Close finds nothing open and does not
// throw. The target keeps its old 10 bytes and no temporary file is left.
TEST_F(FileTest, FailedCloseStillReleasesEverything) {
    const std::string path = existing("a.cfg");
    FaultySystemCalls faulty;
    ScopedSystemCalls scope(faulty);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), kWrite));
    file.Write("abc", 3);
    faulty.failOn(Call::renameat, EIO);
    EXPECT_THROW(file.Close(), CFileException);
    EXPECT_NO_THROW(file.Close());  // nothing left open
    EXPECT_EQ(readBytes(path), Bytes(10, 0x22));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
}

}  // namespace
