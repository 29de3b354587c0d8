// SPDX-License-Identifier: MIT
// POSIX ACLs in the kernel's extended-attribute form, for tests that set them without
// any tool: "system.posix_acl_access" on files, "system.posix_acl_default" on folders.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kAccessAclName = "system.posix_acl_access";
inline constexpr const char* kDefaultAclName = "system.posix_acl_default";

// Owner rw-, user `uid` rw-, group r--, mask rw-, other ---: the mode becomes 0660.
inline std::string aclGrantingUser(std::uint32_t uid) {
    std::string blob;
    const auto put = [&blob](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) blob += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // version
    const std::uint32_t none = 0xFFFFFFFF;
    const std::uint32_t entries[][3] = {
        {0x01, 6, none}, {0x02, 6, uid}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}};
    for (const auto& e : entries) {
        put(e[0], 2);  // tag: owner, named user, group, mask, other
        put(e[1], 2);  // permissions
        put(e[2], 4);  // id of a named user
    }
    return blob;
}
