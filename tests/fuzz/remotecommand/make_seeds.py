#!/usr/bin/env python3
"""Writes seeds/ for the remote command target: frames as a second instance sends them."""
import os
import struct

MAGIC = 0x56584331  # must match the sender; see src/app/remotecommand.cpp


def qstring(s):
    if s is None:
        return struct.pack(">I", 0xFFFFFFFF)
    data = s.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def string_list(items):
    return struct.pack(">I", len(items)) + b"".join(qstring(i) for i in items)


def frame(options, arguments, magic=MAGIC):
    payload = struct.pack(">I", magic) + string_list(options) + string_list(arguments)
    return struct.pack(">I", len(payload)) + payload


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
    os.makedirs(out, exist_ok=True)
    seeds = {
        "open-files.bin": frame([], ["/home/user/main.cpp", "notes.txt:12"]),
        "options.bin": frame(["-client", "-block"], ["a.txt"]),
        "two-frames.bin": frame([], ["one"]) + frame(["-pid"], [None, ""]),
        "half-frame.bin": frame([], ["cut"])[:9],
        "wrong-magic.bin": frame([], ["x"], magic=0x12345678),
        "huge-count.bin": struct.pack(">II", 12, MAGIC) + struct.pack(">I", 0x7FFFFFFF) + b"\0\0\0\0",
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
