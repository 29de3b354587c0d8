// SPDX-License-Identifier: MIT
// The apply_input fuzz target's dictionary names every key the tool reads, so a field
// added to the record's table reaches the fuzzer too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "record/RecordFields.h"
#include "tools/RecordJson.h"

TEST(FuzzDictionary, NamesEveryKeyTheToolReads) {
    std::ifstream in(BREVANT_APPLY_DICTIONARY);
    const std::string dictionary{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(dictionary.empty()) << BREVANT_APPLY_DICTIONARY;
    std::vector<std::string> keys{"file", "fileHex", "length", "checksum", "error", kTitleHexKey};
    for (const RecordField& field : kRecordFields) keys.emplace_back(field.jsonKey);
    for (const std::string& key : keys)
        EXPECT_NE(dictionary.find("\n\"\\\"" + key + "\\\"\"\n"), std::string::npos) << key;
}
