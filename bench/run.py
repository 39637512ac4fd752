#!/usr/bin/env python3
"""Times unionfind against a plain rendering and its floor, and unionfind-forest against it.

It times the program against a plain iostream rendering of the same dialogue and against the
floor of the work (the arrays, the draws, the reading and the walks alone), unify against a
textbook union-find, and unionfind-forest's summary of a transcript against unionfind writing
that transcript, and reports ratios.

Usage: bench/run.py BUILD_DIR [--scale S] [--runs R]
Every binary runs with the same stand-in clock, so all three wire the same forest; the
benchmark refuses to run when that clock does not load. It checks what it times, once a case,
and fails when a program's output is wrong: the program's against the plain rendering's,
byte for byte, and unionfind-forest's summary and page against the transcript."""

import argparse
import ctypes
import hashlib
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from fixed_clock import SECOND, fixed_clock  # noqa: E402 (found through the path above)


def measure(measurer, binary, input_path, env):
    """Processor seconds (user and system) and peak resident bytes of one run, output to
    /dev/null. Processor time shrugs off most of the scheduling noise of a shared machine.
    The binary is a path, or a tuple of a path and its arguments."""
    command = list(binary) if isinstance(binary, tuple) else [binary]
    with open(input_path, "rb") as stdin, open(os.devnull, "wb") as devnull:
        report = subprocess.run(
            [measurer, *command],
            stdin=stdin,
            stdout=devnull,
            stderr=subprocess.PIPE,
            env=env,
            check=True,
            text=True,
        ).stderr
    seconds, peak, status = report.split()[-3:]
    if status != "0":
        sys.exit(f"{binary} failed on {input_path}: status {status}")
    return float(seconds), int(peak)


def output_of(binary, input_path, env):
    """What a binary writes for an input: a digest of its bytes, its first MiB and its last
    4 KiB."""
    command = list(binary) if isinstance(binary, tuple) else [binary]
    digest = hashlib.sha256()
    head = b""
    tail = b""
    with open(input_path, "rb") as stdin:
        process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE, env=env)
        for block in iter(lambda: process.stdout.read(1 << 20), b""):
            digest.update(block)
            head = head or block
            tail = (tail + block)[-4096:]
        if process.wait() != 0:
            sys.exit(f"{command} failed on {input_path}: status {process.returncode}")
    return digest.hexdigest(), head.decode(errors="replace"), tail.decode(errors="replace")


def check_dialogue(program, plain, input_path, env):
    """The program writes exactly what the plain rendering of the dialogue writes."""
    if output_of(program, input_path, env)[0] != output_of(plain, input_path, env)[0]:
        sys.exit(f"{program} and {plain} write different dialogues for {input_path}")


def roots_of(transcript):
    """The roots that a transcript's listing gives: the nodes listed as their own parents."""
    roots = 0
    with open(transcript, "rb") as text:
        for line in text:
            if line.startswith(b"printParents(node#:parent#): "):
                pairs = line.split(b": ", 1)[1].split(b", ")
                roots = sum(1 for i, pair in enumerate(pairs[:-1]) if pair.endswith(b":%d" % i))
    return roots


def check_forest(forest, transcript, nodes, env):
    """The summary counts the transcript's nodes and, where that is quick to count here, its
    trees; the page is whole and answers for as many nodes."""
    _, _, summary = output_of(forest, transcript, env)
    if f"\nnodes         {nodes}\n" not in "\n" + summary:
        sys.exit(f"{forest} summarised {transcript} without its {nodes} nodes:\n{summary}")
    if nodes <= 2_000_000:
        trees = roots_of(transcript)
        if f"\ntrees         {trees} " not in summary:
            sys.exit(f"{forest} did not count the {trees} trees of {transcript}:\n{summary}")
    _, opening, page = output_of((forest, "--html"), transcript, env)
    if not page.endswith("</html>\n"):
        sys.exit(f"{forest} --html wrote a page of {transcript} that does not end")
    if f'data-nodes="{nodes}"' not in opening:
        sys.exit(f"{forest} --html wrote a page of {transcript} that does not ask of {nodes} nodes")


def median_times(measurer, binaries, input_path, env, runs):
    """Runs the binaries in turn, runs times over, so that a slow spell hits all alike."""
    seconds = {b: [] for b in binaries}
    peak = {b: 0 for b in binaries}
    for _ in range(runs):
        for b in binaries:
            s, rss = measure(measurer, b, input_path, env)
            seconds[b].append(s)
            peak[b] = max(peak[b], rss)
    return {b: statistics.median(seconds[b]) for b in binaries}, peak


def wall_seconds(command, input_path, env, runs):
    """The median wall-clock time of a shell command run with the input, runs times over."""
    times = []
    for _ in range(runs):
        with open(input_path, "rb") as stdin:
            start = time.perf_counter()
            subprocess.run(command, shell=True, stdin=stdin, env=env, check=True)
            times.append(time.perf_counter() - start)
    return statistics.median(times)


def lookup_phases(measurer, program, floor, env, folder, node_counts, lookups, runs):
    """The time the lookups take, the run with them less the run without, against a floor
    that walks them sixteen at a time side by side and writes the same answers."""
    print()
    print(
        f"| {lookups:,} lookups on | program's lookup phase | side-by-side floor's "
        "| program vs floor |"
    )
    print("|---|---|---|---|")
    rng = random.Random(2)
    for nodes in node_counts:
        with_lookups = os.path.join(folder, f"lookups-{nodes}")
        without = os.path.join(folder, f"no-lookups-{nodes}")
        with open(with_lookups, "w") as f:
            f.write(f"{nodes}\n")
            f.write("".join(f"{rng.randrange(nodes)}\n" for _ in range(lookups)))
        with open(without, "w") as f:
            f.write(f"{nodes}\n")
        seconds = {(b, i): [] for b in (program, floor) for i in (with_lookups, without)}
        for _ in range(runs):  # interleaved, so that a slow spell hits all alike
            for b, i in seconds:
                seconds[(b, i)].append(measure(measurer, b, i, env)[0])
        med = {key: statistics.median(times) for key, times in seconds.items()}
        p = max(med[(program, with_lookups)] - med[(program, without)], 1e-6)
        f = max(med[(floor, with_lookups)] - med[(floor, without)], 1e-6)
        print(f"| {nodes:,} nodes | {p:.3f} s | {f:.3f} s | {p / f:.2f}x |")
        os.remove(with_lookups)
        os.remove(without)


def startup_on_every_core(program, env, folder, startup_nodes, runs):
    """The start-up on every core the process may run on, against the same program held to
    one core, and against head -c writing as many bytes: the write-bound limit."""
    print()
    print(
        f"start-up, wall-clock time, medians of {runs} runs; "
        f"{len(os.sched_getaffinity(0))} cores to run on"
    )
    print(
        "| nodes | every core | one core (taskset) | one vs every | head -c as many bytes "
        "| every core to a pipe | head -c to a pipe |"
    )
    print("|---|---|---|---|---|---|---|")
    for nodes in (startup_nodes, startup_nodes * 10, startup_nodes * 100):
        count_input = os.path.join(folder, f"count-{nodes}")
        with open(count_input, "w") as f:
            f.write(f"{nodes}\n")
        counted = subprocess.run(
            f"{program} | wc -c",
            shell=True,
            stdin=open(count_input, "rb"),
            env=env,
            capture_output=True,
            text=True,
            check=True,
        ).stdout
        written = int(counted.split()[0])
        every = wall_seconds(f"{program} >/dev/null", count_input, env, runs)
        one = wall_seconds(f"taskset -c 0 {program} >/dev/null", count_input, env, runs)
        head = wall_seconds(f"head -c {written} /dev/zero >/dev/null", count_input, env, runs)
        piped = wall_seconds(f"{program} | cat >/dev/null", count_input, env, runs)
        head_piped = wall_seconds(
            f"head -c {written} /dev/zero | cat >/dev/null", count_input, env, runs
        )
        print(
            f"| {nodes:,} ({written / 1e9:.2f} GB) | {every:.3f} s | {one:.3f} s "
            f"| {one / every:.2f}x | {head:.3f} s | {piped:.3f} s | {head_piped:.3f} s |"
        )
        os.remove(count_input)


def peak_bytes(measurer, argv, input_path, env):
    """The peak resident bytes of one run of the command on every core it may run on, output to
    /dev/null: measured by the measurer, as a child of Python starts with Python's peak."""
    with open(input_path, "rb") as stdin:
        result = subprocess.run(
            [measurer, "--every-core", *argv],
            stdin=stdin,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            env=env,
            text=True,
            check=True,
        )
    _, peak, status = result.stderr.split()[-3:]
    if status != "0":
        sys.exit(f"{argv} failed with status {status}")
    return int(peak)


def startup_memory(build, measurer, program, env, folder, startup_nodes, runs):
    """The start-up's peak memory on every core against one core, and the part buffers that
    every core reserves for its threads."""
    print()
    print(f"start-up, peak resident memory, medians of {runs} runs")
    print(
        "| nodes | every core | one core (taskset) | every vs one | threads | nodes a part "
        "| part buffers reserved | every core less one core |"
    )
    print("|---|---|---|---|---|---|---|---|")
    for nodes in (max(2, startup_nodes // 10), startup_nodes):
        count_input = os.path.join(folder, f"count-{nodes}")
        with open(count_input, "w") as f:
            f.write(f"{nodes}\n")
        every = statistics.median(
            peak_bytes(measurer, [program], count_input, env) for _ in range(runs)
        )
        one = statistics.median(
            peak_bytes(measurer, ["/usr/bin/taskset", "-c", "0", program], count_input, env)
            for _ in range(runs)
        )
        threads, part_nodes, reserved = subprocess.run(
            [os.path.join(build, "bench", "part_buffers"), str(nodes)],
            capture_output=True,
            text=True,
            check=True,
        ).stdout.split()
        mib = 1024 * 1024
        print(
            f"| {nodes:,} | {every / mib:.1f} MiB | {one / mib:.1f} MiB | {every / one:.2f}x "
            f"| {threads} | {int(part_nodes):,} | {int(reserved) / mib:.1f} MiB "
            f"| {(every - one) / mib:.1f} MiB |"
        )
        os.remove(count_input)


def transcript_of(program, forest, folder, nodes, env):
    """The paths of a file holding the count and of the transcript unionfind writes for it,
    once the summary of that transcript is checked."""
    count_input = os.path.join(folder, f"count-{nodes}")
    with open(count_input, "w") as f:
        f.write(f"{nodes}\n")
    transcript = os.path.join(folder, f"transcript-{nodes}")
    with open(count_input, "rb") as stdin, open(transcript, "wb") as out:
        subprocess.run([program], stdin=stdin, stdout=out, env=env, check=True)
    check_forest(forest, transcript, nodes, env)
    return count_input, transcript


def interleaved_walls(commands, runs, env):
    """The median wall-clock time of each (argv, input path) command, run in interleaved rounds
    (each command once a round), output to /dev/null."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, (argv, input_path) in enumerate(commands):
            with open(input_path, "rb") as stdin:
                start = time.perf_counter()
                subprocess.run(argv, stdin=stdin, stdout=subprocess.DEVNULL, env=env, check=True)
                times[i].append(time.perf_counter() - start)
    return [statistics.median(t) for t in times]


def companion_on_every_core(program, forest, env, folder, startup_nodes, runs):
    """unionfind-forest's summary of a transcript in a file, warm in the page cache, against
    the time unionfind takes to write that transcript to /dev/null, both on every core."""
    print()
    print(
        f"the summary on every core, wall-clock time, medians of {runs} interleaved rounds; "
        f"{len(os.sched_getaffinity(0))} cores to run on"
    )
    print("| nodes | unionfind writes it | unionfind-forest summarises it | forest vs unionfind |")
    print("|---|---|---|---|")
    for nodes in (startup_nodes, startup_nodes * 10):
        count_input, transcript = transcript_of(program, forest, folder, nodes, env)
        writes, summarises = interleaved_walls(
            [([program], count_input), ([forest, transcript], count_input)], runs, env
        )
        print(
            f"| {nodes:,} ({os.path.getsize(transcript) / 1e9:.2f} GB) | {writes:.3f} s "
            f"| {summarises:.3f} s | {summarises / writes:.2f}x |"
        )
        os.remove(transcript)
        os.remove(count_input)


def ways_to_union(build, unify_nodes, runs):
    """Every way the library unions, Rem's among them, against a plain Rem that keeps nothing,
    the textbook and Boost's disjoint_sets where its headers are installed."""
    sizes = (max(2, unify_nodes // 10), unify_nodes)
    results = {}
    boost = False
    for nodes in sizes:
        out = subprocess.run(
            [os.path.join(build, "bench", "rem_bench"), str(nodes), str(runs)],
            check=True,
            capture_output=True,
            text=True,
        ).stdout.splitlines()
        for line in out:
            way, *figures = line.split()
            if way == "boost-headers":
                boost = figures[0] == "installed"
                continue
            if "(groups" in line:
                sys.exit(f"rem_bench: {way} grouped otherwise than the first way: {line}")
            results.setdefault(way, {})[nodes] = [max(float(v), 1e-6) for v in figures[:3]]
    print()
    print(
        f"ways to union: as many random unions as nodes, then a halving find of every node; "
        f"medians of {runs} runs taken in turn (least to most)"
    )
    header = " | ".join(f"{n:,} nodes | vs textbook | vs plain Rem" for n in sizes)
    print(f"| way | {header} |")
    print("|---" * (1 + 3 * len(sizes)) + "|")
    for way, by_size in results.items():
        cells = []
        for nodes in sizes:
            median, low, high = by_size[nodes]
            book = results["textbook"][nodes][0]
            rem = results["plain-rem"][nodes][0]
            cells.append(
                f"{median:.4f} s ({low:.4f} to {high:.4f}) | {median / book:.2f}x "
                f"| {median / rem:.2f}x"
            )
        print(f"| {way} | {' | '.join(cells)} |")
    if not boost:
        print("(Boost's disjoint_sets left out: Debian's libboost-dev is not installed)")


def stand_in_clock(build):
    """The environment that preloads the stand-in clock of the build."""
    return fixed_clock(os.path.join(build, "support", "libfake_time.so"))


def require_stand_in_clock(program, env):
    """Exits with a message unless the program wires its forest from the stand-in clock's
    second: the wiring that the C library's generator gives for that seed."""
    nodes = 50
    libc = ctypes.CDLL(None)
    libc.srand(int(SECOND))
    pairs = "".join(f"{i}:{i + libc.rand() % (nodes - i)}, " for i in range(nodes - 1))
    expected = f"printParents(node#:parent#): {pairs}{nodes - 1}:{nodes - 1}, \n"
    out = subprocess.run(
        [program], input=f"{nodes}\n", env=env, capture_output=True, text=True
    ).stdout
    if expected not in out:
        sys.exit(
            f"the stand-in clock did not load into {program} (LD_PRELOAD="
            f"{env['LD_PRELOAD']}, LD_LIBRARY_PATH={env['LD_LIBRARY_PATH']}): the binaries "
            "would not wire the same forest, so nothing is timed"
        )


def wiring_laws(build, summary_seconds, runs):
    """The time a summary spends on the wiring's laws, against the tenth of a second allowed
    them and against the whole summary where it was timed: at the counts of the summaries, at
    the last one summed exactly and the first past it, and at the greatest count."""
    counts = sorted(set(summary_seconds) | {1_000_000, 1_000_001, 100_000_000, 2_147_483_647})
    out = subprocess.run(
        [os.path.join(build, "bench", "laws_bench"), str(runs), *map(str, counts)],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    print("\n| nodes | the wiring's laws | vs the 0.1 s allowed | vs the summary |")
    print("|---|---|---|---|")
    for line in out.splitlines():
        _, nodes, seconds = line.split()
        nodes, seconds = int(nodes), float(seconds)
        summary = summary_seconds.get(nodes)
        against = f"{seconds / summary:.4f}x" if summary else "not timed"
        print(f"| {nodes:,} | {seconds * 1e3:.2f} ms | {seconds / 0.1:.3f}x | {against} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the CMake build folder")
    parser.add_argument("--scale", type=float, default=1.0, help="multiplies every size")
    parser.add_argument("--runs", type=int, default=9, help="runs of each binary per case")
    args = parser.parse_args()

    program = os.path.join(args.build, "unionfind")
    plain = os.path.join(args.build, "bench", "plain_unionfind")
    floor = os.path.join(args.build, "bench", "floor_unionfind")
    measurer = os.path.join(args.build, "bench", "measure")
    env = stand_in_clock(args.build)
    require_stand_in_clock(program, env)

    startup_nodes = max(2, int(10_000_000 * args.scale))
    query_nodes = max(2, int(1_000_000 * args.scale))
    rng = random.Random(1)
    with tempfile.TemporaryDirectory() as folder:
        startup_input = os.path.join(folder, "startup")
        with open(startup_input, "w") as f:
            f.write(f"{startup_nodes}\n")
        query_input = os.path.join(folder, "queries")
        with open(query_input, "w") as f:
            f.write(f"{query_nodes}\n")
            for _ in range(query_nodes):
                f.write(f"{rng.randrange(query_nodes)}\n")

        cases = [
            (f"start-up, {startup_nodes:,} nodes", startup_input, startup_nodes),
            (f"{query_nodes:,} queries on {query_nodes:,} nodes", query_input, query_nodes),
        ]
        print(
            f"{os.cpu_count()} cores; processor time, medians of {args.runs} runs; "
            "output to /dev/null"
        )
        print(
            "| case | program | plain | floor | program vs plain | program vs floor "
            "| peak bytes per node |"
        )
        print("|---|---|---|---|---|---|---|")
        for name, path, nodes in cases:
            check_dialogue(program, plain, path, env)
            times, peak = median_times(measurer, [program, plain, floor], path, env, args.runs)
            p, q, f = (max(times[b], 1e-6) for b in (program, plain, floor))
            print(
                f"| {name} | {p:.3f} s | {q:.3f} s | {f:.3f} s | {q / p:.1f}x faster "
                f"| {p / f:.2f}x | {peak[program] / nodes:.2f} |"
            )

        lookup_phases(
            measurer,
            program,
            os.path.join(args.build, "bench", "lookup_floor"),
            env,
            folder,
            [query_nodes, query_nodes * 10],
            query_nodes,
            args.runs,
        )

        print()
        print(
            "| transcript | unionfind writes it | unionfind-forest summarises it "
            "| forest vs unionfind | forest peak bytes per node | --html writes its page "
            "| page vs summary | --policies finds every node | policies vs summary "
            "| policies peak bytes per node |"
        )
        print("|---|---|---|---|---|---|---|---|---|---|")
        forest = os.path.join(args.build, "unionfind-forest")
        per_node = {}
        summary_seconds = {}
        # A tenth of the start-up case, the start-up case and ten times it (at full scale, a
        # transcript of 1.9 GB and 1.2 GB of memory to read it).
        for nodes in (max(2, startup_nodes // 10), startup_nodes, startup_nodes * 10):
            count_input, transcript = transcript_of(program, forest, folder, nodes, env)
            writes, _ = median_times(measurer, [program], count_input, env, args.runs)
            page = (forest, "--html")
            policies = (forest, "--policies")
            reads, peak = median_times(
                measurer, [forest, page, policies], transcript, env, args.runs
            )
            w, r = max(writes[program], 1e-6), max(reads[forest], 1e-6)
            h, p = max(reads[page], 1e-6), max(reads[policies], 1e-6)
            per_node[nodes] = r / nodes
            summary_seconds[nodes] = r
            print(
                f"| {nodes:,} nodes ({os.path.getsize(transcript) / 1e6:.0f} MB) | {w:.3f} s "
                f"| {r:.3f} s | {r / w:.2f}x | {peak[forest] / nodes:.2f} | {h:.3f} s "
                f"| {h / r:.2f}x | {p:.3f} s | {p / r:.2f}x | {peak[policies] / nodes:.2f} |"
            )
            os.remove(transcript)
        # A chain with many lookups, the page's worst case once its budget is spent: each
        # lookup past it must cost no walk up its path.
        chain_nodes = max(2, startup_nodes // 10)
        chain = os.path.join(folder, "chain")
        with open(chain, "w") as f:
            f.write("printParents(node#:parent#): ")
            f.write("".join(f"{x}:{min(x + 1, chain_nodes - 1)}, " for x in range(chain_nodes)))
            f.write("\n")
            for _ in range(max(1, chain_nodes // 100)):
                f.write(f"The root for  {rng.randrange(chain_nodes)} is {chain_nodes - 1}...\n")
        chain_page = (forest, "--html")
        times, _ = median_times(measurer, [forest, chain_page], chain, env, args.runs)
        text_time, page_time = max(times[forest], 1e-6), max(times[chain_page], 1e-6)
        print(
            f"\n| a chain of {chain_nodes:,} nodes, {max(1, chain_nodes // 100):,} lookups "
            f"| summary {text_time:.3f} s | --html {page_time:.3f} s "
            f"| page vs summary {page_time / text_time:.2f}x |"
        )
        wiring_laws(args.build, summary_seconds, args.runs)
        startup_on_every_core(program, env, folder, startup_nodes, args.runs)
        startup_memory(args.build, measurer, program, env, folder, startup_nodes, args.runs)
        companion_on_every_core(program, forest, env, folder, startup_nodes, args.runs)
        small, *_, large = sorted(per_node)
        print(
            f"\nunionfind-forest's time per node at {large:,} nodes is "
            f"{per_node[large] / per_node[small]:.2f}x that at {small:,} (1.00x is linear)"
        )

    unify_nodes = max(2, int(10_000_000 * args.scale))
    ways_to_union(args.build, unify_nodes, args.runs)
    line = subprocess.run(
        [os.path.join(args.build, "bench", "unify_bench"), str(unify_nodes), str(args.runs)],
        check=True,
        capture_output=True,
        text=True,
    ).stdout
    unify_line, groups_line, listing_line, unions_line, finds_line = line.splitlines()[:5]
    _, nodes, calls, ours, textbook = unify_line.split()[:5]
    ours, textbook = max(float(ours), 1e-6), max(float(textbook), 1e-6)
    print()
    print("| case | UnionFind::unify | textbook union by size, path halving | unify vs textbook |")
    print("|---|---|---|---|")
    print(
        f"| {int(calls):,} random unify calls on {int(nodes):,} nodes | {ours:.3f} s "
        f"| {textbook:.3f} s | {ours / textbook:.2f}x the time |"
    )
    _, nodes, recount, groups, plain = groups_line.split()[:5]
    recount, groups, plain = (max(float(v), 1e-6) for v in (recount, groups, plain))
    print()
    print(
        "| forest as unionfind wires it | recount | groups | one pass over the parents "
        "| recount vs pass | groups vs pass |"
    )
    print("|---|---|---|---|---|---|")
    print(
        f"| {int(nodes):,} nodes | {recount:.3f} s | {groups:.3f} s | {plain:.4f} s "
        f"| {recount / plain:.1f}x | {groups / plain:.1f}x |"
    )
    _, nodes, by_default, by_own = listing_line.split()[:4]
    by_default, by_own = (max(float(v), 1e-6) for v in (by_default, by_own))
    print()
    print("| listing to /dev/null | default output | a buffer of its own | default vs own |")
    print("|---|---|---|---|")
    print(
        f"| {int(nodes):,} nodes | {by_default:.3f} s | {by_own:.3f} s "
        f"| {by_default / by_own:.3f}x |"
    )
    # The policies: medians, with the least and the most of the runs.
    _, nodes, *unions = unions_line.split()[:8]
    lib, lib_low, lib_high, text, text_low, text_high = (max(float(v), 1e-6) for v in unions)
    print()
    print(
        "| find and link policies | the library | textbook | library vs textbook |\n"
        "|---|---|---|---|\n"
        f"| {int(nodes):,} unions by size with halving, then a halving find of every node "
        f"| {lib:.3f} s ({lib_low:.3f} to {lib_high:.3f}) "
        f"| {text:.3f} s ({text_low:.3f} to {text_high:.3f}) | {lib / text:.2f}x |"
    )
    _, nodes, *finds = finds_line.split()[:11]
    values = [max(float(v), 1e-6) for v in finds]
    lib, text, uncounted = values[0], values[3], values[6]
    print(
        f"| a halving find of every node of {int(nodes):,} wired | {lib:.3f} s "
        f"({values[1]:.3f} to {values[2]:.3f}) | {text:.3f} s ({values[4]:.3f} to "
        f"{values[5]:.3f}) | {lib / text:.2f}x |"
    )
    print(
        f"\nThe library's halving find counted against the same loop uncounted "
        f"({uncounted:.3f} s): {lib / uncounted:.2f}x the time."
    )


if __name__ == "__main__":
    main()
