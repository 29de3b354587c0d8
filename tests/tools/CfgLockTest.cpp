// SPDX-License-Identifier: MIT
// Two programs changing one record: a command that reads a record to change it (set onto
// its own file, each line of apply) holds it from the read to the replace, so a second
// writer in between is refused with 73 "locked by another program", never silently undone.
// And every command names a lock another program holds in those words.
#include <gtest/gtest.h>

#include <functional>

#include "CfgRun.h"
#include "support/FaultySystemCalls.h"
#include "support/TempFolder.h"

namespace {

// The first openat of the command run in this process is its writer's, just after its
// read: there the built program runs as a second writer.
class SecondWriterAfterTheRead : public FaultySystemCalls {
public:
    explicit SecondWriterAfterTheRead(std::function<void()> second) : m_second(std::move(second)) {}
    int openat(int folder, const char* path, int flags, mode_t mode) override {
        if (!m_ran) {
            m_ran = true;
            m_second();
        }
        return FaultySystemCalls::openat(folder, path, flags, mode);
    }
    bool ran() const { return m_ran; }

private:
    std::function<void()> m_second;
    bool m_ran = false;
};

struct Race {
    const char* name;
    std::vector<std::string> first;   // run in this process; "A" stands for the record, "L" for the lines
    std::vector<std::string> second;  // the built program, between the first's read and replace
    bool hardLinked;                  // the second names the record's other link
    std::string secondErr;            // "A" for the record's name as the second gives it
};

void PrintTo(const Race& c, std::ostream* os) { *os << c.name; }

const Race kRaces[] = {
    {"SetAgainstSet",
     {"set", "A", "--customer-id", "999"},
     {"set", "A", "--title", "CHANGED"},
     false,
     "brevant-cfg: A: cannot be created: locked by another program\n"},
    {"ApplyAgainstSet",
     {"apply", "L"},
     {"set", "A", "--title", "CHANGED"},
     false,
     "brevant-cfg: A: cannot be created: locked by another program\n"},
    {"SetAgainstApply",
     {"set", "A", "--customer-id", "999"},
     {"apply", "L"},
     false,
     "brevant-cfg: line 1: A: cannot be created: locked by another program\n"},
    {"SetAgainstSetThroughAHardLink",
     {"set", "A", "--customer-id", "999"},
     {"set", "A", "--title", "CHANGED"},
     true,
     "brevant-cfg: A: cannot be created: locked by another program\n"},
};

class CfgLostUpdate : public CfgTest, public ::testing::WithParamInterface<Race> {};

TEST_P(CfgLostUpdate, SecondWriterBetweenReadAndReplaceIsRefusedNotUndone) {
    const Race& c = GetParam();
    ConfigValues base;
    base.titleName = "base";
    const std::string record = writeRecord("a.cfg", base);
    std::string secondName = record;
    if (c.hardLinked) {
        secondName = path("b.cfg");
        ASSERT_EQ(::link(record.c_str(), secondName.c_str()), 0);
    }
    const auto lines = [&](const std::string& file, const std::string& values) {
        return writeBytes("lines-" + values + ".jsonl", "{\"file\":\"" + file + "\"," + values + "}\n");
    };
    const auto resolve = [&](std::vector<std::string> args, const std::string& name, const std::string& values) {
        for (std::string& a : args) {
            if (a == "A") a = name;
            if (a == "L") a = lines(name, values);
        }
        return args;
    };

    CfgResult second;
    SecondWriterAfterTheRead calls(
        [&] { second = runProcess(resolve(c.second, secondName, "\"titleName\":\"CHANGED\"")); });
    CfgResult first;
    {
        ScopedSystemCalls scoped(calls);
        first = run(resolve(c.first, record, "\"customerId\":999"));
    }
    ASSERT_TRUE(calls.ran());
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 73) << second.err;
    std::string expectedErr = c.secondErr;
    expectedErr.replace(expectedErr.find('A'), 1, secondName);
    EXPECT_EQ(second.err, expectedErr);

    ConfigValues expected = base;
    expected.customerId = 999;
    EXPECT_EQ(readWholeFile(record), storedRecord(expected)) << "the first change is lost or the second came in";
    if (c.hardLinked) {
        EXPECT_EQ(readWholeFile(secondName), storedRecord(expected)) << "the links came apart";
    }
}

INSTANTIATE_TEST_SUITE_P(CfgLock, CfgLostUpdate, ::testing::ValuesIn(kRaces),
                         [](const auto& info) { return std::string(info.param.name); });

struct Held {
    const char* name;
    std::vector<std::string> args;  // "A": the held record, "B": another record
    int status;
    const char* said;  // on standard error, or for verify its report; "A" for the held record's name
};

void PrintTo(const Held& c, std::ostream* os) { *os << c.name; }

const Held kHeld[] = {
    {"Set", {"set", "A", "--style", "1"}, 73, "brevant-cfg: A: cannot be created: locked by another program\n"},
    {"SetOnto",
     {"set", "B", "-o", "A", "--style", "1"},
     73,
     "brevant-cfg: A: cannot be created: locked by another program\n"},
    {"NewForced", {"new", "--force", "A"}, 73, "brevant-cfg: A: cannot be created: locked by another program\n"},
    {"Verify", {"verify", "A"}, 66, "A: cannot be opened: locked by another program\n"},
    {"Show", {"show", "A"}, 66, "brevant-cfg: A: cannot be opened: locked by another program\n"},
};

class CfgLockedFile : public CfgTest, public ::testing::WithParamInterface<Held> {};

// Another program holds the record (as a writer does while it saves).
TEST_P(CfgLockedFile, IsNamedLockedByAnotherProgram) {
    const Held& c = GetParam();
    const std::string held = writeRecord("a.cfg", exampleValues());
    const std::string other = writeRecord("b.cfg", exampleValues());
    std::vector<std::string> args = c.args;
    for (std::string& a : args) a = a == "A" ? held : a == "B" ? other : a;
    std::string said = c.said;
    said.replace(said.find('A'), 1, held);

    LockHolder holder(held);
    const CfgResult r = run(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out + r.err, said);
    EXPECT_EQ(readWholeFile(held), storedRecord(exampleValues()));
}

INSTANTIATE_TEST_SUITE_P(CfgLock, CfgLockedFile, ::testing::ValuesIn(kHeld),
                         [](const auto& info) { return std::string(info.param.name); });

class CfgLockedLine : public CfgTest {};

TEST_F(CfgLockedLine, ApplyLineOnAHeldRecordIsNamedLockedByAnotherProgram) {
    const std::string held = writeRecord("a.cfg", exampleValues());
    const std::string lines = writeBytes("lines.jsonl", "{\"file\":\"" + held + "\",\"style\":1}\n");
    LockHolder holder(held);
    const CfgResult r = run({"apply", lines});
    EXPECT_EQ(r.status, 73);
    EXPECT_EQ(r.err, "brevant-cfg: line 1: " + held + ": cannot be created: locked by another program\n");
}

}  // namespace
