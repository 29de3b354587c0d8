// SPDX-License-Identifier: MIT
// The Open command on real files: every way it can end, and what each leaves behind.
#include <sys/socket.h>
#include <sys/un.h>

#include <functional>

#include "CommandFixture.h"
#include "support/FaultySystemCalls.h"
#include "core/File.h"

namespace {

// Fixture for the Open tests: it can put untaken text into two fields, and it can check that the
// window's fields already match what a fresh show of the current state would write.
class OpenCommand : public CommandTest {
protected:
    // Text the user typed and never had taken; step 3 must replace it.
    void typeIntoFields() {
        // Only these two fields are overwritten. Later tests expect customerId to read "777"
        // again, which shows that a show of the state replaced the typed text.
        window.fields["titleName"] = "typed";
        window.fields["customerId"] = "typed";
    }

    void expectFieldsShowState() {
        // The fields are snapshotted, redrawn from the state by the fake's own showState, and
        // compared. Equality means the command left them exactly as a show of the final state
        // would.
        FakeEditorWindow::Fields shown = window.fields;
        window.showState();
        // Drops the "showState" entry that this helper's own call added, so later checks of
        // window.calls see only what the command did.
        window.calls.pop_back();
        EXPECT_EQ(window.fields, shown);
    }
};

// A nullopt answer makes the dialog return no path. The dialog is the only recorded call, and even
// the typed, untaken text stays in the fields.
TEST_F(OpenCommand, CancelledDialogChangesAndShowsNothing) {
    const EditorState before = state;
    typeIntoFields();
    const FakeEditorWindow::Fields fieldsBefore = window.fields;
    window.answers = {std::nullopt};
    OnOpen(state, window);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)"}));
    expectSameState(state, before);
    EXPECT_EQ(window.fields, fieldsBefore);
}

// One path that Open has to refuse; make builds it inside the given folder and returns it.
struct Unopenable {
    const char* name;
    std::function<std::string(const TempFolder&)> make;  // returns the path to choose
};

void PrintTo(const Unopenable& c, std::ostream* os) { *os << c.name; }

// Leaves a socket file at the path: binding a Unix stream socket creates the node, and closing the
// descriptor afterwards does not remove it, so the path stays a socket.
std::string makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sizeof sun_path - 1 bytes are copied, and the zero-initialised address supplies the
    // terminating zero; a longer path is cut.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!bound) throw std::runtime_error("bind " + path);
    return path;
}

class OpenUnopenable : public OpenCommand, public ::testing::WithParamInterface<Unopenable> {};

// For every case Open ends right after the dialog with the abort message. No showState is
// recorded, and the state and fields stay as they were.
TEST_P(OpenUnopenable, ShowsAbortAndChangesNothing) {
    const std::string path = GetParam().make(folder);
    const EditorState before = state;
    const FakeEditorWindow::Fields fieldsBefore = window.fields;
    window.answers = {path};
    OnOpen(state, window);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showMessage(abort!)"}));
    expectSameState(state, before);
    EXPECT_EQ(window.fields, fieldsBefore);
}

// Paths that name no openable regular file: a missing file, a missing folder, the folder itself, a
// FIFO, a socket, and /dev/zero, a character device with no end.
INSTANTIATE_TEST_SUITE_P(
    OpenCommand, OpenUnopenable,
    ::testing::Values(Unopenable{"MissingFile", [](const TempFolder& f) { return f.path("missing.cfg"); }},
                      Unopenable{"MissingFolder", [](const TempFolder& f) { return f.path("no/such.cfg"); }},
                      Unopenable{"Folder", [](const TempFolder& f) { return f.path(""); }},
                      Unopenable{"FifoWithoutWriter",  // opening it for reading would block
                                 [](const TempFolder& f) {
                                     ::mkfifo(f.path("pipe.cfg").c_str(), 0644);
                                     return f.path("pipe.cfg");
                                 }},
                      Unopenable{"Socket", [](const TempFolder& f) { return makeSocket(f.path("sock.cfg")); }},
                      Unopenable{"EndlessDevice", [](const TempFolder&) { return std::string("/dev/zero"); }}),
    [](const auto& info) { return info.param.name; });

// The lock is held only within the inner block. The same Open, run after the lock is released,
// takes the file's values, so the abort came from the lock and not from the file.
TEST_F(OpenCommand, FileLockedByAnotherProcessShowsAbort) {
    const std::string path = folder.path("held.cfg");
    writeBytes(path, storedBytes(valuesInFile()));
    const EditorState before = state;
    {
        LockHolder other(path);
        window.answers = {path};
        OnOpen(state, window);
    }
    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showMessage(abort!)"}));
    expectSameState(state, before);

    window.answers = {path};  // once released it opens
    OnOpen(state, window);
    EXPECT_EQ(state.m_values, valuesInFile());
}

struct WrongLength {
    const char* name;
    std::uint64_t size;
    std::int32_t shownLength;
};

void PrintTo(const WrongLength& c, std::ostream* os) { *os << c.name; }

class OpenWrongLength : public OpenCommand, public ::testing::WithParamInterface<WrongLength> {};

TEST_P(OpenWrongLength, ShowsLengthErrorAfterThePathAndKeepsRecordAndValues) {
    const WrongLength& c = GetParam();
    const std::string path = folder.path("wrong.cfg");
    // The file starts with a valid record, which must not be taken.
    Bytes bytes = storedBytes(valuesInFile());
    // Sizes up to 53 keep that many bytes, padding with 0xFF past the record's 52: 51 cuts the
    // valid record short, 53 adds one byte, and 0 leaves an empty file. Larger sizes also write 53
    // bytes here.
    bytes.resize(std::min<std::uint64_t>(c.size, 53), 0xFF);
    writeBytes(path, bytes);
    // Only sizes beyond 53 get here. truncate extends the file with a hole, for example to
    // 4294967348 bytes for k4GiB + 52, without writing that much data.
    if (c.size > bytes.size()) {
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.size)), 0);  // sparse
    }

    const EditorState before = state;
    typeIntoFields();
    window.answers = {path};
    OnOpen(state, window);

    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showState", "showMessage(Length Error!)"}));
    // fieldsAtMessage holds the fields as they were when showMessage ran. The input field already
    // names the path there, so the showState came before the message.
    ASSERT_EQ(window.fieldsAtMessage.size(), 1u);
    EXPECT_EQ(window.fieldsAtMessage[0]["input"], path);
    EXPECT_EQ(state.m_inputPath, path);
    // For the two sizes at or past 4 GiB the int32 length reads 2147483647. Taking the size modulo
    // 2^32 would give 0 and 52, and 52 would pass as a valid length.
    EXPECT_EQ(state.m_fileLength, c.shownLength);
    EXPECT_EQ(state.m_record, before.m_record);
    EXPECT_EQ(state.m_values, before.m_values);
    EXPECT_EQ(state.m_outputPath, before.m_outputPath);
    EXPECT_EQ(window.fields["titleName"], before.m_values.titleName);
    EXPECT_EQ(window.fields["customerId"], "777");
    expectFieldsShowState();
}

constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;

INSTANTIATE_TEST_SUITE_P(OpenCommand, OpenWrongLength,
                         ::testing::Values(WrongLength{"Empty", 0, 0}, WrongLength{"Of51", 51, 51},
                                           WrongLength{"Of53", 53, 53}, WrongLength{"Of4GiB", k4GiB, 2147483647},
                                           WrongLength{"Of4GiBPlus52", k4GiB + 52, 2147483647}),
                         [](const auto& info) { return info.param.name; });

// Flipping the low bit of byte 48 keeps the length right but makes the check data disagree. The
// record bytes are taken, while the values and shown fields stay the earlier ones.
TEST_F(OpenCommand, ChecksumMismatchShowsCheckDataErrorAndKeepsValues) {
    const std::string path = folder.path("bad.cfg");
    Bytes bytes = storedBytes(valuesInFile());
    bytes[48] ^= 0x01;
    writeBytes(path, bytes);
    const EditorState before = state;
    typeIntoFields();
    window.answers = {path};
    OnOpen(state, window);

    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"chooseFile(open)", "showState", "showMessage(check data error!)"}));
    EXPECT_EQ(state.m_inputPath, path);
    EXPECT_EQ(state.m_fileLength, 52);
    EXPECT_EQ(recordBuffer(), plainBytes(bytes));
    EXPECT_EQ(state.m_values, before.m_values);
    EXPECT_EQ(window.fieldsAtMessage[0]["input"], path);
    EXPECT_EQ(window.fields["titleName"], "earlier");
    EXPECT_EQ(window.fields["customerId"], "777");
    expectFieldsShowState();
}

// Success records two shows: the first comes after the path and length are taken, as in the error
// cases, and the second leaves the decoded values in the fields.
TEST_F(OpenCommand, ValidFileShowsItsValues) {
    const std::string path = folder.path("good.sdx");
    const Bytes bytes = storedBytes(valuesInFile());
    writeBytes(path, bytes);
    const EditorState before = state;
    window.answers = {path};
    OnOpen(state, window);

    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showState", "showState"}));
    EXPECT_EQ(state.m_inputPath, path);
    EXPECT_EQ(state.m_fileLength, 52);
    EXPECT_EQ(recordBuffer(), plainBytes(bytes));
    EXPECT_EQ(state.m_values, valuesInFile());
    EXPECT_EQ(state.m_outputPath, before.m_outputPath);
    EXPECT_EQ(window.fields["input"], path);
    EXPECT_EQ(window.fields["titleName"], valuesInFile().titleName);
    EXPECT_EQ(window.fields["jpegAddr"], "-2147483648");
    EXPECT_EQ(readBytes(path), bytes);  // reading leaves the file alone
}

// One injected failure and what Open must leave after it: the exception's cause and text, whether
// m_fileLength was set, and how many of the file's bytes reached m_record.
struct OpenFault {
    const char* name;
    Call call;
    int nth;
    int osError;
    std::size_t transfer;  // bytes per read before the failure (0: all)
    CFileException::Cause cause;
    const char* text;
    bool lengthKnown;             // step 4 completed
    std::size_t recordBytesRead;  // bytes of the file in m_record
};

void PrintTo(const OpenFault& c, std::ostream* os) { *os << c.name; }

class OpenFileError : public OpenCommand, public ::testing::WithParamInterface<OpenFault> {};

// Each failure comes after the file is open, so OnOpen throws CFileException to its caller instead
// of showing a message; returning without a throw fails the test.
TEST_P(OpenFileError, EndsTheCommandAndReachesTheCaller) {
    const OpenFault& c = GetParam();
    const std::string path = folder.path("faulty.cfg");
    const Bytes bytes = storedBytes(valuesInFile());
    writeBytes(path, bytes);
    const EditorState before = state;
    typeIntoFields();
    window.answers = {path};

    FaultySystemCalls faulty;
    faulty.failOn(c.call, c.osError, c.nth);
    // Each read returns at most transfer bytes. In ReadFailsAfter20Bytes the first read delivers
    // 20 bytes and the second read, the nth = 2 one, fails.
    faulty.limitTransfer(c.transfer);
    try {
        // The seam is installed inside the try, so its scope ends while the exception unwinds and
        // the checks below run on the real system calls.
        ScopedSystemCalls scope(faulty);
        OnOpen(state, window);
        ADD_FAILURE() << "no file error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetCause(), c.cause);
        EXPECT_EQ(e.GetOsError(), c.osError);
        EXPECT_STREQ(e.what(), c.text);
        std::string text;
        EXPECT_TRUE(e.GetErrorMessage(text));
        EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(faulty.fired());
    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showState"}));
    EXPECT_EQ(state.m_inputPath, path);
    EXPECT_EQ(window.fields["input"], path);
    EXPECT_EQ(window.fields["customerId"], "777");
    EXPECT_EQ(state.m_fileLength, c.lengthKnown ? 52 : before.m_fileLength);
    Bytes expectedRecord(before.m_record.begin(), before.m_record.end());
    // m_record is the old bytes with the first recordBytesRead file bytes over them: 0 when the
    // first read fails, 20 after the short read, and all 52 when only close fails.
    std::copy_n(bytes.begin(), c.recordBytesRead, expectedRecord.begin());
    EXPECT_EQ(recordBuffer(), expectedRecord);
    EXPECT_EQ(state.m_values, before.m_values);
    EXPECT_EQ(readBytes(path), bytes);
}

// EBADF maps to fileNotFound; ESTALE has no cause of its own and falls to the generic text.
INSTANTIATE_TEST_SUITE_P(
    OpenCommand, OpenFileError,
    ::testing::Values(OpenFault{"ReadFails", Call::read, 1, EIO, 0, CFileException::hardIO,
                                "A hardware I/O error was reported while accessing the file.", true, 0},
                      OpenFault{"ReadFailsAfter20Bytes", Call::read, 2, EIO, 20, CFileException::hardIO,
                                "A hardware I/O error was reported while accessing the file.", true, 20},
                      OpenFault{"ReadOnABadHandle", Call::read, 1, EBADF, 0, CFileException::fileNotFound,
                                "the file was not found.", true, 0},
                      OpenFault{"CloseFails", Call::close, 1, EIO, 0, CFileException::hardIO,
                                "A hardware I/O error was reported while accessing the file.", true, 52},
                      OpenFault{"CloseFailsUnlisted", Call::close, 1, ESTALE, 0, CFileException::genericException,
                                "An unknown error occurred while accessing the file.", true, 52}),
    [](const auto& info) { return info.param.name; });

// The length is measured when the file is opened: a failure there is one of opening.
TEST_F(OpenCommand, FileThatCannotBeMeasuredShowsAbort) {
    // A failing fstat ends Open with abort, as if opening failed, and it is not retried: exactly
    // one fstat call is counted.
    const std::string path = folder.path("faulty.cfg");
    writeBytes(path, storedBytes(valuesInFile()));
    const EditorState before = state;
    window.answers = {path};
    FaultySystemCalls faulty;
    faulty.failOn(Call::fstat, EIO);
    {
        ScopedSystemCalls scope(faulty);
        OnOpen(state, window);
    }
    EXPECT_TRUE(faulty.fired());
    EXPECT_EQ(faulty.count(Call::fstat), 1) << "the length query looked again";
    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showMessage(abort!)"}));
    expectSameState(state, before);
}

// With 51 bytes the length message is shown first. The EIO from the close that follows still
// escapes OnOpen, and the length 51 stays set.
TEST_F(OpenCommand, CloseFailingAfterLengthErrorReachesTheCaller) {
    const std::string path = folder.path("short.cfg");
    writeBytes(path, Bytes(51, 0xFF));
    const EditorState before = state;
    window.answers = {path};
    FaultySystemCalls faulty;
    faulty.failOn(Call::close, EIO);
    {
        ScopedSystemCalls scope(faulty);
        EXPECT_THROW(OnOpen(state, window), CFileException);
    }
    EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showState", "showMessage(Length Error!)"}));
    EXPECT_EQ(state.m_fileLength, 51);
    EXPECT_EQ(state.m_record, before.m_record);
    EXPECT_EQ(state.m_values, before.m_values);
}

TEST_F(OpenCommand, OpenAfterLengthErrorStillReadsTheNextFile) {
    // The wrong-sized file was closed: nothing holds it locked afterwards.
    const std::string path = folder.path("grows.cfg");
    writeBytes(path, Bytes(51, 0xFF));
    window.answers = {path};
    OnOpen(state, window);
    // The first Open ended with the length error. Rewriting the same path with a valid record and
    // opening again yields its values and a final showState.
    writeBytes(path, storedBytes(valuesInFile()));
    window.answers = {path};
    OnOpen(state, window);
    EXPECT_EQ(window.calls.back(), "showState");
    EXPECT_EQ(state.m_values, valuesInFile());
}

}  // namespace
