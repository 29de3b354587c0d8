// SPDX-License-Identifier: MIT
// The shell completions installed with brevant-cfg: bash completes its commands, options
// and files; both completions offer every option the program's own help lists.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "CfgRun.h"

namespace {

const std::string kBashCompletion = BREVANT_COMPLETIONS_DIR "/brevant-cfg.bash";
const std::string kZshCompletion = BREVANT_COMPLETIONS_DIR "/_brevant-cfg";

using Words = std::set<std::string>;

class CompletionTest : public CfgTest {
protected:
    // Runs a program with a home and a path of its own; returns its standard output.
    std::string runShell(std::vector<std::string> args) {
        // The output file lives in the test folder and is truncated on every run, so the text read
        // back comes only from this run.
        const std::string outPath = path(".shell-out");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is /dev/null, so a shell that tries to read input gets end of file at
        // once instead of waiting.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The shell starts in the test folder, so file completions see only the files a test made
        // there, such as record.cfg, records and values.json.
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        // HOME and ZDOTDIR point at the test folder and PATH is fixed, so neither shell picks up
        // the user's startup files or programs.
        std::vector<std::string> env{"HOME=" + dir_.string(), "PATH=/usr/bin:/bin", "TERM=dumb",
                                     "ZDOTDIR=" + dir_.string()};
        std::vector<char*> argv, envp;
        // argv and envp hold pointers into `args` and `env`, which both stay alive until
        // posix_spawn has copied them.
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn does not search PATH, so args[0] must be a full path such as /bin/bash.
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "cannot start " << args[0];
        // A shell that cannot be started has its failure recorded above and yields no offers.
        if (spawned != 0) return "";
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A non-zero exit fails the test, but the captured output is still returned so the
        // comparison shows what was printed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0] << " ended with " << status;
        return readWholeFile(outPath);
    }

    // What bash's completion function offers for the last of `words`.
    Words bashCompletes(const std::vector<std::string>& words) {
        // The script sources the completion, sets COMP_WORDS with each word in single quotes and
        // points COMP_CWORD at the last word. It then calls _brevant_cfg and prints COMPREPLY one
        // entry per line. Words must not contain a single quote.
        std::string script = "source '" + kBashCompletion + "'\nCOMP_WORDS=(";
        for (const std::string& w : words) script += "'" + w + "' ";
        // For {"brevant-cfg", "s"} this gives COMP_CWORD=1. `words` must not be empty.
        script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) +
                  "\n_brevant_cfg\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
        writeWholeFile(path(".complete.bash"), script);
        std::istringstream out(runShell({"/bin/bash", "--norc", "--noprofile", path(".complete.bash")}));
        Words offered;
        // Empty lines are dropped, so an empty COMPREPLY gives an empty set, as the
        // noFilesForAValue case expects.
        for (std::string line; std::getline(out, line);)
            if (!line.empty()) offered.insert(line);
        return offered;
    }

    // What zsh lists after `words` and a TAB, read until `listed` is followed by the words again.
    std::string zshLists(const std::string& words, const std::string& listed) {
        // The driver gets the completions folder, the typed words and the glob "*listed*words*",
        // for example "*verify*brevant-cfg *".
        return runShell({"/usr/bin/zsh", "-f", BREVANT_ZSH_DRIVER, BREVANT_COMPLETIONS_DIR, words,
                         "*" + listed + "*" + words + "*"});
    }
};

// The options a help text lists, e.g. "-o" and "--output" from "  -o,--output TEXT  ...".
Words optionsInHelp(const std::string& help) {
    // Group 2 is a dash-led name that starts with a lowercase letter and follows the line start, a
    // blank or a comma. In "  -o,--output TEXT" this matches -o and --output, but not TEXT.
    static const std::regex option("(^|[ ,])(--?[a-z][a-z-]*)");
    Words options;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  -", 0) != 0) continue;  // option lines start with two blanks and a dash
        // Only the text before the first double blank after the indent is searched, so options
        // named inside a description are not counted.
        const std::string names = line.substr(0, line.find("  ", 2));
        for (std::sregex_iterator m(names.begin(), names.end(), option), end; m != end; ++m) options.insert((*m)[2]);
    }
    return options;
}

// Gathers the first word of each indented line after the "Subcommands:" heading and stops at the
// first line that is not indented. Without that heading, substr throws std::out_of_range.
Words commandsInHelp(const std::string& help) {
    Words commands;
    std::istringstream in(help.substr(help.find("Subcommands:")));
    std::string line;
    // Skips the heading line itself.
    std::getline(in, line);
    while (std::getline(in, line) && line.rfind("  ", 0) == 0) commands.insert(line.substr(2, line.find(' ', 2) - 2));
    return commands;
}

struct BashCase {
    const char* name;
    std::vector<std::string> words;
    Words offered;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const BashCase& c, std::ostream* os) { *os << c.name; }

// In aValueIsNoCommand, "show" is the value of --title and not a command, so --j completes new's
// --jpeg-addr. The prefix "rec" should offer both the file record.cfg and the folder records.
const BashCase kBashCases[] = {
    {"commands", {"brevant-cfg", ""}, {"show", "verify", "dump", "set", "new", "apply"}},
    {"commandsByPrefix", {"brevant-cfg", "s"}, {"show", "set"}},
    {"afterQuiet", {"brevant-cfg", "-q", "v"}, {"verify"}},
    {"topOptions", {"brevant-cfg", "--"}, {"--help", "--quiet", "--version"}},
    {"verifyOptions", {"brevant-cfg", "verify", "--"}, {"--help", "--quiet", "--json"}},
    {"newOptionsByPrefix", {"brevant-cfg", "new", "out.cfg", "--f"}, {"--force", "--from-json"}},
    {"applyOptions", {"brevant-cfg", "apply", "--s"}, {"--strict"}},
    {"filesForARecord", {"brevant-cfg", "show", "rec"}, {"record.cfg", "records"}},
    {"filesForJson", {"brevant-cfg", "set", "a.cfg", "--from-json", "v"}, {"values.json"}},
    {"noFilesForAValue", {"brevant-cfg", "set", "a.cfg", "--title", "rec"}, {}},
    {"aValueIsNoCommand", {"brevant-cfg", "new", "--title", "show", "--j"}, {"--jpeg-addr"}},
};

class BashCompletion : public CompletionTest, public testing::WithParamInterface<BashCase> {};

TEST_P(BashCompletion, Offers) {
    // Makes the files and the folder that the file-completion cases expect to find in the test
    // folder.
    writeRecord("record.cfg", exampleValues());
    std::filesystem::create_directory(path("records"));
    writeWholeFile(path("values.json"), "{}");
    EXPECT_EQ(bashCompletes(GetParam().words), GetParam().offered);
}

// Each test is named after its case's name, so those names must be unique and valid gtest names.
INSTANTIATE_TEST_SUITE_P(Words, BashCompletion, testing::ValuesIn(kBashCases),
                         [](const testing::TestParamInfo<BashCase>& info) { return info.param.name; });

TEST_F(CompletionTest, BothShellsOfferTheCommandsTheHelpLists) {
    const Words commands = commandsInHelp(run({"--help"}).out);
    // Checking the help's command list first makes a change to the help fail here, before the
    // shells are compared.
    ASSERT_EQ(commands, (Words{"show", "verify", "dump", "set", "new", "apply"}));
    EXPECT_EQ(bashCompletes({"brevant-cfg", ""}), commands);
    const std::string zsh = zshLists("brevant-cfg ", "verify");
    for (const std::string& command : commands)
        EXPECT_NE(zsh.find("\n" + command + " "), std::string::npos) << command << " in zsh:\n" << zsh;
}

// Every option a command's help lists, each shell offers ("" is the program itself).
class ShellOptions : public CompletionTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShellOptions, AreTheOptionsTheHelpLists) {
    const std::string command = GetParam();
    const Words listed = optionsInHelp(command.empty() ? run({"--help"}).out : run({command, "--help"}).out);
    // Fewer than three options would mean the help was not parsed as expected, so the comparison
    // is stopped.
    ASSERT_GE(listed.size(), 3u) << command;  // -h, --help and at least one more
    std::vector<std::string> words{"brevant-cfg"};
    if (!command.empty()) words.push_back(command);
    // Ending on "-" makes bash offer both the short and the long options.
    words.push_back("-");
    const Words bash = bashCompletes(words);
    for (const std::string& option : listed) EXPECT_EQ(bash.count(option), 1u) << option;

    const std::string line = command.empty() ? "brevant-cfg --" : "brevant-cfg " + command + " --";
    const std::string zsh = zshLists(line, "--help");
    for (const std::string& option : listed) {
        // zsh is asked to complete after "--", so only the long options are looked for in its
        // list.
        if (option.rfind("--", 0) == 0) {
            EXPECT_NE(zsh.find(option + " "), std::string::npos) << option << " in zsh:\n" << zsh;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ShellOptions, testing::Values("", "show", "verify", "dump", "set", "new", "apply"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // An empty parameter stands for the program itself, and gtest does
                             // not accept an empty test name.
                             return *info.param ? std::string(info.param) : std::string("program");
                         });

}  // namespace
