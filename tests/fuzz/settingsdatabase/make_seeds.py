#!/usr/bin/env python3
"""Writes seeds/ for the settings database target: small SQLite files (512-byte pages) as the
settings database writes them, with plain and encoded values, and a few damaged ones; and encoded values on their own."""
import os
import sqlite3
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds")
MARKER = b"\0VxVariant\1"


def qstring(s):
    data = s.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def variant(type_id, payload):
    return struct.pack(">IB", type_id, 0) + payload


def string_list(items):
    return variant(11, struct.pack(">I", len(items)) + b"".join(qstring(i) for i in items))


def variant_map(entries):
    body = struct.pack(">I", len(entries))
    for key, value in entries:
        body += qstring(key) + value
    return variant(8, body)


def make(name, rows, schema="key PRIMARY KEY ON CONFLICT REPLACE, value"):
    path = os.path.join(OUT, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=512")
    db.execute("CREATE TABLE settings (%s)" % schema)
    for row in rows:
        db.execute("INSERT INTO settings VALUES (%s)" % ",".join("?" * len(row)), row)
    db.commit()
    db.close()
    return path


def main():
    os.makedirs(OUT, exist_ok=True)
    plain = make("plain.db", [
        ("General/Count", 3),
        ("General/Ratio", 0.5),
        ("General/Name", "Veltranix"),
        ("Raw/Bytes", b"\x00\x01\x02"),
        ("Top", None),
    ])
    make("encoded.db", [
        ("EditorManager/DocumentStates",
         MARKER + variant_map([("/p/a.txt", variant(12, struct.pack(">I", 2) + b"\x00\x01"))])),
        ("Navigation/Views", MARKER + string_list(["Projects", "Open Documents"])),
        ("Bad/Truncated", MARKER + struct.pack(">I", 11) + b"\x00\x00\x00\x05"),
        ("Bad/UnknownType", MARKER + variant(0x7fff, b"\x01\x02")),
        ("Bad/MarkerOnly", MARKER),
    ])
    make("foreign-schema.db", [("x",)], schema="key TEXT")
    # Damaged copies of a good file: cut short, and with a page header overwritten.
    data = open(plain, "rb").read()
    with open(os.path.join(OUT, "cut-short.db"), "wb") as f:
        f.write(data[:700])
    broken = bytearray(data)
    broken[512:520] = b"\xff" * 8
    with open(os.path.join(OUT, "bad-page.db"), "wb") as f:
        f.write(bytes(broken))
    with open(os.path.join(OUT, "not-a-database.db"), "wb") as f:
        f.write(b"[General]\nCount=3\n")
    open(os.path.join(OUT, "empty.db"), "wb").close()
    # Inputs that are no SQLite file are the encoded value of one key.
    values = {
        "value-document-states.bin": variant_map([
            ("/p/a.txt", variant(12, struct.pack(">I", 2) + b"\x00\x01")),
            ("/p/b.txt", variant(9, struct.pack(">I", 2) + variant(2, struct.pack(">i", 7))
                                   + string_list(["x", "y"]))),
        ]),
        "value-colour.bin": variant(0x43, b"\x01\xff\xff\x12\x12\x34\x34\x56\x56\x00\x00"),
        "value-polygon.bin": variant(0x47, struct.pack(">I", 0x10000000)),
        "value-list-count.bin": variant(9, struct.pack(">I", 0x7fffffff)),
        "value-nested.bin": variant(9, struct.pack(">I", 1)) * 200 + variant(0, b""),
    }
    for name, payload in values.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(payload)


if __name__ == "__main__":
    main()
