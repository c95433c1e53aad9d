#!/usr/bin/env python3
"""Checks our own sources with clang++ -fsyntax-only, each with the flags its build gives it.

usage: clang-syntax.py BUILD_DIR SOURCE_DIR DIRECTORY...

Reads BUILD_DIR/compile_commands.json and checks every file in it that lies in one of the given
directories of SOURCE_DIR. Include directories outside the source tree (JUCE, the system, code the
build generates) are passed as system directories, so their warnings stay quiet, and -Werror turns
any warning in our own files into a failure. Prints the diagnostics and exits 1 when a file fails.
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def inside(path, directory):
    return os.path.commonpath([os.path.abspath(path), directory]) == directory


def syntax_command(entry, source_dir, build_dir):
    """The entry's compiler command as a syntax check: no output, foreign headers as system ones."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    checked = [args[0]]
    i = 1
    while i < len(args):
        arg = args[i]
        if arg in ("-o", "-c", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if arg in ("-MD", "-MMD"):
            i += 1
            continue
        if arg.startswith("-I"):
            path = arg[2:] if len(arg) > 2 else args[i + 1]
            i += 1 if len(arg) > 2 else 2
            ours = inside(path, source_dir) and not inside(path, build_dir)
            checked += ["-I" + path] if ours else ["-isystem", path]
            continue
        checked.append(arg)
        i += 1
    return checked + ["-fsyntax-only", "-Werror", "-ferror-limit=0", entry["file"]]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build_dir = os.path.abspath(sys.argv[1])
    source_dir = os.path.abspath(sys.argv[2])
    directories = [os.path.join(source_dir, d) for d in sys.argv[3:]]
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)

    checks, seen = [], set()
    for entry in entries:
        path = os.path.join(entry["directory"], entry["file"])
        if path in seen or not any(inside(path, d) for d in directories):
            continue
        seen.add(path)
        checks.append((os.path.relpath(path, source_dir), syntax_command(entry, source_dir, build_dir), entry["directory"]))
    if not checks:
        sys.exit("clang-syntax: no files of " + " ".join(sys.argv[3:]) + " in the compile commands")

    def run(check):
        name, command, directory = check
        result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        return name, result.returncode, result.stderr

    with ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        results = list(pool.map(run, checks))
    failed = [r for r in results if r[1] != 0]
    for name, _, diagnostics in failed:
        print("== " + name)
        print(diagnostics)
    print("clang-syntax: %d files checked, %d failed" % (len(results), len(failed)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
