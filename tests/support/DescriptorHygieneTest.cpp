// SPDX-License-Identifier: MIT
// The descriptor check that every test process runs: what it counts as left open.
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/DescriptorHygiene.h"
#include "support/TempFolder.h"

namespace {

// True when any reported line contains `text` as a substring, so a test can look for an fd number
// with its path, or just a kind such as "pipe:", without matching the whole line; an empty list
// gives false.
bool mentions(const std::vector<std::string>& leaks, const std::string& text) {
    for (const std::string& leak : leaks)
        if (leak.find(text) != std::string::npos) return true;
    return false;
}

TEST(DescriptorHygiene, AFileLeftOpenIsReportedWithItsPathUntilClosed) {
    TempFolder folder;
    // The snapshot is taken after the folder exists and before the open, so the new file is the
    // only difference and exactly one line is expected.
    const DescriptorSnapshot before = openDescriptors();
    const int fd = ::open(folder.path("kept.cfg").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::vector<std::string> leaks = descriptorsOpenedSince(before);
    EXPECT_EQ(leaks.size(), 1u);
    EXPECT_TRUE(mentions(leaks, "fd " + std::to_string(fd) + " -> " + folder.path("kept.cfg")));
    ::close(fd);
    // The comparison is against what is open now, so once the file is closed, the same `before`
    // yields no lines at all.
    EXPECT_TRUE(descriptorsOpenedSince(before).empty());
}

TEST(DescriptorHygiene, ANumberReusedForAnotherFileCounts) {
    TempFolder folder;
    const int first = ::open(folder.path("a").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(first, 0);
    // `first` is already in the snapshot; after dup2 the same number refers to "b", so it is
    // reported because its target changed, not because the number is new.
    const DescriptorSnapshot before = openDescriptors();
    const int second = ::open(folder.path("b").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(second, 0);
    ::dup2(second, first);  // the old number now refers to another file
    ::close(second);
    EXPECT_TRUE(mentions(descriptorsOpenedSince(before), folder.path("b")));
    ::close(first);
}

TEST(DescriptorHygiene, PipesCountButEventLoopDescriptorsDoNot) {
    const DescriptorSnapshot before = openDescriptors();
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int event = ::eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(event, 0);
    const std::vector<std::string> leaks = descriptorsOpenedSince(before);
    // Two lines: both pipe ends count, while the eventfd opened between them is left out.
    EXPECT_EQ(leaks.size(), 2u);
    EXPECT_TRUE(mentions(leaks, "pipe:"));
    EXPECT_FALSE(mentions(leaks, "eventfd"));
    ::close(ends[0]);
    ::close(ends[1]);
    ::close(event);
}

TEST(DescriptorHygiene, SystemDataALibraryCachesDoesNotCount) {
    // The first entry found under /usr/share, file or folder; a read-only open of it must not be
    // reported.
    const std::string data = std::filesystem::directory_iterator("/usr/share")->path().string();
    const DescriptorSnapshot before = openDescriptors();
    const int fd = ::open(data.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << data;
    EXPECT_TRUE(descriptorsOpenedSince(before).empty());
    ::close(fd);
}

}  // namespace
