#!/usr/bin/env python3
"""Measures the page of unionfind-forest --html: its size and the time to its first frame.

Its size per node and the time headless Chromium takes from opening it to its first frame: drawn
whole (--all) at 1,000 to 1,000,000 nodes, and as a real run's default page (three
lookups, a budget of 10,000 nodes drawn) at 10,000 to 10,000,000 nodes, with the time the
overview takes to be drawn again (as Escape shows the whole forest) and to answer a click on a
bar (its subtree shown, its node asked and brought into view in the drawing), and the time
from Fit, from a move of the frame and from asking a node to the frame drawn after each.

Usage: bench/page_bench.py BUILD_DIR [--runs R] [--chromedriver PATH]
Needs Chromium, its driver and Selenium (Debian: chromium chromium-driver python3-selenium).
Every page is of a real run under the stand-in clock."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from fixed_clock import fixed_clock  # noqa: E402 (found through the path above)
from headless_chromium import headless_chromium  # noqa: E402

FIRST_FRAME = """
const done = arguments[arguments.length - 1];
requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())));
"""

# Medians, in milliseconds, of the overview drawn again ten times, and of a click on a bar of
# its second row, each timed from the event to the end of its handlers.
OVERVIEW = """
const canvas = document.getElementById('overview');
const box = canvas.getBoundingClientRect();
const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
const redraws = [];
for (let i = 0; i < 10; ++i) {
  const start = performance.now();
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  redraws.push(performance.now() - start);
}
const clicks = [];
for (let i = 0; i < 5; ++i) {
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  const at = { clientX: box.left + box.width * (0.2 + 0.15 * i), clientY: box.top + 12 };
  const start = performance.now();
  canvas.dispatchEvent(new MouseEvent('click', { ...at, bubbles: true }));
  clicks.push(performance.now() - start);
}
return [median(redraws), median(clicks)];
"""


# Medians, in milliseconds, of the drawing's views, each timed from the event to the frame
# drawn after it: Fit, a move of the frame as a drag makes it, and asking a node (the last one
# the page's list of lookups does not hold, so that a page which does not draw it draws its
# path), five of each.
VIEWS = """
const done = arguments[arguments.length - 1];
const frame = document.getElementById('drawing');
const box = document.getElementById('node');
const nodes = Number(document.getElementById('ask').dataset.nodes);
const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
const framed = () => new Promise((resolve) => requestAnimationFrame(() =>
  requestAnimationFrame(resolve)));
(async () => {
  const times = { fit: [], move: [], ask: [] };
  for (let i = 0; i < 5; ++i) {
    let start = performance.now();
    document.getElementById('fit').click();
    await framed();
    times.fit.push(performance.now() - start);
    start = performance.now();
    frame.scrollLeft += 200;
    frame.scrollTop += 100;
    await framed();
    times.move.push(performance.now() - start);
    box.value = String(Math.floor((nodes * (i + 1)) / 7));
    start = performance.now();
    box.form.requestSubmit();
    await framed();
    times.ask.push(performance.now() - start);
  }
  done([median(times.fit), median(times.move), median(times.ask)]);
})();
"""


HEADING = (
    "| nodes | page | bytes per node | opening to drawn | against 1,000 nodes "
    "| overview redrawn | a click on it | Fit drawn | a move drawn | an ask drawn |\n"
    "|---|---|---|---|---|---|---|---|---|---|"
)


# The laboratory's "find every node" under each find policy, from the run as wired: the links
# it follows and changes, and its time from the click to the frame drawn after it.
LAB = """
const done = arguments[arguments.length - 1];
const total = document.getElementById('lab-total');
const framed = () => new Promise((resolve) => requestAnimationFrame(() =>
  requestAnimationFrame(resolve)));
(async () => {
  const found = [];
  for (const policy of ['none', 'compression', 'halving', 'splitting']) {
    document.getElementById('lab-reset').click();
    document.getElementById('find-policy').value = policy;
    await framed();
    const start = performance.now();
    document.getElementById('lab-every').click();
    await framed();
    found.push([policy, Number(total.dataset.linksFollowed), Number(total.dataset.linksChanged),
                performance.now() - start]);
  }
  done(found);
})();
"""


# One round of the laboratory's single commands, each timed from its submission to the frame
# drawn after it, in milliseconds.
COMMANDS = ["find 5", "unify 3 7", "undo"]
COMMAND_ROUND = """
const done = arguments[arguments.length - 1];
const commands = arguments[0];
const box = document.getElementById('lab-command');
const framed = () => new Promise((resolve) => requestAnimationFrame(() =>
  requestAnimationFrame(resolve)));
(async () => {
  document.getElementById('lab-reset').click();
  await framed();
  const times = [];
  for (const command of commands) {
    box.value = command;
    const start = performance.now();
    box.form.requestSubmit();
    await framed();
    times.push(performance.now() - start);
  }
  done(times);
})();
"""

# "Find every node" under none, from the click to the frame drawn after it, against the same
# finds as a bare loop over the parents in a typed array, in milliseconds.
BATCH_AND_LOOP = """
const done = arguments[arguments.length - 1];
const parents = Int32Array.from(arguments[0]);
const framed = () => new Promise((resolve) => requestAnimationFrame(() =>
  requestAnimationFrame(resolve)));
(async () => {
  document.getElementById('lab-reset').click();
  document.getElementById('find-policy').value = 'none';
  await framed();
  let start = performance.now();
  document.getElementById('lab-every').click();
  await framed();
  const batch = performance.now() - start;
  start = performance.now();
  let followed = 0;
  for (let x = 0; x < parents.length; ++x) {
    for (let y = x; parents[y] !== y; y = parents[y]) ++followed;
  }
  const loop = performance.now() - start;
  done([batch, loop, followed]);
})();
"""

# Asking a node in the box, from the submission to the frame drawn after it, in milliseconds,
# and the elements the drawing then holds, with the farthest of them from its top.
ASK_ONE = """
const done = arguments[arguments.length - 1];
const box = document.getElementById('node');
box.value = String(arguments[0]);
const start = performance.now();
box.form.requestSubmit();
requestAnimationFrame(() => requestAnimationFrame(() => {
  const time = performance.now() - start;
  const forest = document.getElementById('forest');
  const elements = forest.getElementsByTagName('*').length;
  let farthest = 0; // a loop, as a spread of a million would pass the stack
  for (const e of forest.querySelectorAll('[data-node]')) {
    const at = /translate\\(([-0-9.e]+)[ ,]+([-0-9.e]+)\\)/.exec(e.getAttribute('transform'));
    if (at !== null) farthest = Math.max(farthest, Math.abs(Number(at[2])));
  }
  done([time, elements, farthest]);
}));
"""


def laboratory_ratios(args, env, folder):
    """Prints the laboratory's single commands on the million-node page against the same on the
    300-node page, its batch against a bare loop of the same finds, and asks on a chain of a
    million nodes against asks on the random page: medians of interleaved rounds."""
    rounds = max(args.runs, 9)
    pages = {}
    for nodes in (300, 1_000_000):
        pages[nodes] = write_page(args, env, folder, nodes, lab_run_typed(nodes), [])
    drivers = {nodes: headless_chromium(args.chromedriver) for nodes in pages}
    try:
        for nodes, driver in drivers.items():
            driver.set_script_timeout(300)
            driver.get("file://" + pages[nodes])
            driver.execute_async_script(FIRST_FRAME)
        times = {nodes: [] for nodes in pages}
        for _ in range(rounds):
            for nodes, driver in drivers.items():
                times[nodes].append(driver.execute_async_script(COMMAND_ROUND, COMMANDS))
        print(f"\nthe laboratory's commands, medians of {rounds} interleaved rounds")
        print("| command | 300 nodes | 1,000,000 nodes | million vs 300 |")
        print("|---|---|---|---|")
        for i, command in enumerate(COMMANDS):
            small, large = (statistics.median(t[i] for t in times[n]) for n in pages)
            print(f"| `{command}` | {small:.1f} ms | {large:.1f} ms | {large / small:.2f}× |")
        parents = parents_of_page_run(args, env, 1_000_000)
        batches = [
            drivers[1_000_000].execute_async_script(BATCH_AND_LOOP, parents) for _ in range(rounds)
        ]
        batch, loop = (statistics.median(b[k] for b in batches) for k in (0, 1))
        print(
            "\n| find every node (none), 1,000,000 nodes | the page | a bare loop | page vs loop |"
        )
        print("|---|---|---|---|")
        print(
            f"| {batches[0][2]:,} links followed | {batch:.1f} ms | {loop:.1f} ms "
            f"| {batch / loop:.2f}× |"
        )
    finally:
        for driver in drivers.values():
            driver.quit()
    chain_asks(args, env, folder, pages[1_000_000], rounds)
    for page in pages.values():
        os.remove(page)


def lab_run_typed(nodes):
    """What the laboratory's pages type: the count and three lookups."""
    return "".join(f"{x}\n" for x in (nodes, nodes // 3, nodes - 1, nodes // 2))


def parents_of_page_run(args, env, nodes):
    """The parents unionfind wires for the laboratory's page of that many nodes."""
    listing = transcript_of(args, env, lab_run_typed(nodes))
    pairs = listing.split("printParents(node#:parent#): ", 1)[1].split("\n", 1)[0]
    return [int(pair.split(":")[1]) for pair in pairs.split(", ") if ":" in pair]


def chain_asks(args, env, folder, random_page, rounds):
    """Asks on a chain of a million nodes, parents above and below, against the same asks on the
    random million-node page: the time, the elements made and how far they reach."""
    nodes = 1_000_000
    chains = {}
    for name, parent in (
        ("above", lambda x: min(x + 1, nodes - 1)),
        ("below", lambda x: max(x - 1, 0)),
    ):
        listing = ", ".join(f"{x}:{parent(x)}" for x in range(nodes))
        transcript = (
            f"Union Find\nHow many nodes would you like? (ex 20)UnionFind constructor: "
            f"Creating {nodes} nodes \nConnecting them in random ways for testing...\n"
            f"printParents(node#:parent#): {listing}, \n"
        )
        page = os.path.join(folder, f"chain-{name}.html")
        with open(page, "w") as out:
            subprocess.run(
                [os.path.join(args.build, "unionfind-forest"), "--html"],
                input=transcript,
                stdout=out,
                text=True,
                check=True,
            )
        chains[name] = page
    print("\nasking a node of a chain of 1,000,000 nodes against the random page's same ask")
    print("| page | node asked | ask drawn | against the random page | elements | farthest |")
    print("|---|---|---|---|---|---|")
    driver = headless_chromium(args.chromedriver)
    driver.set_script_timeout(300)
    try:
        for name, asked in (("above", 0), ("above", 3), ("below", nodes - 1)):
            results = {}
            for label, page in (("random", random_page), (name, chains[name])):
                runs = []
                for _ in range(min(rounds, 3)):
                    driver.get("about:blank")
                    driver.get("file://" + page)
                    driver.execute_async_script(FIRST_FRAME)
                    runs.append(driver.execute_async_script(ASK_ONE, asked))
                results[label] = runs
            random_ms = statistics.median(r[0] for r in results["random"])
            chain_runs = results[name]
            chain_ms = statistics.median(r[0] for r in chain_runs)
            print(
                f"| chain, parents {name} | {asked:,} | {chain_ms:.0f} ms "
                f"| {chain_ms / random_ms:.2f}× | {max(r[1] for r in chain_runs):,} "
                f"| {max(r[2] for r in chain_runs):,.0f} px |"
            )
    finally:
        driver.quit()
    for page in chains.values():
        os.remove(page)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--chromedriver", default="chromedriver")
    parser.add_argument("--laboratory", action="store_true", help="only the laboratory's ratios")
    args = parser.parse_args()
    env = fixed_clock(os.path.join(args.build, "support", "libfake_time.so"))
    if args.laboratory:
        with tempfile.TemporaryDirectory() as folder:
            laboratory_ratios(args, env, folder)
        return
    driver = headless_chromium(args.chromedriver)
    driver.set_script_timeout(120)
    print(f"headless Chromium, from opening to the first frame drawn, medians of {args.runs} loads")
    try:
        with tempfile.TemporaryDirectory() as folder:
            print("\ndrawn whole (--all), ten lookups:")
            print(HEADING)
            small = None  # the opening of the 1,000-node page: times on a shared machine vary,
            # their ratios to it far less
            for nodes in (1000, 10000, 100000, 1_000_000):
                typed = f"{nodes}\n" + "".join(f"{x}\n" for x in range(0, nodes, nodes // 10))
                opening = measure_page(
                    args, env, driver, folder, nodes, typed, ["--all"], small, overview=True
                )
                small = small or opening
            print("\nthe default page, three lookups:")
            print(HEADING)
            for nodes in (10_000, 100_000, 1_000_000, 10_000_000):
                typed = "".join(f"{x}\n" for x in (nodes, nodes // 3, nodes - 1, nodes // 2))
                opening = measure_page(
                    args, env, driver, folder, nodes, typed, [], small, overview=True
                )
                if nodes == 1_000_000:
                    lab_opening, lab_page = opening, typed
            print("\nthe laboratory of the million-node default page: find every node, ascending")
            print("| find policy | links followed | links changed | time | against opening |")
            print("|---|---|---|---|---|")
            measure_lab(args, env, driver, folder, 1_000_000, lab_page, lab_opening)
            laboratory_ratios(args, env, folder)
    finally:
        driver.quit()


def measure_lab(args, env, driver, folder, nodes, typed, opening):
    """Prints the laboratory's batch under each find policy: medians of the runs' times."""
    page = write_page(args, env, folder, nodes, typed, [])
    runs = []
    for _ in range(args.runs):
        driver.get("about:blank")
        driver.get("file://" + page)
        driver.execute_async_script(FIRST_FRAME)
        runs.append(driver.execute_async_script(LAB))
    for i, (policy, followed, changed, _) in enumerate(runs[0]):
        seconds = statistics.median(run[i][3] for run in runs) / 1000
        print(
            f"| {policy} | {followed:,} | {changed:,} | {seconds:.3f} s "
            f"| {seconds / opening:.2f}× |"
        )
    os.remove(page)


def transcript_of(args, env, typed):
    """What unionfind writes for what is typed, under the stand-in clock."""
    return subprocess.run(
        [os.path.join(args.build, "unionfind")],
        input=typed,
        env=env,
        capture_output=True,
        text=True,
        check=True,
    ).stdout


def write_page(args, env, folder, nodes, typed, options):
    """The page of the run that typed gives, written into the folder."""
    transcript = transcript_of(args, env, typed)
    page = os.path.join(folder, f"page-{nodes}.html")
    with open(page, "w") as out:
        subprocess.run(
            [os.path.join(args.build, "unionfind-forest"), "--html", *options],
            input=transcript,
            stdout=out,
            text=True,
            check=True,
        )
    return page


def measure_page(args, env, driver, folder, nodes, typed, options, small, overview=False):
    """Prints a row: the page of the run that typed gives, its size, its opening time, alone and
    as a ratio to small's (or its own, without small), and with overview its overview's times.
    Returns the opening time."""
    page = write_page(args, env, folder, nodes, typed, options)
    times = []
    overview_times = []
    for _ in range(args.runs):
        driver.get("about:blank")
        driver.get("file://" + page)
        times.append(driver.execute_async_script(FIRST_FRAME) / 1000)
        if overview:
            overview_times.append(
                driver.execute_script(OVERVIEW) + driver.execute_async_script(VIEWS)
            )
    size = os.path.getsize(page)
    opening = statistics.median(times)
    ratio = opening / (small or opening)
    row = (
        f"| {nodes:,} | {size / 1e6:.2f} MB | {size / nodes:.0f} | {opening:.2f} s | {ratio:.1f}× |"
    )
    if overview:
        redraw = statistics.median(t[0] for t in overview_times)
        click = statistics.median(t[1] for t in overview_times)
        row += f" {redraw:.1f} ms | {click:.1f} ms |"
        for k in (2, 3, 4):
            row += f" {statistics.median(t[k] for t in overview_times):.1f} ms |"
    print(row)
    os.remove(page)
    return opening


if __name__ == "__main__":
    sys.exit(main())
