#!/usr/bin/env python3
"""Measures every figure the docs show, with the date and the machine: the benchmark's tables
(bench/run.py), the page's and the laboratory's (bench/page_bench.py, where Chromium's driver
is there), the Debian package's size and installed size, and the parts of a million-node page.

Usage: bench/figures.py BUILD_DIR [--chromedriver PATH] [--scale S] [--runs R]
(--chromedriver "" leaves the browser's tables out.)
BUILD_DIR is the test command's build (the benchmark built in it). The machine is shared: its
timings swing from run to run, and the tables give ratios beside times for that reason."""

import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "support"))
from fixed_clock import fixed_clock  # noqa: E402 (found through the path above)


def package_sizes():
    """The Debian package made from this checkout: its bytes and its installed size."""
    with tempfile.TemporaryDirectory() as build:
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
        subprocess.run(
            ["cmake", "-S", ROOT, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"], **quiet
        )
        subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count())], **quiet)
        subprocess.run(["cpack", "-G", "DEB"], cwd=build, **quiet)
        deb = next(os.path.join(build, n) for n in os.listdir(build) if n.endswith(".deb"))
        info = subprocess.run(
            ["dpkg-deb", "-f", deb, "Installed-Size"], capture_output=True, text=True, check=True
        )
        return os.path.getsize(deb), int(info.stdout)


def page_parts(build):
    """The parts of the page of a million-node run, in bytes, as its elements hold them."""
    env = fixed_clock(os.path.join(build, "support", "libfake_time.so"))
    run = subprocess.run(
        [os.path.join(build, "unionfind")],
        input=b"1000000\n",
        capture_output=True,
        env=env,
        check=True,
    )
    page = subprocess.run(
        [os.path.join(build, "unionfind-forest"), "--html"],
        input=run.stdout,
        capture_output=True,
        env=dict(os.environ, LC_ALL="C.UTF-8"),  # the text drawing in box-drawing lines
        check=True,
    ).stdout.decode()
    parts = {"the whole page": len(page.encode())}
    names = {
        'id="parents"': "parents",
        'id="overview-bars"': "overview's bars",
        'id="drawn-nodes"': "drawing (10,000 nodes)",
        'class="text-drawing"': "text drawing",
        'type="module"': "script",
    }
    for tag in re.finditer(r"<(script|style|pre)([^>]*)>", page):
        end = page.find(f"</{tag.group(1)}>", tag.end())
        size = len(page[tag.end() : end].encode())
        if tag.group(1) == "style":
            parts["styles"] = size
        for mark, name in names.items():
            if mark in tag.group(2):
                parts[name] = size
    return parts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--chromedriver", default=shutil.which("chromedriver"))
    parser.add_argument("--scale", default="1", help="multiplies the benchmark's sizes")
    parser.add_argument("--runs", default="9", help="runs of each case")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    print(f"# Figures measured {now}, {os.cpu_count()} cores, a shared machine\n", flush=True)

    size, installed = package_sizes()
    print("| the Debian package | bytes | installed |\n|---|---|---|")
    print(f"| unionfind_1.0.0_amd64.deb | {size:,} ({size / 1000:.0f} KB) | {installed:,} KiB |\n")

    print("| the page of a million-node run | bytes |\n|---|---|")
    for name, count in page_parts(build).items():
        print(f"| {name} | {count:,} |")
    print(flush=True)

    subprocess.run(
        [sys.executable, os.path.join(HERE, "run.py"), build, "--scale", args.scale]
        + ["--runs", args.runs],
        check=True,
    )
    if args.chromedriver:
        selenium = "/usr/bin/python3"
        page_bench = [selenium, os.path.join(HERE, "page_bench.py"), build, "--runs", args.runs]
        driver = ["--chromedriver", args.chromedriver]
        for extra in ([], ["--laboratory"]):
            print(flush=True)
            subprocess.run(page_bench + driver + extra, check=True)
    else:
        print("\n(no chromedriver: the page's and the laboratory's tables are left out)")


if __name__ == "__main__":
    main()
