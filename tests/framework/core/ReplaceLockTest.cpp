// SPDX-License-Identifier: MIT
// A file read in order to be replaced stays the reader's from the read to the replace:
// no other writer (nor reader) comes in between, a writer that replaced it just before
// the lock was taken is not undone, and a file another program swapped meanwhile is not
// overwritten.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/File.h"
#include "core/ReplaceLock.h"
#include "support/FaultySystemCalls.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;
constexpr unsigned kCreateNew = kWrite | CFile::modeCreateNew;

Bytes readUnder(const std::string& path, ReplaceLock& lock) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead, lock)) return {};
    Bytes bytes(64);
    bytes.resize(file.Read(bytes.data(), 64));
    file.Close();
    return bytes;
}

// 0, or the errno with which the file could not be opened for writing.
int openError(const std::string& path, unsigned flags) {
    CFile file;
    CFileException error;
    if (file.Open(path.c_str(), flags, &error)) return 0;
    return error.GetOsError();
}

void saveUnder(const std::string& path, ReplaceLock& lock, const Bytes& bytes) {
    CFile file;
    CFileException error;
    if (!file.Open(path.c_str(), kWrite, lock, &error)) throw error;
    file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    file.Close();
}

class ReplaceLockTest : public ::testing::Test {
protected:
    std::string existing(const Bytes& bytes) {
        writeBytes(path, bytes);
        return path;
    }
    TempFolder folder;
    const std::string path = folder.path("a.cfg");
};

TEST_F(ReplaceLockTest, NoOtherWriterOrReaderComesBetweenTheReadAndTheReplace) {
    existing(Bytes(52, 0x11));
    ReplaceLock lock;
    ASSERT_EQ(readUnder(path, lock), Bytes(52, 0x11));
    ASSERT_TRUE(lock.held());

    EXPECT_EQ(openError(path, kWrite), EWOULDBLOCK);
    EXPECT_EQ(openError(path, CFile::modeRead), EWOULDBLOCK);
    const pid_t child = ::fork();  // another program alike
    if (child == 0) ::_exit(openError(path, kWrite) == EWOULDBLOCK ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process could write";
    ReplaceLock second;
    EXPECT_EQ(readUnder(path, second), Bytes{}) << "a second reader to replace it got in";
    EXPECT_FALSE(second.held());

    saveUnder(path, lock, Bytes(52, 0x22));
    EXPECT_EQ(readBytes(path), Bytes(52, 0x22));
    lock.release();
    EXPECT_EQ(openError(path, kWrite), 0);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
}

// Another writer renames its finished file over the name after this reader opened the old
// file and before it locks it: the old file's lock is free by then, and the other's file
// must be what is read, or the replace would undo it.
class SaveBetweenOpenAndLock : public FaultySystemCalls {
public:
    explicit SaveBetweenOpenAndLock(std::string path) : m_path(std::move(path)) {}
    int flock(int fd, int operation) override {
        if (operation == (LOCK_EX | LOCK_NB) && !m_saving && !m_saved) {
            m_saving = true;
            CFile other;  // in between: a whole save of another program
            if (other.Open(m_path.c_str(), kWrite)) {
                other.Write("other", 5);
                other.Close();
                m_saved = true;
            }
            m_saving = false;
        }
        return FaultySystemCalls::flock(fd, operation);
    }
    bool saved() const { return m_saved; }

private:
    std::string m_path;
    bool m_saving = false;
    bool m_saved = false;
};

TEST_F(ReplaceLockTest, WriterThatReplacedTheFileJustBeforeTheLockIsNotUndone) {
    existing(Bytes(52, 0x11));
    SaveBetweenOpenAndLock calls(path);
    ScopedSystemCalls scoped(calls);
    ReplaceLock lock;
    EXPECT_EQ(readUnder(path, lock), (Bytes{'o', 't', 'h', 'e', 'r'})) << "the replaced file was read";
    EXPECT_TRUE(calls.saved());
    saveUnder(path, lock, Bytes{'m', 'i', 'n', 'e'});
    EXPECT_EQ(readBytes(path), (Bytes{'m', 'i', 'n', 'e'}));
}

TEST_F(ReplaceLockTest, FileSwappedOrRemovedByAnotherProgramIsNotWritten) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "swapped");
        existing(Bytes(52, 0x11));
        ReplaceLock lock;
        ASSERT_EQ(readUnder(path, lock), Bytes(52, 0x11));
        // A program that takes no lock puts another file under the name, or removes it.
        if (removed) {
            ASSERT_EQ(::unlink(path.c_str()), 0);
        } else {
            writeBytes(folder.path("swap"), Bytes(7, 0x77));
            ASSERT_EQ(::rename(folder.path("swap").c_str(), path.c_str()), 0);
        }
        try {
            saveUnder(path, lock, Bytes(52, 0x22));
            ADD_FAILURE() << "written over what another program put there";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.GetOsError(), ESTALE);
        }
        if (removed) {
            EXPECT_EQ(folder.names(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(readBytes(path), Bytes(7, 0x77));
            EXPECT_EQ(folder.names(), std::vector<std::string>{"a.cfg"});
        }
    }
}

TEST_F(ReplaceLockTest, HardLinkedFileIsWrittenInPlaceUnderTheLock) {
    existing(Bytes(100, 0x11));
    ASSERT_EQ(::link(path.c_str(), folder.path("b.cfg").c_str()), 0);
    ReplaceLock lock;
    ASSERT_EQ(readUnder(path, lock).size(), 64u);
    EXPECT_EQ(openError(folder.path("b.cfg"), kWrite), EWOULDBLOCK) << "the other name let a writer in";
    saveUnder(path, lock, Bytes(52, 0x22));
    EXPECT_EQ(readBytes(folder.path("b.cfg")), Bytes(52, 0x22));
}

// What could not be read holds nothing: a missing file is created as if no lock were asked.
TEST_F(ReplaceLockTest, MissingFileHoldsNoLockAndIsCreatedAsNew) {
    ReplaceLock lock;
    EXPECT_EQ(readUnder(path, lock), Bytes{});
    EXPECT_FALSE(lock.held());
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), kCreateNew, lock));
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(readBytes(path), (Bytes{'n', 'e', 'w'}));
}

}  // namespace
