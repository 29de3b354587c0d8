// SPDX-License-Identifier: MIT
// The built program as a process: its standard streams, exit statuses and signals.
#include <signal.h>

#include "CfgRun.h"

namespace {

// Fixture for runs of the built program through runProcess.
class CfgProcessTest : public CfgTest {};

std::string exampleRecord() { return storedRecord(exampleValues()); }

// The example record with only Style changed; the value is cast to the field's 8-bit type.
std::string withStyle(int style) {
    ConfigValues v = exampleValues();
    v.style = static_cast<std::uint8_t>(style);
    return storedRecord(v);
}

// What show prints for the example record: one "Label: value" line per field, with JPEG Addr
// signed.
const std::string kExampleLines =
    "Title Name: abc\nCustomer ID: 1000\nKey Addr: 65536\nHW Type: 2\nStyle: 1\nJPEG Addr: -2\n";

// "-" as standard input and output. Files are named relative to the test's folder, where
// the process runs; a.cfg holds the worked example, and so does a file named "-".
struct StreamCase {
    // Also used as the instantiated test's name.
    const char* name;
    std::vector<std::string> args;
    // Piped to the program's standard input.
    std::string input;
    int status;
    std::string out;
};

// gtest prints the case by its name instead of dumping its byte strings.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// verify reads all 100000 bytes to report the exact length; 52 zero bytes have the right length
// but fail the check and are labelled "-"; set with "-" as input writes the result to standard
// output; "-o -" leaves a.cfg unchanged; "./-" names the file called "-", so the piped "not read"
// text is never consulted.
const StreamCase kStreamCases[] = {
    {"showReadsStandardInput", {"show", "-"}, exampleRecord(), 0, kExampleLines},
    {"verifyNamesStandardInputDash",
     {"verify", "a.cfg", "-"},
     std::string(52, '\0'),
     65,
     "a.cfg: ok\n-: check data error!\n"},
    {"verifyMeasuresALongInput", {"verify", "-"}, std::string(100000, '\xff'), 65, "-: Length Error! (100000 bytes)\n"},
    {"dumpReadsStandardInput",
     {"dump", "--json", "-"},
     "\x9e",
     65,
     "{\"file\":\"-\",\"length\":1,\"stored\":\"9e\",\"plain\":\"61\",\"verdict\":\"Length Error! (1 bytes)\"}\n"},
    {"setFromStandardInputWritesStandardOutput", {"set", "-", "--style", "7"}, exampleRecord(), 0, withStyle(7)},
    {"setWritesStandardOutput", {"set", "a.cfg", "-o", "-", "--style", "9"}, "", 0, withStyle(9)},
    {"newWritesStandardOutput",
     {"new", "-", "--style", "1", "--hw-type", "2", "--title", "abc", "--customer-id", "1000", "--key-addr", "65536",
      "--jpeg-addr", "-2"},
     "",
     0,
     exampleRecord()},
    {"dotSlashDashIsAFile", {"show", "./-"}, "not read", 0, kExampleLines},
};

class CfgStreams : public CfgTest, public testing::WithParamInterface<StreamCase> {};

TEST_P(CfgStreams, DashIsStandardInputOrOutput) {
    const StreamCase& c = GetParam();
    // Both a.cfg and the file named "-" hold the example record, so a case that read or wrote the
    // file "-" instead of a standard stream shows up below.
    writeRecord("a.cfg", exampleValues());
    writeRecord("-", exampleValues());
    ProcessSetup setup;
    setup.input = c.input;
    // The process runs in the test's folder so that the relative names in the cases resolve there.
    setup.folder = dir_.string();
    const CfgResult r = runProcess(c.args, setup);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(readWholeFile(path("a.cfg")), exampleRecord()) << "nothing written to a file";
    EXPECT_EQ(readWholeFile(path("-")), exampleRecord());
}

// Each instantiated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, CfgStreams, testing::ValuesIn(kStreamCases),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// One command line for each exit status; the diagnostic starts with the program's name.
struct StatusCase {
    const char* name;
    std::vector<std::string> args;  // "DIR/" stands for the test's folder
    int status;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// set without any value is a usage error (64); 256 is beyond HW Type's 0 to 255 (65); 52 zero
// bytes are refused as a record (65); new onto a.cfg without --force cannot create (73); /dev/full
// takes --force because it exists, and every write to it fails (74).
const StatusCase kStatusCases[] = {
    {"ok", {"verify", "DIR/a.cfg"}, 0},
    {"usage", {"set", "DIR/a.cfg"}, 64},
    {"refusedValue", {"set", "DIR/a.cfg", "--hw-type", "256"}, 65},
    {"refusedRecord", {"show", "DIR/zeros.cfg"}, 65},
    {"missingInput", {"dump", "DIR/missing.cfg"}, 66},
    {"newOntoAnExistingFile", {"new", "DIR/a.cfg", "--style", "3"}, 73},
    {"writeError", {"new", "/dev/full", "--force"}, 74},
};

class CfgStatuses : public CfgTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(CfgStatuses, EachFailureHasItsStatusAndOneDiagnostic) {
    const StatusCase& c = GetParam();
    // The write-error case needs /dev/full; without it that case is skipped rather than failed.
    if (c.status == 74 && !std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    writeRecord("a.cfg", exampleValues());
    writeBytes("zeros.cfg", std::string(52, '\0'));
    std::vector<std::string> args = c.args;
    // A starts-with test: "DIR/a.cfg" becomes path("a.cfg"), since this process runs in the
    // inherited working folder rather than the test's folder.
    for (std::string& a : args)
        if (a.rfind("DIR/", 0) == 0) a = path(a.substr(4));
    const CfgResult r = runProcess(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.signal, 0);
    // Only a successful verify prints on standard output.
    EXPECT_EQ(r.out, c.status == 0 ? path("a.cfg") + ": ok\n" : "");
    if (c.status != 0) {
        // Each diagnostic is exactly one line, beginning with the program's name.
        EXPECT_EQ(r.err.rfind("brevant-cfg: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // No case may alter a.cfg, the refused new included.
    EXPECT_EQ(readWholeFile(path("a.cfg")), exampleRecord());

    // --quiet goes before the subcommand; a usage error must still print the same message, and
    // every other case prints nothing on either stream.
    args.insert(args.begin(), "--quiet");
    const CfgResult quiet = runProcess(args);
    EXPECT_EQ(quiet.status, c.status);
    EXPECT_EQ(quiet.out + quiet.err, c.status == 64 ? r.err : "") << "only a usage error is printed";
}

INSTANTIATE_TEST_SUITE_P(Cases, CfgStatuses, testing::ValuesIn(kStatusCases),
                         [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// A reader that goes away (verify ... | head -1) ends the program as it ends any filter.
TEST_F(CfgProcessTest, OutputNobodyReadsEndsByBrokenPipe) {
    // verify names the file twice, so it has more than one line to write into a pipe whose reader
    // was closed before it started.
    const std::string file = writeRecord("a.cfg", exampleValues());
    ProcessSetup setup;
    setup.stdoutReaderGone = true;
    const CfgResult killed = runProcess({"verify", file, file}, setup);
    // runProcess resets SIGPIPE to its default in the child, so the first write ends the process
    // before any message can be printed.
    EXPECT_EQ(killed.signal, SIGPIPE);
    EXPECT_EQ(killed.err, "");

    setup.inheritIgnoredSigpipe = true;  // then the failed write is reported
    const CfgResult reported = runProcess({"verify", file, file}, setup);
    EXPECT_EQ(reported.signal, 0);
    // With SIGPIPE ignored, the write fails instead, and the program exits 74 with one message
    // that names no file.
    EXPECT_EQ(reported.status, 74);
    EXPECT_EQ(reported.err, "brevant-cfg: error writing the output\n");
}

}  // namespace
