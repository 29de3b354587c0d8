// SPDX-License-Identifier: MIT
// Reading and writing one record the way the editor's Open and Save as do, with the
// system's reason kept for the command line. "-" names standard input or output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "core/FolderSyncs.h"
#include "core/ReplaceLock.h"
#include "record/ConfigRecord.h"

// The name that stands for standard input or output; a file of that name is "./-".
inline constexpr const char* kStandardStream = "-";
inline bool isStandardStream(const std::string& name) { return name == kStandardStream; }

struct RecordRead {
    enum class Status { Ok, CannotOpen, LengthError, ChecksumMismatch, ReadError };
    Status status = Status::CannotOpen;
    std::string reason;                                      // why it could not be opened or read
    int osError = 0;                                         // the system's error number, when it gave one
    std::uint64_t length = 0;                                // the input's full length, once known
    std::array<std::uint8_t, ConfigRecord::kSize> stored{};  // bytes as read
    std::size_t bytesRead = 0;                               // how many of `stored` came from the input
    ConfigValues values;                                     // the record's values when the checksum holds
};

// Opens, measures, reads and verifies through the editor's own procedure (RecordFileReader):
// a file of another length than 52 is not read, unless `readPartial` asks for as much of
// it as fits (for dump). With `lock`, read in order to be replaced: under the writer's lock,
// which `lock` holds until the record is written back (a file another program holds, even
// for reading, cannot be opened: EWOULDBLOCK).
RecordRead readRecordFile(const std::string& path, bool readPartial = false, ReplaceLock* lock = nullptr);

// The same for a stream, read to its end to learn its length.
RecordRead readRecordStream(std::istream& in, bool readPartial = false);

// A file, or `in` for "-".
RecordRead readRecordInput(const std::string& name, std::istream& in, bool readPartial = false,
                           ReplaceLock* lock = nullptr);

struct RecordWrite {
    enum class Status { Ok, Exists, CannotCreate, WriteError };
    Status status = Status::Ok;
    std::string reason;
};

// Replace: an existing file is replaced. Create: an existing name is refused (Exists),
// and the name is claimed before the record is written, so no file appearing meanwhile
// is replaced either.
enum class WriteMode { Replace, Create };

// Encodes `values` and writes the 52 stored bytes as Save as does: the old file
// survives any failure, and a failed Create leaves no file. Under `lock` (held since the
// read), the file that was read is replaced, and no other: one that another program
// replaced or removed meanwhile is refused (ESTALE). With `folderSyncs`, the folder's
// sync is shared with saves on other threads.
RecordWrite writeRecordFile(const std::string& path, const ConfigValues& values, WriteMode mode = WriteMode::Replace,
                            ReplaceLock* lock = nullptr, FolderSyncs* folderSyncs = nullptr);

// A file, or `data` for "-".
RecordWrite writeRecordOutput(const std::string& name, const ConfigValues& values, WriteMode mode, std::ostream& data,
                              ReplaceLock* lock = nullptr, FolderSyncs* folderSyncs = nullptr);
