// SPDX-License-Identifier: MIT
// Names and titles that hold controls reach no report raw: every text output (show,
// verify, dump, the apply report, the diagnostics) escapes them, and JSON writes them as
// \u escapes that a JSON reader (jq) reads back as the same characters.
#include <nlohmann/json.hpp>

#include "CfgRun.h"
#include "tools/HexText.h"

namespace {

using nlohmann::json;

// One class of character in a file name: the bytes, how the text reports show them, and
// how they stand in a JSON string.
struct NameCase {
    const char* name;
    std::string raw;
    std::string text;
    std::string json;  // empty: not UTF-8, so "file" marks it and "fileHex" keeps it
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNameCases[] = {
    {"escape", "\x1b[2J", "\\x1B[2J", "\\u001b[2J"},
    {"newline", "\nz.cfg: ok", "\\x0Az.cfg: ok", "\\nz.cfg: ok"},
    {"carriageReturn", "\r", "\\x0D", "\\r"},
    {"delete", "\x7f", "\\x7F", "\\u007f"},
    // CSI on an 8-bit terminal: "\x9b" "2K" erases the line.
    {"c1Byte",
     "\x9b"
     "2K",
     "\\x9B2K", ""},
    {"c1Encoded",
     "\xc2\x9b"
     "2K",
     "\\u{9B}2K", "\\u009b2K"},
    {"c1EncodedNextLine", "\xc2\x85", "\\u{85}", "\\u0085"},
    {"rightToLeftOverride", "\xe2\x80\xae", "\\u{202E}", "\\u202e"},
    {"leftToRightEmbedding", "\xe2\x80\xaa", "\\u{202A}", "\\u202a"},
    {"popDirectionalFormatting", "\xe2\x80\xac", "\\u{202C}", "\\u202c"},
    {"rightToLeftIsolate", "\xe2\x81\xa7", "\\u{2067}", "\\u2067"},
    {"popDirectionalIsolate", "\xe2\x81\xa9", "\\u{2069}", "\\u2069"},
    {"rightToLeftMark", "\xe2\x80\x8f", "\\u{200F}", "\\u200f"},
    {"arabicLetterMark", "\xd8\x9c", "\\u{61C}", "\\u061c"},
    // Printable text stays as it is, whatever bytes it is made of.
    {"printable", "\xc3\xa9\xe2\x82\xac\xc3\x9b\xe2\x80\x9b", "\xc3\xa9\xe2\x82\xac\xc3\x9b\xe2\x80\x9b",
     "\xc3\xa9\xe2\x82\xac\xc3\x9b\xe2\x80\x9b"},
    {"notUtf8ButPrintable", "\xe9", "\xe9", ""},
};

class CfgControlName : public CfgTest, public testing::WithParamInterface<NameCase> {};

TEST_P(CfgControlName, IsEscapedInEveryReport) {
    const NameCase& c = GetParam();
    const std::string good = writeRecord("g" + c.raw + ".cfg", exampleValues());
    const std::string bad = writeBytes("b" + c.raw + ".cfg", std::string(52, '\0'));
    const std::string dir = dir_.string() + "/";
    const std::string goodShown = dir + "g" + c.text + ".cfg", badShown = dir + "b" + c.text + ".cfg";

    CfgResult r = run({"verify", good, bad});
    EXPECT_EQ(r.out, goodShown + ": ok\n" + badShown + ": check data error!\n") << "verify";
    r = run({"show", good, bad});
    EXPECT_EQ(r.out.substr(0, goodShown.size() + 2), goodShown + ":\n") << "show";
    EXPECT_EQ(r.err, "brevant-cfg: " + badShown + ": check data error!\n") << "show";
    r = run({"dump", bad});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), badShown + ": 52 bytes\n") << "dump";
    r = run({"set", bad, "--style", "1"});
    EXPECT_EQ(r.err, "brevant-cfg: " + badShown + ": check data error!\n") << "set";

    // The apply report and its diagnostics; fileHex carries names that are not UTF-8.
    const std::string created = path("n" + c.raw + ".cfg");
    const std::string line = json{{"fileHex", hexBytes(created)}, {"hwType", 7}}.dump() + "\n" +
                             json{{"fileHex", hexBytes(bad)}, {"hwType", 7}}.dump() + "\n";
    r = run({"apply", "-"}, line);
    EXPECT_EQ(r.out, dir + "n" + c.text + ".cfg: created\n") << "apply";
    EXPECT_EQ(r.err, "brevant-cfg: line 2: " + badShown + ": check data error!\n") << "apply";

    // JSON: escaped in the string, read back as the same name.
    r = run({"verify", "--json", good});
    if (!c.json.empty()) {
        EXPECT_NE(r.out.find("\"file\":\"" + dir + "g" + c.json + ".cfg\""), std::string::npos) << r.out;
        EXPECT_EQ(json::parse(r.out).at("file"), good);
    } else {
        EXPECT_EQ(json::parse(r.out).at("fileHex"), hexBytes(good));
    }
    if (c.json != c.raw) {
        EXPECT_EQ(r.out.find(c.raw), std::string::npos) << r.out;
    }
    for (unsigned char b : r.out) EXPECT_TRUE((b >= 0x20 && b != 0x7F) || b == '\n') << "byte " << int(b);
}

INSTANTIATE_TEST_SUITE_P(Classes, CfgControlName, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// What jq prints, raw (-j), for `filter` over the JSON Lines in `input`.
std::string jqRaw(const std::string& filter, const std::string& input, const std::string& scratch) {
    writeWholeFile(scratch + ".in", input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (scratch + ".in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (scratch + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words{"jq", "-j", filter};
    pid_t pid = -1;
    const int started = ::posix_spawnp(&pid, "jq", &actions, nullptr, argvOf(words).data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        ADD_FAILURE() << "jq cannot be run (scripts/debian-packages.txt lists it): " << std::strerror(started);
        return {};
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "jq failed on:\n" << input;
    return readWholeFile(scratch + ".out");
}

class CfgControlTextTest : public CfgTest {};

TEST_F(CfgControlTextTest, JqReadsEscapedNamesAndTitlesBackUnchanged) {
    std::vector<std::string> args{"show", "--json"};
    std::string names;
    ConfigValues v = exampleValues();
    v.titleName = "\x1b\x7f\x81\x8d\x8f\x90\x9d\x9b";  // C0, DEL, the code page's C1 bytes, and 0x9B ("›")
    for (const NameCase& c : kNameCases) {
        if (c.json.empty()) continue;  // names that are not UTF-8 travel in fileHex
        args.push_back(writeRecord("g" + c.raw + ".cfg", v));
        names += args.back() + '\0';
    }
    const CfgResult r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"titleName\":\"\\u001b\\u007f\\u0081\\u008d\\u008f\\u0090\\u009d\u203a\""),
              std::string::npos)
        << r.out;
    EXPECT_EQ(jqRaw(R"(.file, "\u0000")", r.out, path(".jq")), names);
    std::string titles;
    for (std::size_t i = 2; i < args.size(); ++i)
        titles += "\x1b\x7f\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d\xe2\x80\xba\n";
    EXPECT_EQ(jqRaw(R"(.titleName, "\n")", r.out, path(".jq")), titles);
}

TEST_F(CfgControlTextTest, TitlesAreEscapedInTextAndWarnings) {
    ConfigValues v = exampleValues();
    v.titleName = "a\x7f\x9d\x9b";
    const std::string file = writeRecord("a.cfg", v);
    CfgResult r = run({"show", file});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Title Name: a\\x7F\\x9D\u203a");

    // A given title the code page cannot hold is quoted in the warning, escaped.
    r = run({"set", file, "--title", "x\xe2\x80\xaey\xc2\x9b"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "brevant-cfg: warning: Title Name: \"x\\u{202E}y\\u{9B}\" was stored as \"x?y?\" (2 characters the "
              "code page cannot hold)\n");
}

}  // namespace
