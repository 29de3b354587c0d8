// SPDX-License-Identifier: MIT
// Gives a replacement file the metadata of the file it replaces: owner, group, extended
// attributes (the POSIX access ACL among them) and mode. What the user may not keep is
// dropped without widening anything: a group that cannot be kept takes the group bits
// with it, an ACL that cannot be copied leaves only the owner's bits.
#pragma once

#include <sys/stat.h>

// Copies from `oldFd` (described by `old`) to `newFd`, which this process created.
// Returns 0, or the errno of a failure that is not a refusal (EPERM, EACCES; ENOTSUP or
// ENOSYS where the file system keeps no such thing): metadata that does not fit (ENOSPC,
// EDQUOT, E2BIG) or an I/O error. The replacement must then not be used.
int keepMetadata(int oldFd, const struct ::stat& old, int newFd);
