#!/usr/bin/env python3
"""Writes seeds/ for the MIME definition target: small single-type documents cut out of the
shared-mime-info database, chosen so that every element, match type and attribute occurs,
plus the built-in definitions of the core plugin.

Usage: split_seeds.py [freedesktop.org.xml]   (default: the installed shared-mime-info file)
"""
import os
import re
import sys

NS = "http://www.freedesktop.org/standards/shared-mime-info"
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<mime-info xmlns="%s">\n' % NS
TAIL = "</mime-info>\n"

# Features a seed should show; for each one the smallest type that has it is taken.
FEATURES = {
    "string": r'type="string"',
    "byte": r'type="byte"',
    "big16": r'type="big16"',
    "big32": r'type="big32"',
    "little16": r'type="little16"',
    "little32": r'type="little32"',
    "host16": r'type="host16"',
    "host32": r'type="host32"',
    "mask": r'mask="',
    "offset-range": r'offset="\d+:\d+"',
    "nested": r'<match[^>]*[^/]>\s*<match',
    "escapes": r'value="[^"]*\\',
    "priority": r'priority="\d+"',
    "sub-class": r"<sub-class-of",
    "alias": r"<alias",
    "weight": r'weight="',
    "case-sensitive": r'case-sensitive="',
    "translations": r'xml:lang=',
    "treemagic": r"<treemagic",
    "root-xml": r"<root-XML",
}


def strip_comments(text):
    return re.sub(r"<!--.*?-->", "", text, flags=re.S)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/mime/packages/freedesktop.org.xml"
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "seeds")
    os.makedirs(out, exist_ok=True)
    text = strip_comments(open(source, encoding="utf-8").read())
    types = re.findall(r'(<mime-type type="([^"]+)".*?</mime-type>)', text, flags=re.S)
    for feature, pattern in FEATURES.items():
        candidates = [(len(body), name, body) for body, name in types if re.search(pattern, body)]
        if not candidates:
            continue
        _, name, body = min(candidates)
        # Keep the seeds small: only the first translation of each comment stays.
        body = re.sub(r'\s*<comment xml:lang="[^"]+">[^<]*</comment>', "", body, count=0) \
            if feature != "translations" else body
        with open(os.path.join(out, "%s.xml" % feature), "w", encoding="utf-8") as f:
            f.write(HEAD + body + "\n" + TAIL)
    builtin = os.path.join(here, "..", "..", "..", "src", "plugins", "core", "editormanager",
                           "BinFiles.mimetypes.xml")
    if os.path.exists(builtin):
        with open(builtin, encoding="utf-8") as f, \
                open(os.path.join(out, "builtin.xml"), "w", encoding="utf-8") as g:
            g.write(f.read())


if __name__ == "__main__":
    main()
