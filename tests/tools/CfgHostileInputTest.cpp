// SPDX-License-Identifier: MIT
// Input nobody should send, sent to the built program: numbers beyond a double, deep
// nesting, lines and objects far beyond a record's size, repeated keys, zero bytes and
// broken UTF-8. Each line is answered, the next line is still applied, and memory stays
// within a bound however large the input.
#include <sys/stat.h>

#include "CfgRun.h"

namespace {

// The line after every hostile one; it must still be applied.
const std::string kNextLine = R"({"file": "next.cfg", "style": 5})";

class CfgHostileInputTest : public CfgTest {
protected:
    CfgResult apply(const std::string& lines) {
        ProcessSetup setup;
        setup.input = lines;
        setup.folder = dir_.string();
        return runProcess({"apply"}, setup);
    }

    // The next line created its record, and only that.
    void expectOnlyTheNextLineApplied(const CfgResult& r, const std::string& what) {
        EXPECT_EQ(r.signal, 0) << what;
        EXPECT_EQ(r.out, "next.cfg: created\n") << what;
        ConfigValues next;
        next.style = 5;
        EXPECT_EQ(readWholeFile(path("next.cfg")), storedRecord(next)) << what;
        for (const char* other : {"a.cfg", "b.cfg"}) EXPECT_FALSE(std::filesystem::exists(path(other))) << what;
    }
};

std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

struct HostileLine {
    const char* name;
    std::string line;
    std::string reason;  // after "brevant-cfg: line 1: "
};

void PrintTo(const HostileLine& c, std::ostream* os) { *os << c.name; }

const HostileLine kHostileLines[] = {
    {"numberBeyondADouble", R"({"file": "a.cfg", "customerId": 1e400})",
     "\"customerId\": the number 1e400 is out of any range"},
    {"negativeNumberBeyondADouble", R"({"file": "a.cfg", "jpegAddr": -1e400})",
     "\"jpegAddr\": the number -1e400 is out of any range"},
    {"hugeExponent", R"({"file": "a.cfg", "style": 1E+99999})", "\"style\": the number 1E+99999 is out of any range"},
    {"aThousandDigits", R"({"file": "a.cfg", "keyAddr": )" + std::string(1000, '9') + "}",
     "\"keyAddr\": the number " + std::string(40, '9') + "... is out of any range"},
    {"numberAlone", "1e400", "not a JSON object"},
    // 30,000 arrays in each other: under the line limit, refused at the first.
    {"deepArrays", R"({"file": "a.cfg", "titleName": )" + nested("[", "]", 30000) + "}",
     "\"titleName\" holds an array; a record's values are numbers and texts"},
    {"deepObjects", R"({"file": "a.cfg", "error": )" + nested(R"({"e":)", "}", 10000) + "}",
     "\"error\" holds an object; a record's values are numbers and texts"},
    {"arrayOfObjects", R"([{"file": "a.cfg"}])", "not a JSON object"},
    // 100,000 arrays: beyond the line limit, so not even parsed.
    {"aLineBeyondTheLimit", R"({"file": "a.cfg", "style": )" + std::string(100000, '['),
     "longer than 65536 bytes; not read"},
    {"repeatedFile", R"({"file": "b.cfg", "file": "a.cfg", "style": 3})", "\"file\" is given twice"},
    {"repeatedValue", R"({"file": "a.cfg", "style": 3, "style": 4})", "\"style\" is given twice"},
    {"escapedZeroInName", R"({"file": "a.cfg\u0000.x", "style": 1})", "\"file\" holds a zero byte"},
    {"zeroInNameBytes", R"({"fileHex": "612e63666700", "style": 1})", "\"fileHex\" holds a zero byte"},
    {"zeroInTitleBytes", R"({"file": "a.cfg", "titleHex": "610062"})", "a.cfg: \"titleHex\" holds a zero byte"},
    {"rawZeroByte", std::string(R"({"file": "a.cfg)") + '\0' + R"(", "style": 1})", "not JSON: "},
    {"brokenUtf8", "{\"file\": \"a\xff.cfg\", \"style\": 1}", "not JSON: "},
    {"brokenUtf8InAKey", "{\"file\": \"a.cfg\", \"st\xc3yle\": 1}", "not JSON: "},
};

class CfgHostileLines : public CfgHostileInputTest, public testing::WithParamInterface<HostileLine> {};

TEST_P(CfgHostileLines, IsRefusedAndTheNextLineApplied) {
    const HostileLine& c = GetParam();
    const CfgResult r = apply(c.line + "\n" + kNextLine + "\n");
    EXPECT_EQ(r.status, 65);
    const std::string said = "brevant-cfg: line 1: " + c.reason;
    EXPECT_EQ(r.err.substr(0, said.size()), said) << r.err.substr(0, 400);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one answer, on one line";
    EXPECT_LT(r.err.size(), 400u) << "the answer does not quote the input whole";
    expectOnlyTheNextLineApplied(r, c.name);
}

INSTANTIATE_TEST_SUITE_P(Lines, CfgHostileLines, testing::ValuesIn(kHostileLines),
                         [](const testing::TestParamInfo<HostileLine>& info) { return info.param.name; });

TEST_F(CfgHostileInputTest, EveryLineIsAnsweredInItsOrder) {
    std::string lines;
    for (const HostileLine& c : kHostileLines) lines += c.line + "\n";
    lines += kNextLine + "\n";
    const CfgResult r = apply(lines);
    EXPECT_EQ(r.status, 65);
    std::size_t from = 0;
    for (std::size_t i = 0; i < std::size(kHostileLines); ++i) {
        const std::string said = "brevant-cfg: line " + std::to_string(i + 1) + ": " + kHostileLines[i].reason;
        const std::size_t at = r.err.find(said, from);
        EXPECT_NE(at, std::string::npos) << kHostileLines[i].name;
        if (at != std::string::npos) from = at + said.size();
    }
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), static_cast<long>(std::size(kHostileLines)));
    expectOnlyTheNextLineApplied(r, "all lines in one batch");
}

// Peak memory of the process, against a run with an ordinary input: the hostile input is
// 20 MiB or endless, so holding it, or parsing it into values, would exceed the bound.
struct MemoryCase {
    const char* name;
    std::vector<std::string> args;  // "DIR/" stands for the test's folder
    std::string input;
    std::string reason;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

constexpr long kMemoryMarginKiB = 8 * 1024;
const std::string kTwentyMiBOfArrays(20 << 20, '[');

const MemoryCase kMemoryCases[] = {
    {"applyALineOfArrays", {"apply"}, kTwentyMiBOfArrays + "\n" + kNextLine + "\n", "line 1: longer than 65536 bytes"},
    {"applyALineOfDigits",
     {"apply"},
     "{\"style\": " + std::string(20 << 20, '7') + "}\n" + kNextLine + "\n",
     "line 1: longer than 65536 bytes"},
    {"fromJsonOfArrays", {"set", "DIR/a.cfg", "--from-json", "-"}, kTwentyMiBOfArrays, "-: longer than 65536 bytes"},
    {"fromJsonOfEndlessZeros",
     {"set", "DIR/a.cfg", "--from-json", "/dev/zero"},
     "",
     "/dev/zero: longer than 65536 bytes"},
    {"newFromJsonOfEndlessZeros",
     {"new", "DIR/b.cfg", "--from-json", "/dev/zero"},
     "",
     "/dev/zero: longer than 65536 bytes"},
};

class CfgMemoryBound : public CfgHostileInputTest, public testing::WithParamInterface<MemoryCase> {};

TEST_P(CfgMemoryBound, StaysNearWhatAnOrdinaryInputTakes) {
    const MemoryCase& c = GetParam();
    writeRecord("a.cfg", exampleValues());
    ProcessSetup setup;
    setup.folder = dir_.string();
    setup.input = kNextLine + "\n";
    const CfgResult ordinary = runProcess({"apply"}, setup);
    ASSERT_EQ(ordinary.status, 0) << ordinary.err;
    ASSERT_GT(ordinary.peakKiB, 0);
    std::filesystem::remove(path("next.cfg"));

    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a.rfind("DIR/", 0) == 0) a = path(a.substr(4));
    setup.input = c.input;
    const CfgResult r = runProcess(args, setup);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err.rfind("brevant-cfg: ", 0), 0u) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err.substr(0, 400);
    EXPECT_LE(r.peakKiB, ordinary.peakKiB + kMemoryMarginKiB)
        << "peak " << r.peakKiB << " KiB against " << ordinary.peakKiB << " KiB for one ordinary line";
    EXPECT_EQ(readWholeFile(path("a.cfg")), storedRecord(exampleValues()));
    EXPECT_FALSE(std::filesystem::exists(path("b.cfg")));
    if (c.args[0] == "apply") {
        ConfigValues next;
        next.style = 5;
        EXPECT_EQ(readWholeFile(path("next.cfg")), storedRecord(next)) << "the line after is applied";
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, CfgMemoryBound, testing::ValuesIn(kMemoryCases),
                         [](const testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

// The limit is on the line, not on the input: a line of exactly the limit is read.
TEST_F(CfgHostileInputTest, ALineOfExactlyTheLimitIsRead) {
    const std::string head = R"({"file": "next.cfg", "style": 5)";
    std::string atLimit = head + std::string(65536 - head.size() - 1, ' ') + "}";
    ASSERT_EQ(atLimit.size(), 65536u);
    CfgResult r = apply(atLimit + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "next.cfg: created\n");

    std::filesystem::remove(path("next.cfg"));
    r = apply(" " + atLimit + "\n" + kNextLine);  // one byte more; the last line has no newline
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "brevant-cfg: line 1: longer than 65536 bytes; not read\n");
    expectOnlyTheNextLineApplied(r, "one byte beyond the limit");
}

}  // namespace
