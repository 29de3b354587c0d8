// SPDX-License-Identifier: MIT
// The program's name, and the start of every diagnostic line it writes.
#pragma once

#include <ostream>
#include <string_view>

inline constexpr std::string_view kProgramName = "brevant-cfg";

// Begins a diagnostic line: "brevant-cfg: ". Every diagnostic begins so.
inline std::ostream& diagnostic(std::ostream& err) { return err << kProgramName << ": "; }
