// SPDX-License-Identifier: MIT
// set: read and verify, change only the given values, write as Save as does.
#include <sys/stat.h>

#include "CfgRun.h"
#include "record/EditorWindow.h"
#include "record/FileCommands.h"

namespace {

// Uses the CfgTest fixture as it is; the suite name only groups the set tests.
class CfgSetTest : public CfgTest {};

// The editor's side of Open: the path is chosen, messages are collected.
class OpeningWindow : public EditorWindow {
public:
    // chooseFile returns this path whatever its flag, so OnOpen reads that file without asking
    // anyone.
    explicit OpeningWindow(std::string path) : m_path(std::move(path)) {}
    std::optional<std::string> chooseFile(bool) override { return m_path; }
    // Messages are kept rather than shown, so a test can check that opening produced none.
    void showMessage(const std::string& text) override { m_messages.push_back(text); }
    // Both state hooks answer true, so nothing in the window stops OnOpen.
    bool showState() override { return true; }
    bool takeState() override { return true; }

    std::string m_path;
    std::vector<std::string> m_messages;
};

// Round trip across the two programs: set writes b.cfg from extreme values and non-ASCII text,
// then the editor's own OnOpen must read the same values back.
TEST_F(CfgSetTest, TheEditorOpensWhatSetWroteWithTheSameValues) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    // The title is given in UTF-8; é and € each fit one code page byte, so the stored title is
    // five bytes, as checked below.
    const CfgResult r =
        run({"set", file, "-o", path("b.cfg"), "--title", "Caf\u00e9 \u20ac", "--customer-id", "4294967295",
             "--key-addr", "7", "--hw-type", "0", "--style", "255", "--jpeg-addr", "-2147483648"});
    ASSERT_EQ(r.status, 0) << r.err;

    EditorState state;
    OpeningWindow window(path("b.cfg"));
    OnOpen(state, window);
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when a message exists.
    EXPECT_TRUE(window.m_messages.empty()) << window.m_messages.front();
    // 52 bytes is the full record length that show and set also require.
    EXPECT_EQ(state.m_fileLength, 52);
    EXPECT_EQ(state.m_values.titleName, "Caf\xe9 \x80");
    EXPECT_EQ(state.m_values.customerId, 4294967295u);
    EXPECT_EQ(state.m_values.keyAddr, 7u);
    EXPECT_EQ(state.m_values.hwType, 0);
    EXPECT_EQ(state.m_values.style, 255);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int; the
    // expression stays an int holding the lowest 32-bit value.
    EXPECT_EQ(state.m_values.jpegAddr, -2147483647 - 1);
}

// Without -o the input file itself is rewritten, and nothing is printed on standard output.
TEST_F(CfgSetTest, ChangesOnlyTheGivenValuesInPlace) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    // Spaces around a number are accepted: " 42 " stores 42.
    const CfgResult r = run({"set", file, "--key-addr", " 42 ", "--jpeg-addr", "-5", "--title", "xyz"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    ConfigValues expected = exampleValues();
    expected.keyAddr = 42;
    expected.jpegAddr = -5;
    expected.titleName = "xyz";
    // Comparing the whole file with storedRecord shows that the fields not named keep their
    // example values byte for byte.
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
}

// With -o the result goes to the named file, whatever its extension, and the input stays as it
// was.
TEST_F(CfgSetTest, WritesToOutputAndLeavesTheInputAlone) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    // Leading zeros are allowed: "007" stores 7.
    const CfgResult r = run({"set", file, "-o", path("b.sdx"), "--hw-type", "255", "--style", "007"});
    EXPECT_EQ(r.status, 0) << r.err;
    ConfigValues expected = exampleValues();
    expected.hwType = 255;
    expected.style = 7;
    EXPECT_EQ(readWholeFile(path("b.sdx")), storedRecord(expected));
    EXPECT_EQ(readWholeFile(file), storedRecord(exampleValues()));
}

// A record that verifies but holds bytes the editor never writes is rebuilt from its values when
// saved, so such bytes do not survive.
TEST_F(CfgSetTest, TakingAValueRewritesTheRecordInTheEditorsForm) {
    std::string bytes = storedRecord(exampleValues());
    bytes[42] = '\xfe';  // reserved byte 1, checksum adjusted: a valid record the editor would not build
    bytes[48] = static_cast<char>(bytes[48] - 1);
    const std::string file = writeBytes("a.cfg", bytes);
    // Setting style to 1 leaves every value as it was, yet the file still changes: the expected
    // bytes are the editor's form of the example, without the 0xfe reserved byte.
    EXPECT_EQ(run({"set", file, "--style", "1"}).status, 0);  // the value it holds already
    EXPECT_EQ(readWholeFile(file), storedRecord(exampleValues()));
}

TEST_F(CfgSetTest, NumbersFollowTheEditorsRules) {
    struct Case {
        const char* option;
        const char* text;
        // Exactly one of these member pointers is set in each case, picking the 32-bit or the
        // 8-bit field that the option writes.
        std::uint32_t ConfigValues::*u32;
        std::uint8_t ConfigValues::*u8;
        // long long holds every expected value of both field widths, including 4294967295.
        long long expected;
    };
    // Values above the range are clamped to the maximum rather than refused; a plus sign, tabs, a
    // leading newline and leading zeros are all accepted.
    const std::vector<Case> cases = {
        {"--customer-id", "4294967296", &ConfigValues::customerId, nullptr, 4294967295LL},
        {"--customer-id", "99999999999", &ConfigValues::customerId, nullptr, 4294967295LL},
        {"--key-addr", "+42", &ConfigValues::keyAddr, nullptr, 42},
        {"--key-addr", "\t7\t", &ConfigValues::keyAddr, nullptr, 7},
        {"--key-addr", "00", &ConfigValues::keyAddr, nullptr, 0},
        {"--hw-type", "255", nullptr, &ConfigValues::hwType, 255},
        {"--style", "\n5", nullptr, &ConfigValues::style, 5},
    };
    for (const Case& c : cases) {
        const std::string file = writeRecord("a.cfg", exampleValues());
        const CfgResult r = run({"set", file, c.option, c.text});
        EXPECT_EQ(r.status, 0) << c.option << " " << c.text << ": " << r.err;
        ConfigValues expected = exampleValues();
        // Applies the expected number through whichever member pointer the case filled, cut to
        // that field's width.
        if (c.u32) expected.*c.u32 = static_cast<std::uint32_t>(c.expected);
        if (c.u8) expected.*c.u8 = static_cast<std::uint8_t>(c.expected);
        EXPECT_EQ(readWholeFile(file), storedRecord(expected)) << c.option << " " << c.text;
    }
    // JPEG Addr is signed 32-bit, so it stays outside the table of unsigned fields: 2147483648,
    // one above its maximum, is stored as 2147483647.
    const std::string file = writeRecord("a.cfg", exampleValues());
    EXPECT_EQ(run({"set", file, "--jpeg-addr", "2147483648"}).status, 0);
    ConfigValues expected = exampleValues();
    expected.jpegAddr = 2147483647;
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
}

// Each refusal exits 65, prints "brevant-cfg: " with the field label and the editor's message,
// prints nothing on standard output, and leaves the input untouched.
TEST_F(CfgSetTest, RefusedValuesPrintTheLabelAndMessageAndWriteNothing) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const std::string longTitle(32, 'T');
    // "+0" and "-0" are refused although "+42" and "00" are taken. The last three cases show that
    // command-line order does not choose the field named: Customer ID "x" comes first, yet HW Type
    // is named, and Key Addr wins over the earlier JPEG Addr "y".
    const std::vector<Case> cases = {
        {{"--title", longTitle}, "Title Name: Please enter no more than 31 characters.\n"},
        {{"--customer-id", "-1"}, "Customer ID: Please enter a positive integer.\n"},
        {{"--key-addr", ""}, "Key Addr: Please enter a positive integer.\n"},
        {{"--key-addr", "+0"}, "Key Addr: Please enter a positive integer.\n"},
        {{"--key-addr", "0x10"}, "Key Addr: Please enter a positive integer.\n"},
        {{"--key-addr", "1 2"}, "Key Addr: Please enter a positive integer.\n"},
        {{"--hw-type", "256"}, "HW Type: Please enter an integer between 0 and 255.\n"},
        {{"--style", "abc"}, "Style: Please enter an integer between 0 and 255.\n"},
        {{"--jpeg-addr", "-0"}, "JPEG Addr: Please enter an integer.\n"},
        // Several bad values: the editor's order decides which one is named.
        {{"--customer-id", "x", "--hw-type", "abc", "--jpeg-addr", "y"},
         "HW Type: Please enter an integer between 0 and 255.\n"},
        {{"--jpeg-addr", "y", "--key-addr", "-5", "--style", "9"}, "Key Addr: Please enter a positive integer.\n"},
        {{"--title", longTitle, "--hw-type", "abc"}, "Title Name: Please enter no more than 31 characters.\n"},
    };
    for (const Case& c : cases) {
        const std::string file = writeRecord("a.cfg", exampleValues());
        std::vector<std::string> args{"set", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CfgResult r = run(args);
        EXPECT_EQ(r.status, 65) << c.message;
        EXPECT_EQ(r.err, "brevant-cfg: " + c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(readWholeFile(file), storedRecord(exampleValues())) << c.message;

        // Repeats the run with -o inserted after the input path; a refused value must not create
        // the output file either.
        args.insert(args.begin() + 2, {"-o", path("out.cfg")});
        r = run(args);
        EXPECT_EQ(r.status, 65) << c.message;
        EXPECT_FALSE(std::filesystem::exists(path("out.cfg"))) << c.message;
    }
}

// The 31-character limit counts code page bytes, not UTF-8 bytes: 31 euro signs take 93 bytes as
// given but 31 once stored, so they fit.
TEST_F(CfgSetTest, TitleLengthCountsBytesOfTheCodePage) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    std::string euros31;  // 31 euro signs: 93 bytes of UTF-8, 31 bytes in the code page
    for (int i = 0; i < 31; ++i) euros31 += "\u20ac";
    CfgResult r = run({"set", file, "--title", euros31});
    EXPECT_EQ(r.status, 0) << r.err;
    ConfigValues expected = exampleValues();
    expected.titleName = std::string(31, '\x80');
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));

    // One more character makes 32 code page bytes and is refused, leaving the 31-euro record from
    // the first run.
    r = run({"set", file, "--title", euros31 + "\u00e9"});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "brevant-cfg: Title Name: Please enter no more than 31 characters.\n");
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
}

// A title read from a record may fill all 32 bytes; set then refuses to keep it, even when only
// another field is changed, until --title replaces it.
TEST_F(CfgSetTest, ALongTitleReadFromTheRecordMustBeReplaced) {
    // Title field without a zero byte: decodes to 32 "A" and the "B" of customerId 66.
    std::uint8_t plain[ConfigRecord::kSize] = {};
    // The plain record: 32 'A' with no terminating zero, then customerId's low byte 66, and zeros
    // everywhere else.
    std::memset(plain, 'A', 32);
    plain[32] = 66;
    // The checksum covers the first 48 bytes and is stored low byte first at 48 and 49; it is
    // computed before invertBytes, which is applied to the whole record last.
    const std::uint32_t sum = computeChecksum(plain, 48);
    plain[48] = static_cast<std::uint8_t>(sum);
    plain[49] = static_cast<std::uint8_t>(sum >> 8);
    invertBytes(plain, ConfigRecord::kSize);
    const std::string original(reinterpret_cast<const char*>(plain), sizeof plain);
    const std::string file = writeBytes("long-title.cfg", original);

    CfgResult r = run({"set", file, "--style", "3"});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "brevant-cfg: Title Name: Please enter no more than 31 characters.\n");
    EXPECT_EQ(readWholeFile(file), original);

    r = run({"set", file, "--style", "3", "--title", "short"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Starting from a default ConfigValues means the zero bytes of the hand-made record must read
    // back as those defaults.
    ConfigValues expected;
    expected.titleName = "short";
    expected.customerId = 66;
    expected.style = 3;
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
}

// A record that fails its check, a file that is too short and a missing file are all refused
// before anything is written: no output is created and the input keeps its bytes.
TEST_F(CfgSetTest, RefusedInputIsNeverWritten) {
    const std::string zeros = writeBytes("zeros.cfg", std::string(52, '\0'));
    CfgResult r = run({"set", zeros, "--style", "1", "-o", path("out.cfg")});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "brevant-cfg: " + zeros + ": check data error!\n");
    EXPECT_FALSE(std::filesystem::exists(path("out.cfg")));

    const std::string shortFile = writeBytes("short.cfg", std::string(10, '\xff'));
    r = run({"set", shortFile, "--style", "1"});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(readWholeFile(shortFile), std::string(10, '\xff'));

    r = run({"set", path("missing.cfg"), "--style", "1"});
    // A missing input gives 66, unlike the 65 of a refused record, and set does not create it.
    EXPECT_EQ(r.status, 66);
    EXPECT_FALSE(std::filesystem::exists(path("missing.cfg")));
}

// Both a missing output folder and a read-only target exit 73 without changing the input.
TEST_F(CfgSetTest, OutputThatCannotBeCreatedExits73AndKeepsTheOldFile) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    CfgResult r = run({"set", file, "--style", "9", "-o", path("no-such-folder/out.cfg")});
    EXPECT_EQ(r.status, 73);
    // rfind at position 0 is a starts-with test; the text after "cannot be created: " is left
    // unchecked.
    EXPECT_EQ(r.err.rfind("brevant-cfg: " + path("no-such-folder/out.cfg") + ": cannot be created: ", 0), 0u) << r.err;

    // No write permission bit: read-only for everyone, root included.
    const std::string readOnly = writeRecord("ro.cfg", exampleValues());
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    r = run({"set", readOnly, "--style", "9"});
    EXPECT_EQ(r.status, 73);
    // The in-place rewrite fails here, and the file keeps the example bytes.
    EXPECT_EQ(readWholeFile(readOnly), storedRecord(exampleValues()));
}

// /dev/full accepts the open but fails every write, so this reaches the write error, exit 74; the
// test is skipped where the device is absent.
TEST_F(CfgSetTest, AFailedWriteExits74) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string file = writeRecord("a.cfg", exampleValues());
    const CfgResult r = run({"set", file, "-o", "/dev/full", "--style", "1"});
    EXPECT_EQ(r.status, 74);
    EXPECT_EQ(r.err.rfind("brevant-cfg: /dev/full: ", 0), 0u) << r.err;
}

}  // namespace
