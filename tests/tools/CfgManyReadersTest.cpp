// SPDX-License-Identifier: MIT
// Readers never shut each other out: verify given one file many times, on its own
// threads and from several processes at once, reads it every time.
#include <thread>

#include "CfgRun.h"

namespace {

class CfgManyReadersTest : public CfgTest {};

std::string repeatedOk(const std::string& file, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += file + ": ok\n";
    return lines;
}

TEST_F(CfgManyReadersTest, OneFileGivenAThousandTimesIsOkEveryTime) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    std::vector<std::string> args{"verify"};
    args.insert(args.end(), 1000, file);
    const CfgResult r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, repeatedOk(file, 1000));
}

TEST_F(CfgManyReadersTest, FourProcessesReadingTogetherAreAllServed) {
    const std::string file = writeRecord("a.cfg", exampleValues());
    std::vector<std::string> args{"verify"};
    args.insert(args.end(), 250, file);
    std::vector<CfgResult> results(4);
    std::vector<std::string> outputs{"1", "2", "3", "4"};
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < results.size(); ++i) {
        readers.emplace_back([&, i] {
            // Each process writes its own output files; run() names them per call.
            const std::string out = path(".out" + outputs[i]), err = path(".err" + outputs[i]);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (const pid_t pid = spawnCfg(args, &actions); pid > 0) {
                int status = 0;
                ::waitpid(pid, &status, 0);
                results[i].status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            posix_spawn_file_actions_destroy(&actions);
            results[i].out = readWholeFile(out);
        });
    }
    for (std::thread& t : readers) t.join();
    for (const CfgResult& r : results) {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, repeatedOk(file, 250));
    }
}

}  // namespace
