#!/usr/bin/env python3
"""Writes every character the player's page may show, for subsetting its font: printable ASCII
(numbers and names the game formats), and every character of the player's content (each JSON file
under the content folder but the development ones) and of the game's sources (texts made in code).

    font_text.py OUTPUT CONTENT_DIR SOURCE_DIR [--leave-out RELATIVE_PATH]...
"""
import argparse
import json
import pathlib
import re
import sys

# A character written as an escape in C++ ("\u25b6", "\U0001F600").
CPP_ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def strings_of(value):
    """Every string in a JSON value, its escapes read."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output", type=pathlib.Path)
    parser.add_argument("content", type=pathlib.Path)
    parser.add_argument("sources", type=pathlib.Path)
    parser.add_argument("--leave-out", action="append", default=[])
    args = parser.parse_args()
    left_out = [args.content / relative for relative in args.leave_out]

    characters = {chr(code) for code in range(0x20, 0x7F)}
    content = [path for path in sorted(args.content.rglob("*.json"))
               if not any(path == out or out in path.parents for out in left_out)]
    sources = sorted(path for path in args.sources.rglob("*") if path.suffix in (".cpp", ".h"))
    for path in content + sources:
        try:
            text = path.read_text(encoding="utf-8")
            if path in content:
                texts = list(strings_of(json.loads(text)))
            else:
                texts = [text] + [chr(int(a or b, 16)) for a, b in CPP_ESCAPE.findall(text)]
        except (OSError, UnicodeDecodeError, ValueError) as error:
            sys.exit(f"font_text: cannot read {path}: {error}")
        for piece in texts:
            characters.update(c for c in piece if c.isprintable() and c != "\ufeff")
    args.output.write_text("".join(sorted(characters)), encoding="utf-8")


if __name__ == "__main__":
    main()
