// SPDX-License-Identifier: MIT
// Reading the built manual and man pages as a reader sees their text.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

inline std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What `command` prints on standard output; `status` gets its exit status (-1: not run).
inline std::string commandOutput(const std::string& command, int& status) {
    status = -1;
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int wstatus = ::pclose(pipe);
    status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return out;
}

// HTML as text: tags dropped, the entities pandoc writes decoded, white space folded.
inline std::string htmlText(const std::string& html) {
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::strlen(entity), character);
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The HTML of the section whose heading has `id`: the heading and everything up to the next
// heading of the same or a higher level. Empty when no heading has that id.
inline std::string htmlSection(const std::string& html, const std::string& id) {
    std::smatch m;
    if (!std::regex_search(html, m, std::regex("<h([1-6]) id=\"" + id + "\"[^>]*>"))) return {};
    const char level = m.str(1)[0];
    const std::size_t start = static_cast<std::size_t>(m.position(0));
    std::size_t end = start + 1;
    for (;; ++end) {
        end = html.find("<h", end);
        if (end == std::string::npos || (html[end + 2] >= '1' && html[end + 2] <= level)) break;
    }
    return html.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Roff as text: font changes and zero-width marks dropped, escaped minus signs and
// backslashes as typed.
inline std::string roffText(std::string roff) {
    roff = std::regex_replace(roff, std::regex(R"(\\f(\[[A-Z]*\]|[A-Z]))"), "");
    roff = std::regex_replace(roff, std::regex(R"(\\&)"), "");
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    return std::regex_replace(roff, std::regex(R"(\\e)"), "\\");
}

// The lines of the man page's section `name` (between ".SH name" and the next ".SH").
inline std::vector<std::string> manSection(const std::string& page, const std::string& name) {
    std::vector<std::string> lines;
    bool inside = false;
    std::size_t start = 0;
    for (std::size_t end; start < page.size(); start = end + 1) {
        end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        const std::string line = page.substr(start, end - start);
        if (line.rfind(".SH ", 0) == 0) {
            inside = line == ".SH " + name || line == ".SH \"" + name + "\"";
            continue;
        }
        if (inside) lines.push_back(line);
    }
    return lines;
}

// Every option (-x, --long-name) that occurs in `text`.
inline std::set<std::string> optionsIn(const std::string& text) {
    std::set<std::string> options;
    static const std::regex option(R"((^|[\s,\[(])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) options.insert((*it)[2]);
    return options;
}
