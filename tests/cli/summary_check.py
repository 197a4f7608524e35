#!/usr/bin/env python3
"""Reads a JSON file with Python's own parser, strictly, and prints every scalar in it as
one line `path=value`, in the document's order:

    solution="standard"
    exit.pressure_drop=34226.175369179255
    exit.profile[0].r=0

Numbers are printed as Python's repr (the shortest text that reads back as the same
double), strings and the other scalars as JSON. Refused, with exit status 1 and a message
on standard error: bytes that are not UTF-8, anything the json module refuses, NaN and
Infinity (which the module would otherwise accept), and a key repeated in one object.

    python3 summary_check.py summary.json
"""
import json
import sys


def refuse_constant(name):
    raise ValueError(f"{name} is not JSON")


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    repeated = sorted({key for key in keys if keys.count(key) > 1})
    if repeated:
        raise ValueError(f"repeated keys {repeated}")
    return dict(pairs)


def walk(value, path, out):
    if isinstance(value, dict):
        for key, item in value.items():
            walk(item, f"{path}.{key}" if path else key, out)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            walk(item, f"{path}[{index}]", out)
    elif isinstance(value, float):
        out.append(f"{path}={value!r}")
    else:
        out.append(f"{path}={json.dumps(value, ensure_ascii=False)}")


def main():
    try:
        with open(sys.argv[1], "rb") as file:
            text = file.read().decode("utf-8")
        document = json.loads(text, parse_constant=refuse_constant,
                              object_pairs_hook=unique_keys)
    except (OSError, UnicodeDecodeError, ValueError) as error:
        print(f"{sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    lines = []
    walk(document, "", lines)
    sys.stdout.write("".join(line + "\n" for line in lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
