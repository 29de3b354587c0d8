// SPDX-License-Identifier: MIT
// Writes a shell completion of brevant-cfg from its template, with the value options taken
// from the record's field table, so a new field is completed without touching the scripts.
//   brevant_make_completions TEMPLATE OUTPUT
// The template's placeholders:
//   @VALUE_OPTIONS@       the options, blank-separated         (bash: the words to offer)
//   @VALUE_OPTIONS_CASE@  the options, " | "-separated         (bash: a case pattern)
//   @VALUE_OPTION_LINES@  one quoted _arguments option per line (zsh: option, help, value)
//   @VALUE_COUNT@         how many values a record holds, in words
// Any other @NAME@ left in the template is an error.
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>

#include "core/ExitStatus.h"
#include "record/RecordFields.h"

namespace {

// The value options in the order brevant-cfg's help lists them.
std::string joinedOptions(const std::string& separator) {
    std::string out;
    for (const RecordField* field : kFieldsInRecordOrder) {
        if (!out.empty()) out += separator;
        out += field->option;
    }
    return out;
}

// A zsh _arguments description in single quotes: "]" ends it, "'" ends the quotes.
std::string zshDescription(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else if (c == ']' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

// '--title=[Title Name (...)]:title: ': the option takes a value, which is typed, not chosen.
std::string zshOptionLines() {
    std::string out;
    for (const RecordField* field : kFieldsInRecordOrder) {
        const std::string option(field->option);
        const std::string valueName = field->kind == FieldKind::Text ? option.substr(2) : "number";
        if (!out.empty()) out += '\n';
        out += "  '" + option + "=[" + zshDescription(valueOptionHelp(*field)) + "]:" + valueName + ": '";
    }
    return out;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " TEMPLATE OUTPUT\n";
        return kExitUsage;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return kExitNoInput;
    }
    const std::pair<const char*, std::string> placeholders[] = {
        {"@VALUE_OPTIONS_CASE@", joinedOptions(" | ")},
        {"@VALUE_OPTIONS@", joinedOptions(" ")},
        {"@VALUE_OPTION_LINES@", zshOptionLines()},
        {"@VALUE_COUNT@", std::string(recordFieldCountInWords())},
    };
    for (const auto& [name, value] : placeholders) text = replaceAll(text, name, value);
    std::smatch left;
    if (std::regex_search(text, left, std::regex("@[A-Z_]{2,}@"))) {
        std::cerr << argv[1] << ": unknown placeholder " << left.str() << '\n';
        return kExitDataErr;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    if (!out.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return kExitCantCreate;
    }
    return kExitOk;
}
