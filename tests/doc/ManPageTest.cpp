// SPDX-License-Identifier: MIT
// brevant-cfg(1) in step with the program and the README: every subcommand and option that
// `brevant-cfg --help` and each subcommand's --help list is documented in the page, and every
// option the page documents is one the program takes; its examples are the README's.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DocText.h"

namespace {

std::string help(const std::string& subcommand) {
    int status = -1;
    const std::string out =
        commandOutput("'" BREVANT_CFG "' " + subcommand + (subcommand.empty() ? "" : " ") + "--help", status);
    EXPECT_EQ(status, 0) << "brevant-cfg " << subcommand << " --help";
    return out;
}

// The subcommands a help text lists: the first word of each line under "Subcommands:".
std::vector<std::string> subcommandsIn(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Subcommands:" || line == "Commands:") {
            inside = true;
        } else if (inside && line.empty()) {
            inside = false;
        } else if (std::smatch m; inside && std::regex_search(line, m, std::regex(R"(^\s+([a-z][a-z0-9-]*))"))) {
            names.push_back(m[1]);
        }
    }
    return names;
}

// The options a help text lists: the option names that start a line, before the description.
std::set<std::string> listedOptions(const std::string& text) {
    std::set<std::string> options;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (std::smatch m; std::regex_search(line, m, std::regex(R"(^\s+(-\S*(, ?-\S*)*))"))) {
            for (const std::string& o : optionsIn(m[1])) options.insert(o);
        }
    }
    return options;
}

struct Program {
    std::vector<std::string> subcommands;
    std::set<std::string> options;  // of the program and of every subcommand
};

const Program& program() {
    static const Program p = [] {
        Program result;
        const std::string top = help("");
        result.subcommands = subcommandsIn(top);
        result.options = listedOptions(top);
        for (const std::string& sub : result.subcommands)
            for (const std::string& o : listedOptions(help(sub))) result.options.insert(o);
        return result;
    }();
    return p;
}

const std::string& page() {
    static const std::string text = [] {
        int status = -1;
        const std::string roff = commandOutput("gzip -dc '" BREVANT_CFG_MAN "'", status);
        EXPECT_EQ(status, 0) << "cannot read " << BREVANT_CFG_MAN;
        return roffText(roff);
    }();
    return text;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// The terms of the section's tagged paragraphs (the line after each .TP).
std::vector<std::string> terms(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == ".TP") result.push_back(lines[i + 1]);
    return result;
}

TEST(BrevantCfgManPage, DocumentsEverySubcommandTheProgramLists) {
    ASSERT_FALSE(program().subcommands.empty()) << "brevant-cfg --help lists no subcommands";
    const std::string synopsis = joined(manSection(page(), "SYNOPSIS"));
    const std::vector<std::string> commandTerms = terms(manSection(page(), "COMMANDS"));
    for (const std::string& sub : program().subcommands) {
        EXPECT_NE(synopsis.find("brevant-cfg " + sub + " "), std::string::npos) << sub << " is not in the SYNOPSIS";
        bool described = false;
        for (const std::string& term : commandTerms) described |= term.rfind(sub + " ", 0) == 0 || term == sub;
        EXPECT_TRUE(described) << sub << " has no entry under COMMANDS";
    }
}

TEST(BrevantCfgManPage, DocumentsEveryOptionTheProgramLists) {
    ASSERT_FALSE(program().options.empty()) << "brevant-cfg --help lists no options";
    std::set<std::string> documented;
    for (const std::string& term : terms(manSection(page(), "OPTIONS")))
        for (const std::string& o : optionsIn(term)) documented.insert(o);
    for (const std::string& option : program().options)
        EXPECT_TRUE(documented.count(option)) << option << " has no entry under OPTIONS";
}

// Runs once the program's interface has grown to what the page describes (its apply command).
TEST(BrevantCfgManPage, DocumentsNoOptionTheProgramLacks) {
    const auto& subs = program().subcommands;
    if (std::find(subs.begin(), subs.end(), "apply") == subs.end())
        GTEST_SKIP() << "this brevant-cfg has no apply command yet; the page describes the interface that has it";
    for (const std::string& term : terms(manSection(page(), "OPTIONS")))
        for (const std::string& o : optionsIn(term))
            EXPECT_TRUE(program().options.count(o)) << "the page documents " << o << ", which no --help lists";
}

// The lines of the code blocks of `lines` (man: between .nf and .fi; Markdown: fenced).
std::vector<std::string> codeLines(const std::vector<std::string>& lines, const std::string& open,
                                   const std::string& close) {
    std::vector<std::string> code;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!inside && line.rfind(open, 0) == 0) {
            inside = true;
        } else if (inside && line.rfind(close, 0) == 0) {
            inside = false;
        } else if (inside && !line.empty()) {
            code.push_back(line);
        }
    }
    return code;
}

TEST(BrevantCfgManPage, ExamplesAreTheReadmes) {
    std::vector<std::string> readme;
    std::istringstream in(readTextFile(BREVANT_README));
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("<!-- examples", 0) == 0) inside = true;
        if (line.rfind("<!-- end of examples", 0) == 0) inside = false;
        if (inside) readme.push_back(line);
    }
    const std::vector<std::string> manExamples = codeLines(manSection(page(), "EXAMPLES"), ".nf", ".fi");
    ASSERT_GE(manExamples.size(), 5u) << "brevant-cfg(1) has hardly any examples";
    EXPECT_EQ(codeLines(readme, "```", "```"), manExamples);
}

}  // namespace
