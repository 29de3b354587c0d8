// SPDX-License-Identifier: MIT
// The help topic the help key asks for.
#pragma once

#include <cstdint>
#include <string>

// The prompt context of an open framework message box (0x30000 + its string id) when there
// is one, else 0x20000 plus the template number of the dialog in front.
std::uint32_t helpTopicFor(std::uint32_t promptContext, int frontDialogId);

// The section of the manual that holds a topic: "topic-" and the topic in lower-case hex
// ("topic-20066" for the editor, "topic-3f110" for "Please enter an integer.").
std::string helpTopicAnchor(std::uint32_t topic);

// What the help viewer opens for `topic`: the page of the topic beside the manual
// (".../manual/topic-20066.html", which forwards to the section), or the manual itself when
// there is no such page. A page of its own, not the manual's address with "#topic-20066":
// an opener may drop that part of a file's address.
std::string helpTopicPage(const std::string& manualPath, std::uint32_t topic);
