// SPDX-License-Identifier: MIT
#include "core/SystemCalls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

// A call of the list that is no function of the C library is defined here, as ::name.

#define BREVANT_DEFINE_CALL(name, Result, parameters, arguments) \
    Result PosixSystemCalls::name parameters { return ::name arguments; }
BREVANT_SYSTEM_CALLS(BREVANT_DEFINE_CALL)
#undef BREVANT_DEFINE_CALL

Seam<SystemCalls>& systemCallsSeam() {
    static PosixSystemCalls posix;
    static Seam<SystemCalls> seam(posix);
    return seam;
}
