// SPDX-License-Identifier: MIT
// Values the editor takes but stores otherwise: a warning names the field and what was
// stored; --strict refuses them and writes nothing.
#include "CfgRun.h"

namespace {

// One case: options whose value the editor accepts but changes, the record it would store, and the
// text that both messages share.
struct ChangeCase {
    const char* name;
    std::vector<std::string> options;
    ConfigValues stored;  // what the editor stores, on top of the worked example
    std::string change;   // "FIELD: GIVEN ... STORED (WHY)" as both messages name it
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Builds the worked example with one field edited; the captureless lambdas in kChanges convert to
// this function pointer.
ConfigValues example(void (*edit)(ConfigValues&)) {
    ConfigValues v = exampleValues();
    edit(v);
    return v;
}

// Range cases clamp to the nearer end; title cases replace each character the code page cannot
// hold, and each byte that is not UTF-8, with '?'.
const ChangeCase kChanges[] = {
    {"customerIdAboveItsRange",
     {"--customer-id", "4294967296"},
     example([](ConfigValues& v) { v.customerId = 4294967295u; }),
     "Customer ID: \"4294967296\" % 4294967295 (out of range)"},
    {"keyAddrFarAbove",
     {"--key-addr", " 99999999999 "},
     example([](ConfigValues& v) { v.keyAddr = 4294967295u; }),
     "Key Addr: \" 99999999999 \" % 4294967295 (out of range)"},
    {"jpegAddrAbove",
     {"--jpeg-addr", "2147483648"},
     example([](ConfigValues& v) { v.jpegAddr = 2147483647; }),
     "JPEG Addr: \"2147483648\" % 2147483647 (out of range)"},
    {"jpegAddrBelow",
     {"--jpeg-addr", "-2147483649"},
     example([](ConfigValues& v) { v.jpegAddr = -2147483647 - 1; }),
     "JPEG Addr: \"-2147483649\" % -2147483648 (out of range)"},
    {"titleOutsideTheCodePage",
     {"--title", "\u6771\u4eac"},
     example([](ConfigValues& v) { v.titleName = "??"; }),
     "Title Name: \"\u6771\u4eac\" % \"??\" (2 characters the code page cannot hold)"},
    {"titleNotUtf8",
     {"--title", "caf\xe9"},
     example([](ConfigValues& v) { v.titleName = "caf?"; }),
     "Title Name: \"caf\xe9\" % \"caf?\" (1 character the code page cannot hold)"},
};

// Puts the verb where '%' stands; each change string holds one '%', and the copy taken by value is
// what gets edited.
std::string message(std::string change, const char* verb) { return change.replace(change.find('%'), 1, verb); }

class CfgStrictTest : public CfgTest, public testing::WithParamInterface<ChangeCase> {};

// The same arguments run twice: with --strict the change is refused with 65 and the file kept;
// without it the changed value is stored and a warning goes to standard error.
TEST_P(CfgStrictTest, WarnsOrRefuses) {
    const ChangeCase& c = GetParam();
    const std::string file = writeRecord("a.cfg", exampleValues());
    std::vector<std::string> args{"set", file};
    args.insert(args.end(), c.options.begin(), c.options.end());

    args.push_back("--strict");
    CfgResult r = runProcess(args);
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "brevant-cfg: " + message(c.change, "would be stored as") + "; refused by --strict\n");
    EXPECT_EQ(readWholeFile(file), storedRecord(exampleValues()));

    // Dropping the last argument removes --strict, which was pushed last above.
    args.pop_back();
    r = runProcess(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brevant-cfg: warning: " + message(c.change, "was stored as") + "\n");
    EXPECT_EQ(readWholeFile(file), storedRecord(c.stored));
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Values, CfgStrictTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

class CfgStrictNew : public CfgTest {};

// Values that fit, including extremes, code page characters and leading zeros, are not changes, so
// --strict stays silent and writes the record.
TEST_F(CfgStrictNew, ValuesInRangeAndInTheCodePageNeedNoWarning) {
    const CfgResult r = runProcess({"new", path("a.cfg"), "--strict", "--title", "Caf\u00e9 \u20ac", "--customer-id",
                                    "4294967295", "--jpeg-addr", "-2147483648", "--key-addr", "00042"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ConfigValues expected;
    expected.titleName = "Caf\xe9 \x80";
    expected.customerId = 4294967295u;
    expected.jpegAddr = -2147483647 - 1;
    expected.keyAddr = 42;
    EXPECT_EQ(readWholeFile(path("a.cfg")), storedRecord(expected));
}

// A refused value wins over one that would only be clamped: the HW Type message is printed, no
// warning appears, and new creates no file.
TEST_F(CfgStrictNew, ARefusedValueOutranksAChange) {
    const CfgResult r = runProcess({"new", path("a.cfg"), "--customer-id", "4294967296", "--hw-type", "256"});
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "brevant-cfg: HW Type: Please enter an integer between 0 and 255.\n");
    EXPECT_FALSE(std::filesystem::exists(path("a.cfg")));
}

}  // namespace
