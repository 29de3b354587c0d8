// SPDX-License-Identifier: MIT
// A save reaches the disk whole: the new file is synced before it takes the name, and the
// folder after, on every way a file takes its name; saves on several threads share their
// folder syncs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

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

// Real calls with a slow folder sync; each name given and each folder sync begun and
// ended gets the next number, so that a test sees which sync came after which rename.
class SlowFolderSyncs : public PosixSystemCalls {
public:
    struct Span {
        int begun, ended;
    };
    int fsync(int fd) override {
        struct ::stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) return 0;  // the file's: not looked at
        const int begun = ++m_clock;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (m_fail) {
            errno = EIO;
            return -1;
        }
        const std::lock_guard guard(m_mutex);
        m_syncs.push_back({begun, ++m_clock});
        return 0;
    }
    int linkat(int d1, const char* a, int d2, const char* b, int flags) override {
        return named(PosixSystemCalls::linkat(d1, a, d2, b, flags));
    }
    int renameat(int d1, const char* a, int d2, const char* b) override {
        return named(PosixSystemCalls::renameat(d1, a, d2, b));
    }
    int renameat2(int d1, const char* a, int d2, const char* b, unsigned flags) override {
        return named(PosixSystemCalls::renameat2(d1, a, d2, b, flags));
    }
    int now() { return ++m_clock; }
    // When the last name was given on this thread.
    static int& lastNamed() {
        thread_local int named = 0;
        return named;
    }
    std::vector<Span> syncs() const {
        const std::lock_guard guard(m_mutex);
        return m_syncs;
    }
    void failSyncs() { m_fail = true; }

private:
    int named(int result) {
        if (result == 0) lastNamed() = ++m_clock;
        return result;
    }
    std::atomic<int> m_clock{0};
    std::atomic<bool> m_fail{false};
    mutable std::mutex m_mutex;
    std::vector<Span> m_syncs;
};

// Saves on several threads into one folder: each returns only after a folder sync that
// began after its file took its name, and one sync serves many saves.
TEST(FileFolderSyncs, EachSaveWaitsForASyncBegunAfterItsRenameAndSyncsAreShared) {
    TempFolder folder;
    SlowFolderSyncs calls;
    ScopedSystemCalls scoped(calls);
    FolderSyncs syncs;
    constexpr int kThreads = 8, kSaves = 5;
    std::vector<std::pair<int, int>> saves;  // (named, returned)
    std::mutex savesMutex;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int s = 0; s < kSaves; ++s) {
                    const std::string path = folder.path("r" + std::to_string(t) + "-" + std::to_string(s % 3) + ".cfg");
                    CFile file;
                    ASSERT_TRUE(file.Open(path.c_str(), kWrite));
                    file.LeaveFolderSyncTo(syncs);
                    file.Write("new", 3);
                    file.Close();
                    const std::lock_guard guard(savesMutex);
                    saves.emplace_back(SlowFolderSyncs::lastNamed(), calls.now());
                }
            });
    }
    ASSERT_EQ(saves.size(), std::size_t{kThreads * kSaves});
    const std::vector<SlowFolderSyncs::Span> made = calls.syncs();
    for (const auto& [named, returned] : saves) {
        const bool covered = std::any_of(made.begin(), made.end(), [&](const SlowFolderSyncs::Span& sync) {
            return sync.begun > named && sync.ended < returned;
        });
        EXPECT_TRUE(covered) << "a save named at " << named << " returned at " << returned
                             << " before a folder sync begun after it had ended";
    }
    EXPECT_EQ(syncs.made(), made.size());
    EXPECT_LT(made.size(), std::size_t{kThreads * kSaves} / 2) << "the folder syncs were not shared";
    EXPECT_EQ(readBytes(folder.path("r7-1.cfg")), (Bytes{'n', 'e', 'w'}));
}

// A shared sync that fails fails every save it should have covered, as a save's own would.
TEST(FileFolderSyncs, AFailedSharedSyncFailsTheSavesItCovered) {
    TempFolder folder;
    SlowFolderSyncs calls;
    ScopedSystemCalls scoped(calls);
    FolderSyncs syncs;
    calls.failSyncs();
    std::atomic<int> failed{0};
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                CFile file;
                ASSERT_TRUE(file.Open(folder.path("r" + std::to_string(t) + ".cfg").c_str(), kWrite));
                file.LeaveFolderSyncTo(syncs);
                file.Write("new", 3);
                try {
                    file.Close();
                } catch (const CFileException& e) {
                    if (e.GetOsError() == EIO) ++failed;
                }
            });
    }
    EXPECT_EQ(failed, 4);
}

}  // namespace
