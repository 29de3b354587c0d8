// SPDX-License-Identifier: MIT
#include "core/StringTable.h"

#include "res/StringResources.h"

namespace {

class ResourceStrings : public StringSource {
public:
    // A linear search of the table; the first entry with the id wins. A missing id gives an empty
    // string, just as an empty entry does.
    std::string load(unsigned id) const override {
        for (const StringResource& entry : stringResources())
            if (entry.id == id) return std::string(entry.text);
        return {};
    }
};

}  // namespace

// Function-local statics are built on the first call, so the seam exists even when another file's
// static initialiser calls this first.
Seam<StringSource>& stringTableSeam() {
    static ResourceStrings resources;
    static Seam<StringSource> seam(resources);
    return seam;
}

std::string AfxLoadString(unsigned id) { return stringTableSeam().get().load(id); }

std::string AfxFormatString1(std::string_view pattern, std::string_view arg) {
    std::string result;
    result.reserve(pattern.size() + arg.size());
    std::size_t pos = 0;
    for (;;) {
        // The search continues in `pattern`, never in `result`, so a "%1" inside `arg` stays as it
        // is. "a%1b%1" with "x" gives "axbx".
        const std::size_t hit = pattern.find("%1", pos);
        if (hit == std::string_view::npos) break;
        result.append(pattern, pos, hit - pos).append(arg);
        pos = hit + 2;
    }
    result.append(pattern, pos);
    return result;
}

// A missing id gives an empty pattern and so an empty result.
std::string AfxFormatString1(unsigned id, std::string_view arg) { return AfxFormatString1(AfxLoadString(id), arg); }
