// SPDX-License-Identifier: MIT
// The values as text lines.
#pragma once

#include <ostream>

#include "record/ConfigRecord.h"

// One line per value, in record order, with the editor's labels and number forms.
void writeValueLines(std::ostream& out, const ConfigValues& values);
