#!/usr/bin/env python3
"""The README and docs/ as a reader meets them: every block they mark as runnable runs as shown,
and every link between them resolves.

Blocks are marked by their info string:
  console       lines that start with "$ " are commands, run by bash in a scratch folder with
                the build's programs first on PATH and the stand-in clock fixing the wiring;
                what follows each, up to the next command, is its standard output, byte for byte
  session       a terminal session of unionfind, replayed in a pseudo-terminal: what follows
                each prompt on its line is typed there, and the end of the block is Ctrl-D;
                the screen, byte for byte (its \\r\\n read as \\n)
  cpp example   a whole program, compiled against include/ and run; the block after it, marked
                output, is its standard output, byte for byte
Other blocks (installs, packages, benchmarks) are left alone.

Usage: docs_test.py --build BUILD --cxx COMPILER --clock LIBFAKE_TIME"""

import argparse
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "support"))
from fixed_clock import fixed_clock  # noqa: E402 (found through the path above)

FENCE = re.compile(r"^```([^\n`]*)\n(.*?)^```\n", re.M | re.S)
LINK = re.compile(r"\]\(([^)\s]+)\)")
PROMPTS = ("How many nodes would you like? (ex 20)", ") ? ")


def documents():
    docs = os.path.join(ROOT, "docs")
    names = ["README.md"] + sorted(
        os.path.join("docs", n) for n in os.listdir(docs) if n.endswith(".md")
    )
    return {name: open(os.path.join(ROOT, name), encoding="utf-8").read() for name in names}


def slug(heading):
    """The anchor a heading gets: lower case, its punctuation dropped, spaces as hyphens."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def check_links(docs):
    failures = []
    for name, text in docs.items():
        for target in LINK.findall(text):
            if re.match(r"[a-z]+:", target):
                continue  # a web address: not ours to check
            path, _, anchor = target.partition("#")
            file = os.path.normpath(os.path.join(os.path.dirname(name), path)) if path else name
            if not os.path.exists(os.path.join(ROOT, file)):
                failures.append(f"{name}: the link to {target} finds no {file}")
                continue
            if anchor and file.endswith(".md"):
                headings = re.findall(r"^#+ (.*)$", docs.get(file, ""), re.M)
                if anchor not in {slug(h) for h in headings}:
                    failures.append(f"{name}: the link to {target} finds no such heading")
    return failures


def run_console(block, env, where):
    failures = []
    commands = re.split(r"^\$ ", block, flags=re.M)[1:]
    with tempfile.TemporaryDirectory() as folder:
        for command in commands:
            line, _, expected = command.partition("\n")
            got = subprocess.run(
                ["bash", "-o", "pipefail", "-c", line],
                cwd=folder,
                env=env,
                capture_output=True,
                text=True,
            )
            if got.returncode != 0:
                failures.append(f"{where}: `{line}` ended with {got.returncode}: {got.stderr}")
            elif got.stdout != expected:
                failures.append(f"{where}: `{line}` wrote\n{got.stdout}\nnot\n{expected}")
    return failures


def typed_words(block):
    """What the session types: the rest of each line after a prompt."""
    words = []
    for line in block.split("\n"):
        for prompt in PROMPTS:
            at = line.rfind(prompt)
            if at >= 0 and line[at + len(prompt) :]:
                words.append(line[at + len(prompt) :])
                break
    return words


def replay_session(program, words, env):
    """unionfind in a pseudo-terminal, each word typed once its prompt is on the screen, then
    Ctrl-D at the next prompt: the screen, its line ends read as \\n."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(program, [program], env)
    screen = b""
    deadline = time.monotonic() + 20

    def read_until(count):
        nonlocal screen
        while sum(screen.count(prompt.encode()) for prompt in PROMPTS) < count:
            if time.monotonic() > deadline or not select.select([fd], [], [], 1)[0]:
                return
            try:
                screen += os.read(fd, 65536)
            except OSError:
                return

    for typed, word in enumerate(words, start=1):
        read_until(typed)
        os.write(fd, word.encode() + b"\n")
    read_until(len(words) + 1)
    os.write(fd, b"\x04")
    while time.monotonic() < deadline:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        screen += chunk
    os.waitpid(pid, 0)
    return screen.decode().replace("\r\n", "\n")


def run_example(block, output, compiler, where):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "example.cpp")
        binary = os.path.join(folder, "example")
        with open(source, "w") as f:
            f.write(block)
        built = subprocess.run(
            [compiler, "-std=c++17", "-Wall", "-Werror", "-I", os.path.join(ROOT, "include")]
            + [source, "-o", binary, "-pthread"],
            capture_output=True,
            text=True,
        )
        if built.returncode != 0:
            return [f"{where}: the example does not compile:\n{built.stderr}"]
        ran = subprocess.run([binary], capture_output=True, text=True)
        if output is not None and ran.stdout != output:
            return [f"{where}: the example wrote\n{ran.stdout}\nnot\n{output}"]
        return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--clock", required=True)
    args = parser.parse_args()
    env = fixed_clock(args.clock)
    env["PATH"] = os.path.abspath(args.build) + os.pathsep + env["PATH"]
    env["LC_ALL"] = "C.UTF-8"
    docs = documents()
    failures = check_links(docs)
    runnable = 0
    for name, text in docs.items():
        blocks = [
            (m.group(1).strip(), m.group(2), text[: m.start()].count("\n") + 1)
            for m in FENCE.finditer(text)
        ]
        for i, (info, block, line) in enumerate(blocks):
            where = f"{name}:{line}"
            if info == "console":
                failures += run_console(block, env, where)
            elif info == "session":
                program = os.path.join(os.path.abspath(args.build), "unionfind")
                screen = replay_session(program, typed_words(block), env)
                if screen != block:
                    failures.append(f"{where}: the session's screen was\n{screen}\nnot\n{block}")
            elif info == "cpp example":
                following = blocks[i + 1] if i + 1 < len(blocks) else None
                output = following[1] if following and following[0] == "output" else None
                failures += run_example(block, output, args.cxx, where)
            else:
                continue
            runnable += 1
    if runnable == 0:
        failures.append("no block is marked as runnable")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
