// SPDX-License-Identifier: MIT
// The command line itself: help, version and usage errors.
#include "CfgRun.h"

namespace {

// Adds nothing to CfgTest; run, writeRecord and the folder come from there.
class CfgCliTest : public CfgTest {};

TEST_F(CfgCliTest, HelpGoesToStdoutWithStatusZero) {
    // Covers top-level help in both spellings and help of two commands: each must exit 0, print
    // "Usage:" on stdout and nothing on stderr.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"set", "--help"}, {"verify", "--help"}}) {
        const CfgResult r = run(args);
        EXPECT_EQ(r.status, 0) << args.front();
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
    const CfgResult top = run({"--help"});
    // Only a substring check: top-level help must name all six commands somewhere.
    for (const char* command : {"show", "verify", "set", "new", "dump", "apply"})
        EXPECT_NE(top.out.find(command), std::string::npos) << command;
    // Command help lists that command's options, here set's --key-addr.
    EXPECT_NE(run({"set", "--help"}).out.find("--key-addr"), std::string::npos);
}

TEST_F(CfgCliTest, VersionIsTheProgramsNameAndVersion) {
    const CfgResult r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "brevant-cfg 1.0.0.1\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CfgCliTest, UsageErrorsExit64WithTheReasonOnStderr) {
    // A valid record, so that each refusal below comes from the arguments and not from the file.
    const std::string file = writeRecord("a.cfg", exampleValues());
    const std::vector<std::vector<std::string>> cases = {
        {},                    // no command
        {"frobnicate", file},  // unknown command
        {"show"},              // no file
        {"verify"},
        {"dump"},
        {"new"},
        {"set"},
        {"set", file},                     // no value to set
        {"show", "-", "-"},                // standard input read twice
        {"set", "-", "--from-json", "-"},  // likewise
        {"new", file, "--force", "yes"},   // the flag takes no value
        {"set", file, "--colour", "red"},  // unknown option
        {"set", file, "--key-addr"},       // option without its value
        {"show", "--json"},
    };
    for (const auto& args : cases) {
        const CfgResult r = run(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, 64) << shown;
        EXPECT_EQ(r.out, "") << shown;
        // rfind from position 0 matches only at the start, so the reason must begin with the
        // program's prefix.
        EXPECT_EQ(r.err.rfind("brevant-cfg: ", 0), 0u) << shown << r.err;
    }
    // None of the refused commands, the set cases included, changed the file.
    EXPECT_EQ(readWholeFile(file), storedRecord(exampleValues()));
}

}  // namespace
