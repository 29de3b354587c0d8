// SPDX-License-Identifier: MIT
// --json: one object per file per line whatever the number of files, parsed back; file
// names that are not UTF-8 keep their bytes.
#include <nlohmann/json.hpp>

#include <sstream>

#include "CfgRun.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Kept in the order printed.
std::vector<ordered_json> jsonLines(const std::string& text) {
    std::vector<ordered_json> objects;
    std::istringstream in(text);
    // Parsed as ordered_json so each object keeps its keys in printed order for keysOf; a line
    // that is not JSON throws and fails the test.
    for (std::string line; std::getline(in, line);) objects.push_back(ordered_json::parse(line));
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "every line ends";
    return objects;
}

std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    // items() on an ordered_json yields keys in insertion order, here the order the command
    // printed them.
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

using Keys = std::vector<std::string>;

// What each command prints about each kind of file: the keys, in order.
struct ShapeCase {
    const char* command;
    // The expected keys, in order, for a good record, a checksum mismatch, a file of the wrong
    // length and a file that cannot be opened.
    Keys good, mismatch, shortFile, missing;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.command; }

// show reports values only for a good record; dump keeps stored and plain for a short file but
// drops both checksum keys; only the missing file has no length.
const ShapeCase kShapes[] = {
    {"show",
     {"file", "length", "checksum", "titleName", "customerId", "keyAddr", "hwType", "style", "jpegAddr", "titleHex"},
     {"file", "length", "checksum"},
     {"file", "length", "error"},
     {"file", "error"}},
    {"verify",
     {"file", "length", "checksum"},
     {"file", "length", "checksum"},
     {"file", "length", "error"},
     {"file", "error"}},
    {"dump",
     {"file", "length", "stored", "plain", "checksumComputed", "checksumStored", "verdict"},
     {"file", "length", "stored", "plain", "checksumComputed", "checksumStored", "verdict"},
     {"file", "length", "stored", "plain", "verdict"},
     {"file", "verdict"}},
};

class CfgJsonShape : public CfgTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(CfgJsonShape, OneObjectPerFileOnItsOwnLine) {
    const ShapeCase& c = GetParam();
    const std::string good = writeRecord("good.cfg", exampleValues());
    // Fifty-two zeros fail the checksum, and forty bytes are a length error.
    const std::string zeros = writeBytes("zeros.cfg", std::string(52, '\0'));
    const std::string shortFile = writeBytes("short.cfg", std::string(40, '\xff'));
    const std::string missing = path("missing.cfg");

    const CfgResult one = runProcess({c.command, "--json", good});
    EXPECT_EQ(one.status, 0) << one.err;
    const std::vector<ordered_json> single = jsonLines(one.out);
    ASSERT_EQ(single.size(), 1u) << one.out;
    EXPECT_EQ(keysOf(single[0]), c.good);
    EXPECT_EQ(single[0].at("file"), good);

    const CfgResult many = runProcess({c.command, "--json", good, zeros, shortFile, missing});
    EXPECT_EQ(many.status, 66);  // the missing file outranks the refused records
    // With --json every failure goes into its file's object, so nothing is printed on standard
    // error.
    EXPECT_EQ(many.err, "");
    const std::vector<ordered_json> all = jsonLines(many.out);
    ASSERT_EQ(all.size(), 4u) << many.out;
    // A good record is reported identically alone and in a batch.
    EXPECT_EQ(all[0], single[0]);
    EXPECT_EQ(keysOf(all[1]), c.mismatch);
    EXPECT_EQ(keysOf(all[2]), c.shortFile);
    EXPECT_EQ(keysOf(all[3]), c.missing);
    EXPECT_EQ(all[1].at("file"), zeros);
    EXPECT_EQ(all[2].at("length"), 40);
    EXPECT_EQ(all[3].at("file"), missing);
}

INSTANTIATE_TEST_SUITE_P(Commands, CfgJsonShape, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.command; });

class CfgJsonTest : public CfgTest {};

TEST_F(CfgJsonTest, ValuesAndBytesReadBackAsTheyAre) {
    ConfigValues v = exampleValues();
    // The bytes e9 and 80 are not UTF-8. show gives the title as text decoded byte by byte (é and
    // €), while titleHex keeps the raw bytes 43 61 66 e9 20 80.
    v.titleName = "Caf\xe9 \x80";
    v.customerId = 4294967295u;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int; both numbers
    // are the extremes of their 32-bit types.
    v.jpegAddr = -2147483647 - 1;
    const std::string file = writeRecord("a.cfg", v);

    const json shown = json::parse(runProcess({"show", "--json", file}).out);
    EXPECT_EQ(shown.at("titleName"), "Caf\u00e9 \u20ac");
    EXPECT_EQ(shown.at("titleHex"), "436166e92080");
    EXPECT_EQ(shown.at("customerId"), 4294967295u);
    EXPECT_EQ(shown.at("jpegAddr"), -2147483648LL);

    const json dumped = json::parse(runProcess({"dump", "--json", file}).out);
    std::string stored;
    // Two lowercase hex digits per byte of the record as written to disk; dump's "stored" must
    // match it byte for byte.
    for (unsigned char b : storedRecord(v)) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        stored += hex;
    }
    EXPECT_EQ(dumped.at("stored"), stored);
    // The first six plain bytes are the title bytes, the same bytes that titleHex gives.
    EXPECT_EQ(dumped.at("plain").get<std::string>().substr(0, 12), "436166e92080");
    EXPECT_EQ(dumped.at("checksumComputed"), dumped.at("checksumStored"));
    EXPECT_EQ(dumped.at("verdict"), "ok");
}

// Names as the file system holds them: bytes, not necessarily UTF-8.
struct NameCase {
    const char* name;
    std::string fileName;
    // Each byte that is not valid UTF-8 becomes one U+FFFD, so a\x80\x80 gives two. Control
    // characters are valid UTF-8, kept as they are and escaped by JSON.
    std::string marked;  // what "file" holds
    // Whether fileHex is added with the name's exact bytes; this holds only where "file" had bytes
    // replaced.
    bool hasHex;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNames[] = {
    {"utf8", "caf\u00e9.cfg", "caf\u00e9.cfg", false},
    {"latin1", "caf\xe9.cfg", "caf\ufffd.cfg", true},
    {"strayContinuation", "a\x80\x80.cfg", "a\ufffd\ufffd.cfg", true},
    {"controlCharacters", "line\nbreak\x1b.cfg", "line\nbreak\x1b.cfg", false},
};

class CfgJsonNames : public CfgTest, public testing::WithParamInterface<NameCase> {};

TEST_P(CfgJsonNames, SurviveTheTripThroughJson) {
    const NameCase& c = GetParam();
    const std::string file = writeRecord(c.fileName, exampleValues());
    for (const char* command : {"show", "verify", "dump"}) {
        const CfgResult r = runProcess({command, "--json", file});
        EXPECT_EQ(r.status, 0) << command << r.err;
        const json j = json::parse(r.out);  // valid JSON whatever the name
        // path() because "file" holds the full name that writeRecord returned.
        EXPECT_EQ(j.at("file"), path(c.marked)) << command;
        ASSERT_EQ(j.contains("fileHex"), c.hasHex) << command;
        if (!c.hasHex) continue;
        std::string hex;
        // The hex covers the whole path, folder included, not only the last name.
        for (unsigned char b : file) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", b);
            hex += digits;
        }
        EXPECT_EQ(j.at("fileHex"), hex) << command;
    }

    // apply finds the same file again from what show printed, and only that file.
    json line = json::parse(runProcess({"show", "--json", file}).out);
    // For the latin1 and stray-continuation names, "file" names no existing file, so the record
    // can be reached only through fileHex. Changing style alone must leave every other value as
    // written.
    line["style"] = 9;
    ProcessSetup setup;
    setup.input = line.dump() + "\n";
    const CfgResult applied = runProcess({"apply"}, setup);
    EXPECT_EQ(applied.status, 0) << applied.err;
    ConfigValues expected = exampleValues();
    expected.style = 9;
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "no other file made";
}

INSTANTIATE_TEST_SUITE_P(Names, CfgJsonNames, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

}  // namespace
