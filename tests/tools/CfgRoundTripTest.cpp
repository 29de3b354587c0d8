// SPDX-License-Identifier: MIT
// --from-json: what show --json prints goes back into set and new, through the editor's
// rules; an object that says something else is refused and nothing is written.
#include <nlohmann/json.hpp>

#include "CfgRun.h"

namespace {

using nlohmann::json;

// Runs show --json and feeds its output back through --from-json, both as processes.
class CfgRoundTripTest : public CfgTest {
protected:
    // A failed show is recorded, yet its output is still returned, so the step that reads it fails
    // too.
    std::string showJson(const std::string& file) {
        const CfgResult r = runProcess({"show", "--json", file});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    // `input` is piped to standard input, read when the arguments include "--from-json -".
    CfgResult fromJson(std::vector<std::string> args, const std::string& input) {
        ProcessSetup setup;
        setup.input = input;
        return runProcess(args, setup);
    }
};

TEST_F(CfgRoundTripTest, ShowThenSetChangesNothing) {
    // Every byte a title can hold, and a record whose reserved bytes the editor would clear.
    std::string bytes = storedRecord(exampleValues());
    // The two altered bytes must still leave a record that decodeRecord accepts, as the ASSERT
    // below requires.
    bytes[42] = '\xfe';
    bytes[48] = static_cast<char>(bytes[48] - 1);
    ConfigValues high = exampleValues();
    // Control bytes, bytes above 0x7f, a quote and a backslash: every kind the JSON text has to
    // escape or encode.
    high.titleName = "\x01\x1b\x7f\x80\x81\x9d\xa0\xff \"\\";
    high.customerId = 4294967295u;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int, so negating
    // it would not yield an int.
    high.jpegAddr = -2147483647 - 1;
    // The plain example, the extreme values and the altered record.
    for (const std::string& original : {storedRecord(exampleValues()), storedRecord(high), bytes}) {
        const std::string file = writeBytes("a.cfg", original);
        // -o sends the result to b.cfg, so the source file stays as it was, which the last check
        // confirms.
        const CfgResult r = fromJson({"set", file, "--from-json", "-", "-o", path("b.cfg")}, showJson(file));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        ConfigValues decoded;
        std::array<std::uint8_t, ConfigRecord::kSize> stored;
        std::copy(original.begin(), original.end(), stored.begin());
        ASSERT_TRUE(decodeRecord(stored, decoded));
        // Decoding and re-encoding the original gives the editor's form: identical for the first
        // two records, with the altered bytes normalised for the third.
        EXPECT_EQ(readWholeFile(path("b.cfg")), storedRecord(decoded)) << "the record in the editor's form";
        EXPECT_EQ(readWholeFile(file), original);
    }
}

TEST_F(CfgRoundTripTest, AnEditedValueLands) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    json edited = json::parse(showJson(file));
    // Only some keys change; the rest of the shown object is fed back as it stands.
    edited["keyAddr"] = 42;
    edited["titleName"] = "Caf\u00e9";
    edited.erase("titleHex");  // it would disagree with the new title
    const CfgResult r = fromJson({"set", file, "--from-json", "-"}, edited.dump());
    EXPECT_EQ(r.status, 0) << r.err;
    ConfigValues expected = exampleValues();
    expected.keyAddr = 42;
    // The JSON text "Café" arrives as UTF-8, yet the stored title holds the single byte 0xE9.
    expected.titleName = "Caf\xe9";
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
}

TEST_F(CfgRoundTripTest, ValuesLeftOutComeFromTheRecordOrAreEmptyAndOptionsWin) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    // JPEG Addr is given as text with spaces around it, Style as a number.
    writeWholeFile(path("values.json"), R"({"style": 5, "jpegAddr": "  -7 "})");

    // Style comes from the file, --jpeg-addr 8 overrides the object's -7, and every other value
    // comes from the existing record.
    CfgResult r = runProcess({"set", file, "--from-json", path("values.json"), "--jpeg-addr", "8"});
    EXPECT_EQ(r.status, 0) << r.err;
    ConfigValues expected = exampleValues();
    expected.style = 5;
    expected.jpegAddr = 8;
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));

    // For new, values the object leaves out come from the empty values rather than from any file.
    r = runProcess({"new", path("new.cfg"), "--from-json", path("values.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    expected = ConfigValues{};
    expected.style = 5;
    expected.jpegAddr = -7;  // typed text follows the editor's number rule
    EXPECT_EQ(readWholeFile(path("new.cfg")), storedRecord(expected));

    // The whole shown object fed to new rebuilds the same bytes the file holds.
    r = fromJson({"new", "-", "--from-json", "-"}, json::parse(showJson(file)).dump());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, readWholeFile(file)) << "new - writes the record to standard output";
}

// --title replaces the object's title in whichever form it came: its bytes (titleHex)
// must not outlive it.
TEST_F(CfgRoundTripTest, TheTitleOptionWinsOverEitherFormOfTheTitle) {
    // The braced list holds const char pointers; declaring `object` as std::string by value makes
    // each one a string.
    for (const std::string object : {R"({"titleHex": "e9e9e9"})", R"({"titleName": "\u00e9\u00e9\u00e9"})",
                                     R"({"titleName": "\u00e9\u00e9\u00e9", "titleHex": "e9e9e9"})"}) {
        // Rewritten each round because set changes the file in place.
        const std::string file = writeRecord("a.cfg", exampleValues());
        const CfgResult r = fromJson({"set", file, "--from-json", "-", "--title", "Gate"}, object);
        EXPECT_EQ(r.status, 0) << r.err;
        ConfigValues expected = exampleValues();
        expected.titleName = "Gate";
        EXPECT_EQ(readWholeFile(file), storedRecord(expected)) << object;
    }
}

// Objects --from-json refuses: exit 65, the reason on standard error, nothing written.
struct RefusedCase {
    // Used as the test name.
    const char* name;
    std::string input;
    // Only a substring that stderr must contain, so the parser's own detail after "not one JSON
    // object: " may vary.
    std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Two objects in one input or a 0xff byte inside a string fail as JSON; 30000 nested brackets are
// still named by kind; 1e400 exceeds a double; objects that show --json prints for an unreadable
// file or a checksum mismatch carry no usable record; a valid object padded past 65536 bytes is
// refused by size alone, and the diagnostic names "-".
const RefusedCase kRefused[] = {
    {"notJson", "{\"style\": ", "not one JSON object: "},
    {"twoObjects", "{}\n{}\n", "not one JSON object: "},
    {"array", "[1]", "not a JSON object"},
    {"unknownKey", R"({"customerID": 5})", "unknown key \"customerID\""},
    {"wrongKind", R"({"style": true})", "\"style\" is neither a number nor a text"},
    {"titleDisagrees", R"({"titleName": "abc", "titleHex": "616264"})", "disagree"},
    {"badHex", R"({"titleHex": "6"})", "\"titleHex\" is not pairs of hex digits"},
    {"zeroInTitle", R"({"titleName": "a\u0000b"})", "\"titleName\" holds a zero byte"},
    {"unreadRecord", R"({"file": "x.cfg", "error": "cannot be opened: No such file or directory"})",
     "the object holds no record: cannot be opened"},
    {"checksumMismatch", R"({"file": "x.cfg", "length": 52, "checksum": "mismatch"})", "checksum does not hold"},
    {"refusedValue", R"({"hwType": 256})", "HW Type: Please enter an integer between 0 and 255."},
    {"fraction", R"({"keyAddr": 1.5})", "Key Addr: Please enter a positive integer."},
    {"exponent", R"({"jpegAddr": 1e3})", "JPEG Addr: Please enter an integer."},
    {"numberBeyondADouble", R"({"customerId": 1e400})", "\"customerId\": the number 1e400 is out of any range"},
    {"deepArrays", "{\"style\": " + std::string(30000, '[') + std::string(30000, ']') + "}",
     "\"style\" holds an array; a record's values are numbers and texts"},
    {"nestedObject", R"({"error": {"e": 1}})", "\"error\" holds an object"},
    {"repeatedKey", R"({"style": 1, "style": 2})", "\"style\" is given twice"},
    {"brokenUtf8", "{\"titleName\": \"\xff\"}", "not one JSON object: "},
    {"beyondTheLimit", R"({"style": 1})" + std::string(70000, ' '), "-: longer than 65536 bytes"},
};

class CfgRoundTripRefused : public CfgRoundTripTest, public testing::WithParamInterface<RefusedCase> {};

// The same input goes through set and new, because both share --from-json.
TEST_P(CfgRoundTripRefused, WritesNothing) {
    const RefusedCase& c = GetParam();
    const std::string file = writeRecord("a.cfg", exampleValues());
    CfgResult r = fromJson({"set", file, "--from-json", "-"}, c.input);
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err.rfind("brevant-cfg: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // The refused set leaves the record byte for byte as it was.
    EXPECT_EQ(readWholeFile(file), storedRecord(exampleValues()));

    r = fromJson({"new", path("new.cfg"), "--from-json", "-"}, c.input);
    EXPECT_EQ(r.status, 65);
    // The refused new leaves no file under the new name.
    EXPECT_FALSE(std::filesystem::exists(path("new.cfg")));
}

INSTANTIATE_TEST_SUITE_P(Objects, CfgRoundTripRefused, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(CfgRoundTripTest, AJsonFileThatCannotBeOpenedExits66) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    // An unreadable --from-json file is missing input (66), not a refused object (65).
    const CfgResult r = runProcess({"set", file, "--from-json", path("missing.json")});
    EXPECT_EQ(r.status, 66);
    // The diagnostic is the path followed by "cannot be opened: " and the C library's text for the
    // error.
    EXPECT_EQ(r.err, "brevant-cfg: " + path("missing.json") + ": cannot be opened: No such file or directory\n");
}

}  // namespace
