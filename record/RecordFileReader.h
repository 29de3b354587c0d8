// SPDX-License-Identifier: MIT
// Reading one record file as Open reads it: opened for reading (shared, without waiting),
// measured once, read only when it is a record's length, closed, then decoded. The editor's
// Open and brevant-cfg both read through it, each acting at the steps it cares about. A
// command that reads a record in order to replace it reads under a ReplaceLock instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/FileException.h"
#include "core/ReplaceLock.h"
#include "record/ConfigRecord.h"

class RecordFileReader {
public:
    enum class Outcome {
        NotOpened,         // nothing read: openError says why
        WrongLength,       // not a record's length; wrongLength() ran before the close
        ChecksumMismatch,  // `record` holds the plain bytes read; the values are unchanged
        Ok,                // `record` holds the plain bytes read, the values are the file's
    };
    struct Result {
        Outcome outcome = Outcome::NotOpened;
        CFileException openError;   // NotOpened: why
        std::uint64_t length = 0;   // the file's full length, once measured
        std::size_t bytesRead = 0;  // how many bytes of `record` came from the file
    };

    virtual ~RecordFileReader() = default;

    // Reads `path` into `record` and, when its checksum holds, into `values`. A file error
    // (CFileException) from the length query, the read or the close ends the read and
    // reaches the caller; the file is then closed as by Abort. With `lock`, the file is read
    // under the writer's lock, which `lock` then holds until the replace (CFile::Open).
    Result read(const std::string& path, RecordBytes record, ConfigValues& values, ReplaceLock* lock = nullptr);

protected:
    // The file is open; nothing of it has been read.
    virtual void opened() {}
    // Its full length, measured once.
    virtual void measured(std::uint64_t /*length*/) {}
    // The length is not a record's; the file is still open. Returns whether as many bytes
    // as a record holds are read anyway, left as they are stored; else none are read.
    virtual bool wrongLength() { return false; }
};
