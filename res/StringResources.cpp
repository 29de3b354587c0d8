// SPDX-License-Identifier: MIT
#include "res/StringResources.h"

#include "res/resource.h"

// The table is static constexpr, so the returned span stays valid for the program's whole run;
// each id appears once, and the string-size message keeps its %1 placeholder in the text.
std::span<const StringResource> stringResources() {
    // No title string (0xE000): the program name always comes from the executable's name.
    static constexpr StringResource table[] = {
        {IDS_ABOUT_MENU, "&About Brevant..."},
        {AFX_IDP_INVALID_OPERATION, "An unsupported operation was attempted."},
        {AFX_IDP_FAILED_MEMORY_ALLOC, "Out of memory."},
        {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
        {AFX_IDP_INTERNAL_FAILURE, "Internal application error."},
        {AFX_IDP_PARSE_INT, "Please enter an integer."},
        {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
        {AFX_IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
        {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
    };
    // The array converts to a span over all nine entries.
    return table;
}
