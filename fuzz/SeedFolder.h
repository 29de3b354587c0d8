// SPDX-License-Identifier: MIT
// The folder of records that the brevant-cfg fuzz targets work on: a good record, one
// with a bad checksum and one too short, put back before every input; and the check that
// afterwards every file is a record that verifies or a seed the tool refused, unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "record/ConfigRecord.h"
#include "support/TempFolder.h"

struct SeedRecords {
    std::vector<std::uint8_t> good, badChecksum, tooShort;
};

inline const SeedRecords& seedRecords() {
    static const SeedRecords made = [] {
        ConfigValues values;
        values.titleName = "seed";
        values.customerId = 7;
        SeedRecords s;
        s.good.resize(ConfigRecord::kSize);
        encodeRecord(values, RecordBytes(s.good.data(), ConfigRecord::kSize));
        s.badChecksum = s.good;
        s.badChecksum[48] ^= 1;
        s.tooShort = {0x9e, 0x9d};
        return s;
    }();
    return made;
}

inline void resetSeedFolder(const TempFolder& folder) {
    for (const std::string& name : folder.names()) std::filesystem::remove_all(folder.path(name));
    writeBytes(folder.path("a.cfg"), seedRecords().good);
    writeBytes(folder.path("b.cfg"), seedRecords().badChecksum);
    writeBytes(folder.path("c.sdx"), seedRecords().tooShort);
}

// The tool writes only records that verify, and never a file it refused to read.
inline void checkOnlyRecordsOrRefusedSeeds(const TempFolder& folder) {
    for (const std::string& name : folder.names()) {
        FUZZ_CHECK(std::filesystem::is_regular_file(folder.path(name)));
        const std::vector<std::uint8_t> bytes = readBytes(folder.path(name));
        std::vector<std::uint8_t> decoded = bytes;  // decoding works in place
        ConfigValues values;
        const bool verifies = decoded.size() == ConfigRecord::kSize &&
                              decodeRecord(RecordBytes(decoded.data(), ConfigRecord::kSize), values);
        FUZZ_CHECK(verifies || (name == "b.cfg" && bytes == seedRecords().badChecksum) ||
                   (name == "c.sdx" && bytes == seedRecords().tooShort));
    }
}
