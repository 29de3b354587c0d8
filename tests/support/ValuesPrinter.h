// SPDX-License-Identifier: MIT
// How a failed check shows ConfigValues: the six values by name, never the object's raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "record/ConfigRecord.h"

inline void PrintTo(const ConfigValues& v, std::ostream* os) {
    *os << "{titleName " << ::testing::PrintToString(v.titleName) << ", hwType " << unsigned{v.hwType} << ", keyAddr "
        << v.keyAddr << ", style " << unsigned{v.style} << ", customerId " << v.customerId << ", jpegAddr "
        << v.jpegAddr << "}";
}
