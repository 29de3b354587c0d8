#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# What a user might write instead of brevant-cfg verify: check every record file in a
# folder (length 52, checksum over the first 48 plain bytes) and print one line per file.
import os
import sys


def verify(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != 52:
        return "Length Error! (%d bytes)" % len(data)
    plain = bytes(b ^ 0xFF for b in data)
    if sum(plain[:48]) != int.from_bytes(plain[48:52], "little"):
        return "check data error!"
    return "ok"


def main(folder):
    status = 0
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        verdict = verify(path)
        print("%s: %s" % (path, verdict))
        if verdict != "ok":
            status = 65
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
