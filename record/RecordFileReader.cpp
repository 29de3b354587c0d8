// SPDX-License-Identifier: MIT
#include "record/RecordFileReader.h"

#include "core/File.h"

RecordFileReader::Result RecordFileReader::read(const std::string& path, RecordBytes record, ConfigValues& values,
                                                ReplaceLock* lock) {
    Result result;
    CFile file;  // closed as by Abort when a file error leaves early
    const bool isOpen = lock ? file.Open(path.c_str(), CFile::modeRead, *lock, &result.openError)
                             : file.Open(path.c_str(), CFile::modeRead, &result.openError);
    if (!isOpen) {
        file.Abort();
        return result;
    }
    opened();

    // Compared at full width: 4 GiB + 52 bytes is not a record.
    result.length = file.GetLength();
    measured(result.length);
    if (result.length != ConfigRecord::kSize) {
        result.outcome = Outcome::WrongLength;
        // Never more than a record: a longer file is not read whole.
        if (wrongLength()) result.bytesRead = file.Read(record.data(), ConfigRecord::kSize);
        file.Close();
        return result;
    }

    result.bytesRead = file.Read(record.data(), ConfigRecord::kSize);
    file.Close();
    result.outcome = decodeRecord(record, values) ? Outcome::Ok : Outcome::ChecksumMismatch;
    return result;
}
