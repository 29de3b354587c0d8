// SPDX-License-Identifier: MIT
// The user manual that F1 opens: a section for every topic the program asks for, holding the
// words the user sees there; every message explained; nothing fetched; no dangling link.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "res/DialogTemplates.h"
#include "DocText.h"
#include "res/FieldLabels.h"
#include "record/FileCommands.h"
#include "core/FileException.h"
#include "core/HelpTopic.h"
#include "core/StringTable.h"
#include "res/resource.h"

namespace {

// Read on first use and kept in a function-local static, so every test here searches the same
// text.
const std::string& manual() {
    static const std::string html = readTextFile(BREVANT_MANUAL);
    return html;
}

// The texts a dialog template shows: its caption and its controls' texts, access keys unmarked.
std::vector<std::string> templateTexts(int id) {
    // A missing template yields a text naming its id, which the manual will not hold. The topic's
    // test then fails with that id in its message instead of passing on an empty list.
    const DialogTemplate* t = findDialogTemplate(id);
    if (!t) return {"(no template " + std::to_string(id) + ")"};
    std::vector<std::string> texts{t->caption};
    for (const DialogItem& item : t->items) {
        // Dropping '&' turns an access-key label such as "&Open" into "Open" as shown. Texts that
        // end up empty are skipped because the topic test asserts that each word is non-empty.
        std::string text = std::regex_replace(item.text, std::regex("&"), "");
        if (!text.empty()) texts.push_back(text);
    }
    return texts;
}

// The file types the file dialog offers, as it shows them.
std::vector<std::string> fileTypes() {
    std::vector<std::string> descriptions;
    const std::string filter = kRecordFileFilter;
    // The filter is '|'-separated pairs of description and pattern, ended by an empty field. For
    // "Rec (*.rec)|*.rec||", field 0 is kept and field 1 is skipped; the third field starts at a
    // '|' and stops the loop.
    for (std::size_t start = 0, n = 0; start < filter.size(); ++n) {
        const std::size_t bar = filter.find('|', start);
        if (bar == start) break;  // the empty field that ends the list
        if (n % 2 == 0) descriptions.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    return descriptions;
}

// One help topic: its name labels the test, topic is the help id whose anchor is looked up in the
// manual, and words are the texts its section must contain.
struct TopicCase {
    const char* name;
    std::uint32_t topic;
    std::vector<std::string> words;  // what the section must say
};

std::vector<TopicCase> topicCases() {
    // The editor's section must hold both the template's texts and every field label.
    std::vector<std::string> editorWords = templateTexts(IDD_CONFIG_EDITOR);
    for (const FieldLabel& label : kFieldLabels) editorWords.emplace_back(label.text);
    auto message = [](unsigned id) { return std::vector<std::string>{AfxLoadString(id)}; };
    // Dialog topics add HID_BASE_RESOURCE to the template id, and message topics add
    // HID_BASE_PROMPT to the prompt id. The parse messages also require the names of the fields
    // they apply to. The string-size message is checked as formatted with "31", the length at
    // which the title field stops taking characters.
    return {
        {"Editor", HID_BASE_RESOURCE + IDD_CONFIG_EDITOR, editorWords},
        {"AboutBox", HID_BASE_RESOURCE + IDD_ABOUT, templateTexts(IDD_ABOUT)},
        {"FileDialog", HID_BASE_RESOURCE + AFX_IDD_FILE_DIALOG, fileTypes()},
        {"FailedToLaunchHelp", HID_BASE_PROMPT + AFX_IDP_FAILED_TO_LAUNCH_HELP, message(AFX_IDP_FAILED_TO_LAUNCH_HELP)},
        {"ParseInt", HID_BASE_PROMPT + AFX_IDP_PARSE_INT, message(AFX_IDP_PARSE_INT)},
        {"ParseStringSize",
         HID_BASE_PROMPT + AFX_IDP_PARSE_STRING_SIZE,
         {AfxFormatString1(AFX_IDP_PARSE_STRING_SIZE, "31"), "Title Name"}},
        {"ParseByte", HID_BASE_PROMPT + AFX_IDP_PARSE_BYTE, {AfxLoadString(AFX_IDP_PARSE_BYTE), "HW Type", "Style"}},
        {"ParseUint",
         HID_BASE_PROMPT + AFX_IDP_PARSE_UINT,
         {AfxLoadString(AFX_IDP_PARSE_UINT), "Key Addr", "Customer ID"}},
    };
}

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TopicCase& c, std::ostream* os) { *os << c.name; }

class HelpTopicSection : public ::testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopicSection, HoldsWhatTheUserSeesThere) {
    const TopicCase& c = GetParam();
    const std::string anchor = helpTopicAnchor(c.topic);
    // An absent anchor gives an empty section, which the assertion below reports with the anchor
    // named.
    const std::string section = htmlSection(manual(), anchor);
    ASSERT_FALSE(section.empty()) << "no section with id " << anchor << " in " << BREVANT_MANUAL;
    // Matching runs on htmlText's output, where tags become spaces and runs of white space fold to
    // one, so a phrase wrapped over several HTML lines still matches.
    const std::string text = htmlText(section);
    for (const std::string& word : c.words) {
        ASSERT_FALSE(word.empty());
        EXPECT_NE(text.find(word), std::string::npos) << anchor << " does not say \"" << word << "\"";
    }
}

// The case names become the test names, so they must stay unique.
INSTANTIATE_TEST_SUITE_P(Topics, HelpTopicSection, ::testing::ValuesIn(topicCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Manual, ExplainsEveryMessageTheProgramShows) {
    std::vector<std::string> messages{kAbortMessage,
                                      kLengthErrorMessage,
                                      kCheckDataErrorMessage,
                                      AfxLoadString(AFX_IDP_INTERNAL_FAILURE),
                                      AfxLoadString(AFX_IDP_FAILED_MEMORY_ALLOC),
                                      AfxLoadString(AFX_IDP_INVALID_OPERATION)};
    // Walks every enum value from genericException to diskFull and passes "%1" as the second
    // argument, so the manual must hold each text as built with that placeholder.
    for (int cause = CFileException::genericException; cause <= CFileException::diskFull; ++cause)
        messages.push_back(CFileException::CauseText(static_cast<CFileException::Cause>(cause), "%1"));
    const std::string text = htmlText(htmlSection(manual(), "messages"));
    ASSERT_FALSE(text.empty()) << "no Messages section";
    for (const std::string& message : messages) {
        ASSERT_FALSE(message.empty());
        EXPECT_NE(text.find(message), std::string::npos) << "the Messages section lacks \"" << message << "\"";
    }
}

TEST(Manual, FetchesNothingAndRunsNoScript) {
    // Any of these would make the manual load something or run code; "http:" and "https:" also
    // rule out plain outside links.
    for (const char* pattern : {"<script", "<link", "<iframe", "<img", "src=", "url(", "@import", "http:", "https:"})
        EXPECT_EQ(manual().find(pattern), std::string::npos) << "the manual holds " << pattern;
}

// What F1 opens: a page per topic beside the manual that forwards, without a script, to the
// topic's section; one for every topic section and none for a topic the manual lacks.
TEST(Manual, EveryTopicSectionHasAPageThatForwardsToIt) {
    // The manual's folder with its trailing '/': "/doc/index.html" gives "/doc/".
    const std::string folder = std::string(BREVANT_MANUAL).substr(0, std::string(BREVANT_MANUAL).rfind('/') + 1);
    std::map<std::string, std::string> headings;  // by topic id
    std::set<std::string> sections, pages;
    // Captures the topic id and the heading's text, which must contain no tag before the heading's
    // closing tag.
    static const std::regex topicHeading(R"re(<h[1-6] id="(topic-[0-9a-f]+)"[^>]*>([^<]*)</h)re");
    const std::string& html = manual();
    for (std::sregex_iterator it(html.begin(), html.end(), topicHeading), end; it != end; ++it) {
        sections.insert((*it)[1]);
        headings[(*it)[1]] = (*it)[2];
    }
    ASSERT_GE(sections.size(), 7u);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Any file starting with "topic-" counts, and its last five characters, ".html", are cut:
        // "topic-1a.html" gives "topic-1a".
        if (name.rfind("topic-", 0) == 0) pages.insert(name.substr(0, name.size() - 5));
    }
    // Set equality fails both on a page with no section and on a section with no page.
    EXPECT_EQ(pages, sections);
    for (const std::string& id : sections) {
        const std::string page = readTextFile(folder + id + ".html");
        const std::string target = "index.html#" + id;
        // A refresh of zero seconds forwards without any script, and the page must also carry a
        // plain link to the same target.
        EXPECT_NE(page.find("<meta http-equiv=\"refresh\" content=\"0; url=" + target + "\">"), std::string::npos)
            << id << ".html does not forward to " << target;
        EXPECT_NE(page.find("<a href=\"" + target + "\">"), std::string::npos) << id << ".html has no link to it";
        EXPECT_NE(page.find("<title>" + headings[id] + " - "), std::string::npos) << id << ".html is not titled so";
        for (const char* pattern : {"<script", "<link", "<iframe", "<img", "src=", "http:", "https:"})
            EXPECT_EQ(page.find(pattern), std::string::npos) << id << ".html holds " << pattern;
    }
}

TEST(Manual, EveryLinkReachesASection) {
    std::set<std::string> ids;
    // Ids come from any attribute preceded by white space. Only in-page links starting with '#'
    // are checked.
    static const std::regex id(R"re(\sid="([^"]+)")re"), href(R"re(href="#([^"]*)")re");
    const std::string& html = manual();
    for (std::sregex_iterator it(html.begin(), html.end(), id), end; it != end; ++it) ids.insert((*it)[1]);
    int links = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), href), end; it != end; ++it, ++links)
        EXPECT_TRUE(ids.count((*it)[1])) << "a link to #" << (*it)[1] << ", which no section has";
    // Requiring more than 20 links guards against the href pattern silently matching nothing.
    EXPECT_GT(links, 20) << "the contents and the cross references are links";
}

}  // namespace
