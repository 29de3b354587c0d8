// SPDX-License-Identifier: MIT
// The Save-as command on real files: every way it can end, what it leaves in the
// state and the window, and that the file on disk is whole or untouched.
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "CommandFixture.h"
#include "support/FaultySystemCalls.h"
#include "core/File.h"

namespace {

// A cancelled dialog still follows takeState. The typed values and output path are in the state,
// but m_record and the fields are unchanged and nothing is written.
TEST_F(SaveAsCommand, CancelledDialogKeepsWhatWasTakenAndWritesNothing) {
    const auto record = state.m_record;
    const FakeEditorWindow::Fields fieldsBefore = window.fields;
    window.answers = {std::nullopt};
    OnSaveAs(state, window);
    EXPECT_EQ(window.calls, (Calls{"takeState", "chooseFile(save)"}));
    EXPECT_EQ(state.m_values, typedValues());
    EXPECT_EQ(state.m_outputPath, "/typed/output.cfg");
    EXPECT_EQ(state.m_record, record);
    EXPECT_EQ(window.fields, fieldsBefore);
    expectFolderHolds({});
}

// Fields are taken in exchange order: titleName, hwType, keyAddr, style, customerId, jpegAddr.
// Refusing keyAddr keeps the typed titleName and hwType and the earlier values from keyAddr on.
TEST_F(SaveAsCommand, CancelledAfterARefusedFieldKeepsWhatWasTakenBeforeIt) {
    window.fields["keyAddr"] = "-5";
    const FakeEditorWindow::Fields fieldsBefore = window.fields;
    window.answers = {std::nullopt};
    OnSaveAs(state, window);
    EXPECT_EQ(window.calls, (Calls{"takeState", "refused(keyAddr)", "chooseFile(save)"}));
    EXPECT_EQ(window.validationMessages, std::vector<std::string>{"Please enter a positive integer."});
    ConfigValues expected = valuesBefore();
    expected.titleName = typedValues().titleName;
    expected.hwType = typedValues().hwType;
    EXPECT_EQ(state.m_values, expected);
    EXPECT_EQ(window.fields, fieldsBefore);
    expectFolderHolds({});
}

// A save target: its name in the folder, whether oldFile creates it first, and its expected
// permission bits.
struct Target {
    const char* name;
    const char* fileName;
    bool existing;
    mode_t modeAfter;  // a new file gets 0666 less the umask; an old one keeps its mode
};

void PrintTo(const Target& c, std::ostream* os) { *os << c.name; }

class SaveAsTarget : public SaveAsCommand, public ::testing::WithParamInterface<Target> {};

// After a save the file holds exactly the stored form of the typed values and has the expected
// mode. It is the folder's only entry, so no temporary file remains.
TEST_P(SaveAsTarget, WritesExactlyTheStoredRecordAndShowsTheState) {
    const Target& c = GetParam();
    const std::string path = c.existing ? oldFile(c.fileName, c.modeAfter) : folder.path(c.fileName);
    window.answers = {path};
    OnSaveAs(state, window);

    EXPECT_EQ(window.calls, kSaved);
    const Bytes stored = storedBytes(typedValues());
    EXPECT_EQ(readBytes(path), stored);
    // & 07777 drops the file-type bits; with a umask of 022, a new file's 0666 gives 0644.
    EXPECT_EQ(modeOf(path) & 07777, c.modeAfter);
    EXPECT_TRUE(S_ISREG(modeOf(path)));
    // recordBuffer holds the stored form here, the same bytes that were written to disk.
    EXPECT_EQ(recordBuffer(), stored);
    EXPECT_EQ(state.m_values, typedValues());
    EXPECT_EQ(state.m_outputPath, path);
    EXPECT_EQ(window.fields["output"], path);
    expectFolderHolds({c.fileName});
}

INSTANTIATE_TEST_SUITE_P(SaveAsCommand, SaveAsTarget,
                         ::testing::Values(Target{"NewFile", "new.cfg", false, 0644},
                                           Target{"NameWithoutExtension", "plain", false, 0644},
                                           Target{"ExistingFileIsReplaced", "old.sdx", true, 0640},
                                           Target{"ExistingFileKeepsOddMode", "odd.cfg", true, 0602}),
                         [](const auto& info) { return info.param.name; });

// The two answers serve the two dialogs. Values are reset to defaults before Open, so matching
// typedValues shows they came from the file.
TEST_F(SaveAsCommand, SavedFileOpensToTheSameValues) {
    const std::string path = folder.path("round.cfg");
    window.answers = {path, path};
    OnSaveAs(state, window);
    state.m_values = ConfigValues{};
    window.calls.clear();
    OnOpen(state, window);
    EXPECT_EQ(window.calls, (Calls{"chooseFile(open)", "showState", "showState"}));
    EXPECT_EQ(state.m_values, typedValues());
    EXPECT_EQ(state.m_fileLength, 52);
}

// "12x" refuses customerId. jpegAddr, which comes after it in exchange order, also keeps its
// earlier value; the file gets that mix and the fields are redrawn from it.
TEST_F(SaveAsCommand, RefusedNumberSavesTheEarlierValuesAndShowsThemAgain) {
    window.fields["customerId"] = "12x";
    const std::string path = folder.path("partly.cfg");
    window.answers = {path};
    OnSaveAs(state, window);

    EXPECT_EQ(window.calls, (Calls{"takeState", "refused(customerId)", "chooseFile(save)", "showState"}));
    ConfigValues expected = typedValues();  // taken up to the refused field
    expected.customerId = valuesBefore().customerId;
    expected.jpegAddr = valuesBefore().jpegAddr;
    EXPECT_EQ(state.m_values, expected);
    EXPECT_EQ(readBytes(path), storedBytes(expected));
    EXPECT_EQ(window.fields["customerId"], "777");
    EXPECT_EQ(window.fields["jpegAddr"], "-300");
}

// titleName is first in exchange order, so refusing a 40-character title keeps every earlier
// value, including the long title in the state. The file gets the title cut to 31 characters, and
// the field still shows all 40.
TEST_F(SaveAsCommand, LongTitleFromOpenIsCutInTheFileAndShownWhole) {
    const std::string longTitle(40, 'L');
    state.m_values.titleName = longTitle;
    window.fields["titleName"] = longTitle;
    const std::string path = folder.path("long.cfg");
    window.answers = {path};
    OnSaveAs(state, window);

    EXPECT_EQ(window.calls, (Calls{"takeState", "refused(titleName)", "chooseFile(save)", "showState"}));
    EXPECT_EQ(window.validationMessages, std::vector<std::string>{"Please enter no more than 31 characters."});
    ConfigValues expected = valuesBefore();
    expected.titleName = longTitle;
    EXPECT_EQ(state.m_values, expected);
    ConfigValues inFile = expected;
    inFile.titleName.resize(31);
    EXPECT_EQ(readBytes(path), storedBytes(inFile));
    EXPECT_EQ(window.fields["titleName"], longTitle);
    // hwType shows the earlier 4, not the typed value, because taking stopped at the title.
    EXPECT_EQ(window.fields["hwType"], "4");
}

// The window's fields are taken by the editor's own rules and messages: blanks around a
// number, clamping, the 31 characters a number field is read from, and its refusals.
struct NumberRuleCase {
    const char* name;
    const char* field;  // its name in the window
    std::string text;
    const char* refusal;                       // the editor's message; none when taken
    std::function<void(ConfigValues&)> taken;  // what the take makes of typedValues()
};

void PrintTo(const NumberRuleCase& c, std::ostream* os) { *os << c.name; }

class SaveAsNumberRule : public SaveAsCommand, public ::testing::WithParamInterface<NumberRuleCase> {};

// One field is set and the rest stay typedValues; taken(expected) gives what the state and file
// must hold. A refusal adds its refused call and exactly one message.
TEST_P(SaveAsNumberRule, TakesTheFieldAsTheEditorDoes) {
    const NumberRuleCase& c = GetParam();
    window.fields[c.field] = c.text;
    const std::string path = folder.path("rule.cfg");
    window.answers = {path};
    OnSaveAs(state, window);

    ConfigValues expected = typedValues();
    c.taken(expected);
    EXPECT_EQ(state.m_values, expected);
    EXPECT_EQ(readBytes(path), storedBytes(expected));
    if (c.refusal) {
        EXPECT_EQ(window.calls,
                  (Calls{"takeState", std::string("refused(") + c.field + ")", "chooseFile(save)", "showState"}));
        EXPECT_EQ(window.validationMessages, std::vector<std::string>{c.refusal});
    } else {
        EXPECT_EQ(window.calls, kSaved);
        EXPECT_TRUE(window.validationMessages.empty());
    }
}

// Refused at style: customerId and jpegAddr, after it, keep their earlier values too.
void keepFromStyleOn(ConfigValues& v) {
    v.style = valuesBefore().style;
    v.customerId = valuesBefore().customerId;
    v.jpegAddr = valuesBefore().jpegAddr;
}

// Worked cases: 99999999999 exceeds the uint32 range and is clamped to 4294967295. "-7" plus 29
// blanks is 31 characters, so the trailing x is not read. 256 is refused for the byte style, and
// "-0" is refused outright.
INSTANTIATE_TEST_SUITE_P(
    SaveAsCommand, SaveAsNumberRule,
    ::testing::Values(NumberRuleCase{"BlanksAroundANumber", "keyAddr", " \t65536 \t", nullptr,
                                     [](ConfigValues& v) { v.keyAddr = 65536; }},
                      NumberRuleCase{"BeyondTheRangeIsClamped", "customerId", "99999999999", nullptr,
                                     [](ConfigValues& v) { v.customerId = 4294967295u; }},
                      NumberRuleCase{"OnlyTheFirst31CharactersAreRead", "jpegAddr", "-7" + std::string(29, ' ') + "x",
                                     nullptr, [](ConfigValues& v) { v.jpegAddr = -7; }},
                      NumberRuleCase{"ByteAbove255IsRefused", "style", "256",
                                     "Please enter an integer between 0 and 255.", keepFromStyleOn},
                      NumberRuleCase{"MinusZeroIsRefused", "jpegAddr", "-0", "Please enter an integer.",
                                     [](ConfigValues& v) { v.jpegAddr = valuesBefore().jpegAddr; }}),
    [](const auto& info) { return info.param.name; });

// An existing or impossible path that Save as must refuse, and whether a regular old file there
// must stay unchanged.
struct Refused {
    const char* name;
    std::function<std::string(const TempFolder&, const Bytes&)> make;  // the path to choose
    bool oldFileStays;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

std::string existingWithMode(const TempFolder& f, const Bytes& bytes, mode_t mode) {
    const std::string path = f.path("old.cfg");
    // The file is written before chmod, so modes 0444 and 0 cannot block writing it.
    writeBytes(path, bytes);
    ::chmod(path.c_str(), mode);
    return path;
}

class SaveAsRefused : public SaveAsCommand, public ::testing::WithParamInterface<Refused> {};

// A refusal shows abort after the dialog. The record was already encoded and the path stored in
// m_outputPath, but the output field is not redrawn and no entry is added or removed.
TEST_P(SaveAsRefused, ShowsAbortAndLeavesFileAndOutputField) {
    const Refused& c = GetParam();
    const std::string path = c.make(folder, m_oldBytes);
    const mode_t modeBefore = modeOf(path);
    const auto namesBefore = folder.names();
    window.answers = {path};
    OnSaveAs(state, window);

    EXPECT_EQ(window.calls, kAborted);
    EXPECT_EQ(recordBuffer(), storedBytes(typedValues()));
    EXPECT_EQ(state.m_outputPath, path);
    EXPECT_EQ(window.fields["output"], "/typed/output.cfg");
    expectFolderHolds(namesBefore);
    if (c.oldFileStays) {
        EXPECT_EQ(readBytes(path), m_oldBytes);
        EXPECT_EQ(modeOf(path), modeBefore);
    }

    // The refused path appears in the output field at the next Open that opens a file.
    const std::string other = folder.path("other.cfg");
    writeBytes(other, storedBytes(valuesInFile()));
    // The next Open that opens a file shows the state again, so the stored refused path reaches
    // the output field.
    window.answers = {other};
    OnOpen(state, window);
    EXPECT_EQ(window.fields["output"], path);
    ::unlink(other.c_str());
}

// The folder, FIFO and missing-folder cases have no regular old file to compare, so oldFileStays
// is false for them.
INSTANTIATE_TEST_SUITE_P(
    SaveAsCommand, SaveAsRefused,
    ::testing::Values(
        // No write bit: read-only for root too.
        Refused{"ReadOnlyFile", [](const TempFolder& f, const Bytes& b) { return existingWithMode(f, b, 0444); }, true},
        Refused{"NoPermissionsAtAll", [](const TempFolder& f, const Bytes& b) { return existingWithMode(f, b, 0); },
                true},
        Refused{"Folder",
                [](const TempFolder& f, const Bytes&) {
                    ::mkdir(f.path("dir.cfg").c_str(), 0755);
                    return f.path("dir.cfg");
                },
                false},
        Refused{"FifoWithoutReader",  // opening it for writing would block
                [](const TempFolder& f, const Bytes&) {
                    ::mkfifo(f.path("pipe.cfg").c_str(), 0644);
                    return f.path("pipe.cfg");
                },
                false},
        Refused{"MissingFolder", [](const TempFolder& f, const Bytes&) { return f.path("no/such.cfg"); }, false}),
    [](const auto& info) { return info.param.name; });

// Another process holding the lock makes Save as abort, leaving the old file and the folder as
// they were.
TEST_F(SaveAsCommand, FileLockedByAnotherProcessShowsAbort) {
    const std::string path = oldFile("held.cfg");
    {
        LockHolder other(path);
        window.answers = {path};
        OnSaveAs(state, window);
    }
    EXPECT_EQ(window.calls, kAborted);
    expectOldFile(path);
    expectFolderHolds({"held.cfg"});
}

// Saving through a link keeps the link and its relative text and writes the target, which keeps
// its 0640 mode; only the two names remain.
TEST_F(SaveAsCommand, SymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    const std::string target = oldFile("real.cfg");
    const std::string link = folder.path("link.cfg");
    ASSERT_EQ(::symlink("real.cfg", link.c_str()), 0);
    window.answers = {link};
    OnSaveAs(state, window);

    EXPECT_EQ(window.calls, kSaved);
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(std::filesystem::read_symlink(link), "real.cfg");
    EXPECT_EQ(readBytes(target), storedBytes(typedValues()));
    EXPECT_EQ(modeOf(target) & 07777, 0640u);
    EXPECT_EQ(state.m_outputPath, link);
    expectFolderHolds({"real.cfg", "link.cfg"});
}

// A dangling link is followed: the file it names is created, and the link stays a link.
TEST_F(SaveAsCommand, DanglingLinkCreatesTheFileItNames) {
    const std::string link = folder.path("link.cfg");
    ASSERT_EQ(::symlink("made.cfg", link.c_str()), 0);
    window.answers = {link};
    OnSaveAs(state, window);
    EXPECT_EQ(window.calls, kSaved);
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(readBytes(folder.path("made.cfg")), storedBytes(typedValues()));
}

// Both names still share one inode with link count 2, so the file was rewritten in place; a new
// file renamed over it would have its own inode.
TEST_F(SaveAsCommand, HardLinksStayJoined) {
    const std::string first = oldFile("first.cfg");
    const std::string second = folder.path("second.cfg");
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    window.answers = {first};
    OnSaveAs(state, window);

    EXPECT_EQ(window.calls, kSaved);
    EXPECT_EQ(readBytes(second), storedBytes(typedValues()));
    struct ::stat a {
    }, b{};
    ::stat(first.c_str(), &a);
    ::stat(second.c_str(), &b);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_nlink, 2u);
    expectFolderHolds({"first.cfg", "second.cfg"});
}

TEST_F(SaveAsCommand, FifoWithAReaderIsWrittenDirectly) {
    const std::string path = folder.path("pipe.cfg");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // O_NONBLOCK lets the test open the reading end before any writer exists. With a reader
    // present, opening for writing does not block.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    window.answers = {path};
    OnSaveAs(state, window);
    EXPECT_EQ(window.calls, kSaved);
    Bytes received(64);
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    // One read returns exactly the 52-byte stored record and nothing more.
    ASSERT_EQ(n, 52);
    received.resize(52);
    EXPECT_EQ(received, storedBytes(typedValues()));
    expectFolderHolds({"pipe.cfg"});
}

// Writing /dev/full fails with ENOSPC, which reaches the caller as diskFull naming the full path.
// No showState follows, and m_outputPath changes while the output field does not.
TEST_F(SaveAsCommand, FullDeviceGivesDiskFullWithTheFullPath) {
    // Where /dev/full is missing, saving would rightly create a file there: don't.
    if (!S_ISCHR(modeOf("/dev/full"))) GTEST_SKIP() << "/dev/full is not a device here";
    window.answers = {std::string("/dev/full")};
    try {
        OnSaveAs(state, window);
        ADD_FAILURE() << "no file error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetCause(), CFileException::diskFull);
        EXPECT_EQ(e.GetOsError(), ENOSPC);
        EXPECT_STREQ(e.what(), "Disk full while accessing /dev/full.");
    }
    EXPECT_EQ(window.calls, (Calls{"takeState", "chooseFile(save)"}));
    EXPECT_EQ(state.m_outputPath, "/dev/full");
    EXPECT_EQ(window.fields["output"], "/typed/output.cfg");
    EXPECT_EQ(recordBuffer(), storedBytes(typedValues()));
}

}  // namespace
