// SPDX-License-Identifier: MIT
// new: a record from the empty values with the given ones set.
#include <cerrno>

#include "CfgRun.h"
#include "support/FaultySystemCalls.h"

namespace {

// Each test gets a fresh temporary folder that is removed afterwards; run calls runCommandLine in
// this process with string streams in place of the standard streams.
class CfgNewTest : public CfgTest {};

TEST_F(CfgNewTest, WithoutValuesWritesTheEmptyRecord) {
    const CfgResult r = run({"new", path("empty.cfg")});
    EXPECT_EQ(r.status, 0) << r.err;
    // The literal 52 bytes of 0xff fix the empty record's stored form independently of
    // encodeRecord.
    EXPECT_EQ(readWholeFile(path("empty.cfg")), std::string(52, '\xff'));
}

TEST_F(CfgNewTest, WithEveryValueWritesTheExampleRecordExactly) {
    // These options give exampleValues, so the file must equal its encoding.
    const CfgResult r = run({"new", path("a.cfg"), "--title", "abc", "--customer-id", "1000", "--key-addr", "65536",
                             "--hw-type", "2", "--style", "1", "--jpeg-addr", "-2"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = readWholeFile(path("a.cfg"));
    // ASSERT rather than EXPECT, because substr(48) on a string shorter than 48 bytes would throw.
    ASSERT_EQ(bytes.size(), 52u);
    // The fixed head and tail bytes check the encoder itself: a change that broke encodeRecord and
    // the tool alike would pass the comparison below but fail here.
    EXPECT_EQ(bytes.substr(0, 3), "\x9e\x9d\x9c");
    EXPECT_EQ(bytes.substr(48), "\xef\xf9\xff\xff");
    EXPECT_EQ(bytes, storedRecord(exampleValues()));
}

TEST_F(CfgNewTest, ReplacesAnExistingFileAndKeepsItsMode) {
    // The old contents are not a record, so --force must replace the file without reading it.
    const std::string file = writeBytes("old.cfg", "not a record at all");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_EQ(run({"new", file, "--force", "--style", "4"}).status, 0);
    // Only Style is expected to be set, so nothing is taken over from the replaced file.
    ConfigValues expected;
    expected.style = 4;
    EXPECT_EQ(readWholeFile(file), storedRecord(expected));
    // Masking with perms::all compares only the permission bits: the 0640 set above must come back
    // as owner read and write plus group read.
    EXPECT_EQ(
        std::filesystem::status(file).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
}

TEST_F(CfgNewTest, ARefusedValueCreatesNoFile) {
    const CfgResult r = run({"new", path("a.cfg"), "--hw-type", "-1"});
    // HW Type accepts only 0 to 255, so -1 is refused with status 65 before anything is written.
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err, "brevant-cfg: HW Type: Please enter an integer between 0 and 255.\n");
    EXPECT_FALSE(std::filesystem::exists(path("a.cfg")));
    // The folder is fresh, so counting every entry in it also catches a temporary file left behind
    // by the refused run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0) << "no temporary file left";
}

TEST_F(CfgNewTest, AnOutputThatCannotBeCreatedExits73) {
    std::filesystem::create_directory(path("folder"));
    // A folder under the output name cannot become the record; status 73, and the folder must
    // survive.
    EXPECT_EQ(run({"new", path("folder")}).status, 73);
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
}

TEST_F(CfgNewTest, RefusesAnExistingNameUnlessForced) {
    const std::string record = writeRecord("a.cfg", exampleValues());
    // std::filesystem::exists reports false for this dangling link, yet the tool must count the
    // name as taken.
    std::filesystem::create_symlink(path("nowhere.cfg"), path("dangling.cfg"));
    for (const std::string& name : {record, path("dangling.cfg")}) {
        const CfgResult r = run({"new", name, "--style", "3"});
        EXPECT_EQ(r.status, 73) << name;
        // The diagnostic names the path exactly as it was given on the command line.
        EXPECT_EQ(r.err, "brevant-cfg: " + name + ": already exists (--force replaces it)\n");
    }
    EXPECT_EQ(readWholeFile(record), storedRecord(exampleValues()));
    EXPECT_FALSE(std::filesystem::exists(path("nowhere.cfg"))) << "a link is not followed to create its target";

    // With --force the record is rebuilt from the empty values, so only Style 3 remains of the
    // example.
    EXPECT_EQ(run({"new", record, "--style", "3", "--force"}).status, 0);
    ConfigValues expected;
    expected.style = 3;
    EXPECT_EQ(readWholeFile(record), storedRecord(expected));
}

TEST_F(CfgNewTest, AFailedNewFileLeavesNoFileBehind) {
    // A write, a sync or the link that names the finished record fails: nothing stands
    // under the name, not even an empty file.
    for (const Call call : {Call::write, Call::fsync, Call::linkat}) {
        // A new FaultySystemCalls object each round, so one round's failure does not carry into
        // the next.
        FaultySystemCalls calls;
        calls.failOn(call, ENOSPC);
        ScopedSystemCalls scoped(calls);
        const CfgResult r = run({"new", path("a.cfg")});
        EXPECT_TRUE(calls.fired()) << static_cast<int>(call);
        EXPECT_EQ(r.status, 74) << static_cast<int>(call);
        // The text after "write error: " is the C library's message for ENOSPC, the same whichever
        // of the three calls failed.
        EXPECT_EQ(r.err, "brevant-cfg: " + path("a.cfg") + ": write error: No space left on device\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0) << static_cast<int>(call);
    }
}

}  // namespace
