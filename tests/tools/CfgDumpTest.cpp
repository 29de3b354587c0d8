// SPDX-License-Identifier: MIT
// dump: every byte with its offset, field, stored and plain value, and the checksum.
#include <sstream>

#include "CfgRun.h"

namespace {

class CfgDumpTest : public CfgTest {};

// Splits at newlines with the newline dropped; a last line without one is still kept, and a
// closing newline adds no empty entry.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The line for byte `offset`, found by its leading offset column.
std::string byteLine(const std::string& text, int offset) {
    char lead[16];
    // Offsets are right-aligned in six columns and then two spaces, so 3 gives "     3  " and can
    // only match the line that starts with it, never the line for 31.
    std::snprintf(lead, sizeof lead, "%6d  ", offset);
    for (const std::string& line : lines(text))
        if (line.rfind(lead, 0) == 0) return line;
    // An empty result is how the tests assert that no line was printed for an offset.
    return "";
}

// Each line reads: offset, stored byte, plain byte, field name, and a quoted character for a
// printable plain byte. In every line here the plain byte is the bitwise complement of the stored
// one (9E gives 61, 'a'; FF gives 00). The 52 bytes fall into Title Name 0-31, Customer ID from
// 32, HW Type at 40, reserved up to 43, JPEG Addr from 44 and the checksum at 48-51.
TEST_F(CfgDumpTest, EveryByteOfAGoodRecordWithItsFieldAndTheChecksum) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    const CfgResult r = run({"dump", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(byteLine(r.out, 0), "     0  9E      61     Title Name[0] 'a'");
    EXPECT_EQ(byteLine(r.out, 31), "    31  FF      00     Title Name[31]");
    EXPECT_EQ(byteLine(r.out, 32), "    32  17      E8     Customer ID[0]");
    EXPECT_EQ(byteLine(r.out, 40), "    40  FD      02     HW Type");
    EXPECT_EQ(byteLine(r.out, 43), "    43  FF      00     reserved[1]");
    EXPECT_EQ(byteLine(r.out, 44), "    44  01      FE     JPEG Addr[0]");
    EXPECT_EQ(byteLine(r.out, 51), "    51  FF      00     checksum[3]");
    EXPECT_EQ(byteLine(r.out, 52), "");
    EXPECT_NE(r.out.find("Checksum computed over bytes 0-47: 1552 (0x00000610)\n"), std::string::npos);
    EXPECT_NE(r.out.find("Checksum stored in bytes 48-51:    1552 (0x00000610), equal\n"), std::string::npos);
    EXPECT_NE(r.out.find("JPEG Addr: -2\n"), std::string::npos);
    EXPECT_EQ(lines(r.out).back(), "Verdict: ok");
}

// Fifty-two zero bytes give plain bytes of FF: 48 × 255 = 12240 (0x2FD0) is computed, while the
// stored field reads FFFFFFFF. The mismatch makes the exit status 65, and the plain FF at offset 0
// is printed as the character U+00FF.
TEST_F(CfgDumpTest, AMismatchShowsBothChecksumsAndExits65) {
    const CfgResult r = run({"dump", writeBytes("zeros.cfg", std::string(52, '\0'))});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(byteLine(r.out, 0), "     0  00      FF     Title Name[0] '\u00ff'");
    EXPECT_NE(r.out.find("Checksum computed over bytes 0-47: 12240 (0x00002FD0)\n"), std::string::npos);
    EXPECT_NE(r.out.find("4294967295 (0xFFFFFFFF), different\n"), std::string::npos);
    EXPECT_EQ(lines(r.out).back(), "Verdict: check data error!");
}

// A file of any length other than 52 still has the bytes it holds listed, but gets no checksum
// lines and exits 65.
TEST_F(CfgDumpTest, AnotherLengthShowsWhatTheFileHoldsAndTheLengthError) {
    CfgResult r = run({"dump", writeBytes("short.cfg", "\x9e\x9d\x9c")});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(byteLine(r.out, 2), "     2  9C      63     Title Name[2] 'c'");
    EXPECT_EQ(byteLine(r.out, 3), "");
    EXPECT_EQ(r.out.find("Checksum"), std::string::npos);
    EXPECT_EQ(lines(r.out).back(), "Verdict: Length Error! (3 bytes)");

    // Only the first 52 bytes are listed; the other 100 are counted, giving 52 + 100 = 152 in the
    // verdict.
    r = run({"dump", writeBytes("long.cfg", storedRecord(exampleValues()) + std::string(100, 'x'))});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(byteLine(r.out, 51), "    51  FF      00     checksum[3]");
    EXPECT_EQ(byteLine(r.out, 52), "");
    EXPECT_NE(r.out.find("(100 bytes after offset 51 not shown)"), std::string::npos) << r.out;
    EXPECT_EQ(lines(r.out).back(), "Verdict: Length Error! (152 bytes)");

    // An empty file is a length error too, not a missing one.
    r = run({"dump", writeBytes("empty.cfg", "")});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(lines(r.out).back(), "Verdict: Length Error! (0 bytes)");
}

// A file that cannot be opened prints nothing on standard output and exits 66, and the system's
// error text follows the name.
TEST_F(CfgDumpTest, AMissingFileExits66) {
    const CfgResult r = run({"dump", path("missing.cfg")});
    EXPECT_EQ(r.status, 66);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brevant-cfg: " + path("missing.cfg") + ": cannot be opened: No such file or directory\n");
}

}  // namespace
