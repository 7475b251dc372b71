#!/usr/bin/env python3
"""Prints every registered test of a build folder that has no time limit of
its own and exits 1 when there is one: a test without TIMEOUT that hangs
would hold the whole run until the runner's own limit, not fail by name.
Usage: untimed-tests.py BUILD_FOLDER"""
import json
import subprocess
import sys


def untimed(build):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build,
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing).get("tests", []):
        names = {p.get("name") for p in test.get("properties", [])}
        if "TIMEOUT" not in names:
            yield test["name"]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    missing = list(untimed(sys.argv[1]))
    for name in missing:
        print(f"no time limit: {name}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
