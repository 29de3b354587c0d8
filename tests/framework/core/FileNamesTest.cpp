// SPDX-License-Identifier: MIT
// Names a save meets: a relative name in a folder deeper than PATH_MAX works like any
// other; a name of PATH_MAX bytes or more is refused alike in every mode; the temporary
// file's name never cuts a character and never passes NAME_MAX, however long the record's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/File.h"
#include "core/TemporaryFile.h"
#include "support/FaultySystemCalls.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kWrite = CFile::modeCreate | CFile::modeWrite;
constexpr unsigned kCreateNew = kWrite | CFile::modeCreateNew;
const std::string kLongFolder(200, 'd');
constexpr int kDepth = 25;  // 25 folders of 200 bytes: more than PATH_MAX below the temporary folder

// The process stands in a folder deeper than PATH_MAX while the test runs.
class DeepFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(m_previous, 0);
        const int deepest = makeDeepFolder(folder.path(), kLongFolder, kDepth);
        ASSERT_GE(deepest, 0);
        ASSERT_EQ(::fchdir(deepest), 0);
        ::close(deepest);
        std::string deep = folder.path();
        for (int i = 0; i < kDepth; ++i) deep += "/" + kLongFolder;
        m_deep = deep;
        ASSERT_GE(m_deep.size(), std::size_t{PATH_MAX});
    }
    void TearDown() override {
        EXPECT_EQ(::fchdir(m_previous), 0);
        ::close(m_previous);
    }

    TempFolder folder;
    std::string m_deep;  // the working folder's absolute name

private:
    int m_previous = -1;
};

TEST_F(DeepFolder, RelativeNamesWorkForEveryMode) {
    CFile file;
    ASSERT_TRUE(file.Open("y.cfg", kCreateNew));
    file.Write("abc", 3);
    file.Close();
    ASSERT_TRUE(file.Open("y.cfg", kWrite));
    EXPECT_EQ(file.GetFilePath(), m_deep + "/y.cfg") << "write errors name the file in full";
    file.Write("new", 3);
    file.Close();
    ASSERT_TRUE(file.Open("y.cfg", CFile::modeRead));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "new");
    file.Close();
}

TEST_F(DeepFolder, RelativeNameWhereTheWorkingFolderHasNoNameStillWorks) {
    FaultySystemCalls calls;
    ScopedSystemCalls scoped(calls);
    calls.failOn(Call::getcwd, ENOENT, 1);  // removed, or beyond what can be named
    CFile file;
    ASSERT_TRUE(file.Open("y.cfg", kWrite));
    EXPECT_EQ(file.GetFilePath(), "y.cfg");
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(::access("y.cfg", F_OK), 0);
}

// What the kernel refuses to open() for reading, a save refuses too: no name works for
// one command and not for another.
TEST_F(DeepFolder, NameOfPathMaxBytesIsRefusedInEveryMode) {
    const std::string name = m_deep + "/z.cfg";
    for (const unsigned flags : {unsigned{CFile::modeRead}, kWrite, kCreateNew}) {
        SCOPED_TRACE(flags);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(name.c_str(), flags, &error));
        EXPECT_EQ(error.GetOsError(), ENAMETOOLONG);
        EXPECT_EQ(error.GetCause(), CFileException::badPath);
        EXPECT_EQ(error.GetFileName(), name);
    }
    EXPECT_NE(::access("z.cfg", F_OK), 0) << "a file was created";
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

struct LongName {
    const char* name;
    std::string target;
    bool whole;  // the temporary name holds the whole target name
};

void PrintTo(const LongName& c, std::ostream* os) { *os << c.name; }

const LongName kLongNames[] = {
    {"Short", "a.cfg", true},
    {"EightyEuroSigns", repeated("\xE2\x82\xAC", 80), true},  // 240 bytes: what exFAT refused cut at 200
    {"EightyFourEuroSigns", repeated("\xE2\x82\xAC", 84), false},
    {"SixtyThreeFaces", repeated("\xF0\x9F\x98\x80", 63), false},
    {"TwoHundredFiftyFiveLetters", std::string(255, 'a'), false},
    {"NotUtf8", repeated("\xE9\xE9x", 85), false},
};

class TemporaryName : public ::testing::TestWithParam<LongName> {};

TEST_P(TemporaryName, CutsNoCharacterAndStaysWithinNameMax) {
    const LongName& c = GetParam();
    const std::string name = temporaryNameOf(c.target);
    EXPECT_LE(name.size(), std::size_t{NAME_MAX});
    EXPECT_EQ(name.find(c.target) != std::string::npos, c.whole);
    if (validUtf8(c.target)) {
        EXPECT_TRUE(validUtf8(name)) << "a character was cut";
    }
    std::string other = c.target;
    other.back() = other.back() == 'b' ? 'c' : 'b';
    EXPECT_NE(temporaryNameOf(other), name) << "two records share a temporary name";

    // And the record saves under that name, leaving nothing beside it.
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        TempFolder folder;
        FaultySystemCalls calls;
        if (!unnamed) calls.withoutUnnamedFiles();
        ScopedSystemCalls scoped(calls);
        const std::string path = folder.path(c.target);
        writeBytes(path, Bytes(52, 0x11));
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), kWrite));
        file.Write("new", 3);
        file.Close();
        EXPECT_EQ(readBytes(path), (Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(folder.names(), std::vector<std::string>{c.target});
    }
}

INSTANTIATE_TEST_SUITE_P(TemporaryFile, TemporaryName, ::testing::ValuesIn(kLongNames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
