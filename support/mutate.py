#!/usr/bin/env python3
"""A mutation run: one-token changes in the programs' sources, each built and tested in a copy of
the checkout, to find the faults that the tests let through.

    python3 support/mutate.py                       every change in src/ and include/
    python3 support/mutate.py --sample 40 --seed 7  a random sample of them
    python3 support/mutate.py src/common/quoting.cpp src/forest/draw/summary.cpp:20-60
    python3 support/mutate.py --list                the changes, without running anything
    python3 support/mutate.py --replay survivors.txt  the changes a file lists, once more
    python3 support/mutate.py --check-equivalent    the listed equivalents that match no change

Each change is one of: a comparison (< and <=, > and >=, == and !=), arithmetic (+ and -, ++
and --), a boolean (&& and ||, true and false), an integer constant (k to k + 1, 1 to 0), or the
spacing of a string literal (a blank at either end dropped or added). Comments, includes and
the insides of strings (but for their spacing) are left alone. A change is killed when the
build or a test fails, survives when every test passes, and counts apart when it does not
build (a < of a template, say). Survivors are printed as file:line, the line before and after;
those listed in support/mutations_equivalent.txt, which change nothing a user can meet, are
counted apart as well. With --sanitize the copies are built as CI's sanitized build is, which
also kills changes that read or write out of bounds without changing any output; a plain run
tests its survivors again so built (unless --no-sanitize-replay) and tells which that killed.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EQUIVALENT = os.path.join(ROOT, "support", "mutations_equivalent.txt")
SOURCES = re.compile(r"^(src|include)/.*\.(hpp|cpp|js)$")

# Tokens of code, longest first; strings and comments are matched whole so that nothing inside
# them is taken for an operator.
TOKEN = re.compile(
    r"""(?P<comment>//.*|/\*.*?\*/)
      | (?P<string>"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|`(?:[^`\\]|\\.)*`)
      | (?P<number>\b(?:0[xX][0-9a-fA-F']+|\d[\d']*)(?:[uUlL]*)\b(?!\.))
      | (?P<op>===|!==|<<=|>>=|<=|>=|==|!=|&&|\|\||\+\+|--|->|<<|>>|\+=|-=|[<>+\-])
      | (?P<word>\b(?:true|false)\b)
    """,
    re.VERBOSE,
)
SWAPS = {
    "<": "<=",
    "<=": "<",
    ">": ">=",
    ">=": ">",
    "==": "!=",
    "!=": "==",
    "===": "!==",
    "!==": "===",
    "&&": "||",
    "||": "&&",
    "+": "-",
    "-": "+",
    "++": "--",
    "--": "++",
    "+=": "-=",
    "-=": "+=",
    "true": "false",
    "false": "true",
}


def skipped(line):
    stripped = line.strip()
    return (
        not stripped
        or stripped.startswith(("#include", "#pragma", "//", "*", "/*", "import ", "export "))
        or "static_assert" in stripped
    )


def changes_of_line(line):
    """Every one-token change of a line, as the changed line."""
    found = []
    for token in TOKEN.finditer(line):
        kind, text, start, end = token.lastgroup, token.group(), token.start(), token.end()
        replacements = []
        if kind in ("op", "word") and text in SWAPS:
            # A < or > beside a name and no blank reads as a template's bracket: leave it.
            if text in ("<", ">") and not (line[start - 1 : start] + line[end : end + 1]).isspace():
                continue
            replacements.append(SWAPS[text])
        elif kind == "number":
            digits = text.rstrip("uUlL").replace("'", "")
            suffix = text[len(text.rstrip("uUlL")) :]
            value = int(digits, 16) if digits.lower().startswith("0x") else int(digits)
            hexadecimal = digits.lower().startswith("0x")
            replacements.append((hex(value + 1) if hexadecimal else str(value + 1)) + suffix)
            if value == 1:
                replacements.append("0" + suffix)
        elif kind == "string" and text[0] == '"' and len(text) > 2:
            inner = text[1:-1]
            for spaced in (
                inner[1:] if inner.startswith(" ") else " " + inner,
                inner[:-1] if inner.endswith(" ") else inner + " ",
            ):
                replacements.append('"' + spaced + '"')
        for replacement in replacements:
            found.append(line[:start] + replacement + line[end:])
    return found


def all_changes(paths, ranges):
    changes = []
    for path in paths:
        with open(os.path.join(ROOT, path), encoding="utf-8") as file:
            lines = file.read().split("\n")
        low, high = ranges.get(path, (1, len(lines)))
        for number in range(low, min(high, len(lines)) + 1):
            line = lines[number - 1]
            if skipped(line):
                continue
            for changed in changes_of_line(line):
                changes.append((path, number, line, changed))
    return changes


def read_replayed(path):
    """The changes listed in a file as --list prints them, or as a run prints its survivors:
    "FILE:LINE", "- before", "+ after". Each is found again by its line's text, nearest the
    line it had, so that a list outlives edits elsewhere in the file."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    changes = []
    for i in range(len(lines) - 2):
        where = re.match(r"^([\w./-]+):(\d+)$", lines[i])
        if not where or not lines[i + 1].startswith("- ") or not lines[i + 2].startswith("+ "):
            continue
        name, number = where.group(1), int(where.group(2))
        before, after = lines[i + 1][2:], lines[i + 2][2:]
        with open(os.path.join(ROOT, name), encoding="utf-8") as source:
            text = source.read().split("\n")
        found = [n for n, line in enumerate(text, 1) if line.strip() == before]
        if not found:
            print(f"{name}:{number} is gone: {before}")
            continue
        at = min(found, key=lambda n: abs(n - number))
        indent = text[at - 1][: len(text[at - 1]) - len(text[at - 1].lstrip())]
        changes.append((name, at, text[at - 1], indent + after))
    return changes


def read_equivalent():
    """(file, line before, line after) triples, from blocks of three lines and a reason."""
    equivalent = set()
    if not os.path.exists(EQUIVALENT):
        return equivalent
    with open(EQUIVALENT, encoding="utf-8") as file:
        blocks = file.read().split("\n\n")
    for block in blocks:
        lines = [line for line in block.split("\n") if not line.startswith("#")]
        if len(lines) >= 3 and lines[1].startswith("- ") and lines[2].startswith("+ "):
            equivalent.add((lines[0].strip(), lines[1][2:].strip(), lines[2][2:].strip()))
    return equivalent


def unmatched(equivalent):
    """The entries of the list of equivalent changes that no change of the sources makes: their
    line has changed or gone, and the list must follow it."""
    made = {
        (path, before.strip(), after.strip())
        for path, _, before, after in all_changes(*parse_targets([]))
    }
    return sorted(equivalent - made)


def tell_unmatched(equivalent):
    stale = unmatched(equivalent)
    for path, before, after in stale:
        print(f"{os.path.basename(EQUIVALENT)} lists a change that matches nothing:")
        print(f"{path}\n- {before}\n+ {after}")
    return stale


class Workspace:
    """A copy of the checkout with a build of its own, in which one change at a time is made."""

    def __init__(self, scratch, index, build_jobs, configure, sanitize):
        self.root = os.path.join(scratch, f"copy-{index}")
        files = subprocess.run(
            ["git", "ls-files", "-z"], cwd=ROOT, capture_output=True, check=True
        ).stdout.split(b"\0")
        for name in filter(None, (f.decode() for f in files)):
            target = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, name), target)
        self.build = os.path.join(self.root, "build")
        self.build_jobs = build_jobs
        environment = dict(os.environ)
        if sanitize:  # as CI's sanitized build: clang, AddressSanitizer and UBSan, assertions on
            environment.update(CC="clang", CXX="clang++")
            configure = ["-DUNIONFIND_SANITIZE=ON", "-DCMAKE_BUILD_TYPE=Debug"] + configure
        subprocess.run(
            ["cmake", "-S", self.root, "-B", self.build, "-DUNIONFIND_TESTS=ON"] + configure,
            capture_output=True,
            check=True,
            env=environment,
        )
        self.compile()

    def compile(self):
        return subprocess.run(
            ["cmake", "--build", self.build, "-j", str(self.build_jobs)], capture_output=True
        )

    def test(self, ctest_arguments, timeout):
        try:
            return subprocess.run(
                ["ctest", "--test-dir", self.build, "--stop-on-failure", "-j", "4"]
                + ctest_arguments,
                capture_output=True,
                timeout=timeout,
            )
        except subprocess.TimeoutExpired:
            return None

    def run(self, change, ctest_arguments, timeout):
        path, number, before, after = change
        target = os.path.join(self.root, path)
        with open(target, encoding="utf-8") as file:
            original = file.read()
        lines = original.split("\n")
        lines[number - 1] = after
        with open(target, "w", encoding="utf-8") as file:
            file.write("\n".join(lines))
        try:
            if self.compile().returncode != 0:
                return "does not build"
            tested = self.test(ctest_arguments, timeout)
            if tested is None:
                return "killed (a test timed out)"
            return "survived" if tested.returncode == 0 else "killed"
        finally:
            with open(target, "w", encoding="utf-8") as file:
                file.write(original)


def parse_targets(targets):
    tracked = subprocess.run(
        ["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True
    ).stdout.split()
    if not targets:
        return [path for path in tracked if SOURCES.match(path)], {}
    paths, ranges = [], {}
    for target in targets:
        path, _, span = target.partition(":")
        if path not in tracked:
            sys.exit(f"mutate: {path} is not a file of the checkout")
        paths.append(path)
        if span:
            low, _, high = span.partition("-")
            ranges[path] = (int(low), int(high or low))
    return paths, ranges


def run_changes(changes, arguments, sanitize):
    """Each change made and tested in copies of the checkout, side by side: its outcome."""
    jobs = max(1, min(arguments.jobs, len(changes)))
    build_jobs = max(1, (os.cpu_count() or 2) // jobs)
    outcomes = {}
    lock = threading.Lock()
    with tempfile.TemporaryDirectory(prefix="unionfind-mutants-") as scratch:
        built = "sanitized builds" if sanitize else "builds"
        print(f"{len(changes)} changes, {jobs} copies of the checkout ({built})", flush=True)
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            spaces = list(
                pool.map(
                    lambda i: Workspace(
                        scratch, i, build_jobs, arguments.configure.split(), sanitize
                    ),
                    range(jobs),
                )
            )
            queue = list(changes)

            def work(space):
                while True:
                    with lock:
                        if not queue:
                            return
                        change = queue.pop(0)
                    outcome = space.run(change, arguments.ctest.split(), arguments.timeout)
                    with lock:
                        outcomes[change] = outcome
                        path, number, _, _ = change
                        print(
                            f"{len(outcomes)}/{len(changes)} {path}:{number} {outcome}", flush=True
                        )

            list(pool.map(work, spaces))
    return outcomes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("targets", nargs="*", help="FILE or FILE:FIRST-LAST (default: all)")
    parser.add_argument("--sample", type=int, help="test this many changes, drawn at random")
    parser.add_argument("--seed", type=int, default=1, help="for the sample (default 1)")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 4))
    parser.add_argument("--list", action="store_true", help="list the changes and stop")
    parser.add_argument(
        "--check-equivalent",
        action="store_true",
        help="say which listed equivalents match no change, and fail if any does",
    )
    parser.add_argument(
        "--replay", help="make the changes a file lists (as --list, or a run's survivors)"
    )
    parser.add_argument("--timeout", type=int, default=600, help="seconds for one test run")
    parser.add_argument(
        "--no-sanitize-replay",
        action="store_true",
        help="in a plain run, do not test the survivors again built with the sanitizers",
    )
    parser.add_argument(
        "--ctest", default="", help="more arguments for ctest, e.g. '-E PageInChromium'"
    )
    parser.add_argument("--configure", default="", help="more arguments for cmake's configure step")
    parser.add_argument(
        "--sanitize",
        action="store_true",
        help="build with clang's AddressSanitizer and UBSan, as CI's second build does",
    )
    arguments = parser.parse_args()

    if arguments.check_equivalent:
        return 1 if tell_unmatched(read_equivalent()) else 0
    paths, ranges = parse_targets(arguments.targets)
    changes = read_replayed(arguments.replay) if arguments.replay else all_changes(paths, ranges)
    if arguments.sample is not None and arguments.sample < len(changes):
        changes = random.Random(arguments.seed).sample(changes, arguments.sample)
        changes.sort(key=lambda change: (change[0], change[1]))
    if arguments.list:
        for path, number, before, after in changes:
            print(f"{path}:{number}\n- {before.strip()}\n+ {after.strip()}")
        print(f"{len(changes)} changes")
        return 0

    equivalent = read_equivalent()
    tell_unmatched(equivalent)
    outcomes = run_changes(changes, arguments, arguments.sanitize)
    survivors, excused = [], []
    for change in changes:
        if outcomes[change] != "survived":
            continue
        path, number, before, after = change
        key = (path, before.strip(), after.strip())
        (excused if key in equivalent else survivors).append(change)
    # A survivor may still read or write out of bounds without changing any output: the
    # sanitized build, as CI's, tells.
    sanitized = []
    if survivors and not arguments.sanitize and not arguments.no_sanitize_replay:
        print(f"\n{len(survivors)} survivors again, built with the sanitizers:", flush=True)
        replayed = run_changes(survivors, arguments, True)
        sanitized = [c for c in survivors if replayed[c].startswith("killed")]
        for change in sanitized:
            outcomes[change] = "killed by the sanitizers"
        survivors = [c for c in survivors if c not in sanitized]
        print("\nkilled by the sanitizers:")
        for path, number, before, after in sanitized:
            print(f"{path}:{number}\n- {before.strip()}\n+ {after.strip()}")
    print("\nsurvivors:")
    for path, number, before, after in survivors:
        print(f"{path}:{number}\n- {before.strip()}\n+ {after.strip()}")
    built = [c for c in changes if outcomes[c] != "does not build"]
    killed = [c for c in built if outcomes[c].startswith("killed")]
    print(
        f"\n{len(changes)} changes: {len(changes) - len(built)} do not build, "
        f"{len(killed)} killed ({len(sanitized)} of them by the sanitizers alone), "
        f"{len(survivors)} survived, {len(excused)} equivalent "
        f"(caught {len(killed)} of {len(built) - len(excused)} that build and change behaviour)"
    )
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
