#!/usr/bin/env python3
"""unionfind-forest --html in a real headless Chromium: pages made from real runs of unionfind
under the stand-in clock, loaded from disk, asked questions, clicked and measured.

Usage: page_test.py --unionfind BIN --forest BIN --clock LIBRARY [--screenshot PNG]
With --screenshot, the 24-node page is also saved as a picture."""

import argparse
import itertools
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "support")
)
from fixed_clock import fixed_clock  # noqa: E402 (found through the path above)
from headless_chromium import headless_chromium, owned_folder  # noqa: E402

ARGS = None


# The part of the drawing's frame that shows the drawing: inside its border, less its scroll
# bars, in the window's coordinates. A node under a scroll bar is not in view.
# The page's script modules, which the tests run in Node too.
SCRIPT = os.path.join(
    os.path.dirname(os.path.abspath(__file__)),
    *[".."] * 4,
    "src",
    "forest",
    "draw",
    "page",
    "script",
)


def laid_out_in_node(url, body):
    """What the script run in Node on the page at url prints, read as JSON: body runs with
    page (the script), html (the page's text) and parents (every node's, as it carries them)."""
    script = f"""
        const page = Object.assign(
            {{}},
            ...['page_data.js', 'layout.js'].map((m) => require({json.dumps(SCRIPT)} + '/' + m)),
        );
        const html = require('node:fs').readFileSync(0, 'utf8');
        const [, packing, text] = /id="parents" data-packing="(\\w+)">([^<]*)</.exec(html);
        const nodes = Number(/data-nodes="(\\d+)"/.exec(html)[1]);
        const constants = JSON.parse(/id="constants">([^<]*)</.exec(html)[1]);
        const digitOf = page.digitsOf(constants.packedDigits);
        const parents = page.unpackParents(text.trim(), nodes, packing, digitOf);
        {body}"""
    with open(url[len("file://") :]) as html:
        laid = subprocess.run(
            [shutil.which("node"), "-e", script],
            stdin=html,
            capture_output=True,
            text=True,
            check=True,
        )
    return json.loads(laid.stdout)


VISIBLE_FRAME = """
function visibleFrame() {
  const f = document.getElementById('drawing');
  const r = f.getBoundingClientRect();
  const left = r.left + f.clientLeft;
  const top = r.top + f.clientTop;
  const [width, height] = [f.clientWidth, f.clientHeight];
  return { left, top, right: left + width, bottom: top + height, width, height };
}
"""


def run_of(nodes, lookups):
    """What unionfind writes for a count and lookups, under the stand-in clock."""
    env = fixed_clock(ARGS.clock)
    typed = "".join(f"{x}\n" for x in [nodes, *lookups])
    return subprocess.run(
        [ARGS.unionfind], input=typed, env=env, capture_output=True, text=True, check=True
    ).stdout


def parents_of(transcript):
    listing = re.search(r"printParents\(node#:parent#\): (.*)", transcript).group(1)
    return [int(pair.split(":")[1]) for pair in listing.split(", ") if pair.strip()]


def path_of(node, parents):
    path = [node]
    while parents[path[-1]] != path[-1]:
        path.append(parents[path[-1]])
    return path


def icicle(parents):
    """Each node's bar in the overview: its left edge and its size in nodes, and its depth;
    roots side by side in ascending order, children from their parent's left edge in
    ascending order. Parents lie above their nodes in unionfind's runs."""
    n = len(parents)
    size = [1] * n
    children = [[] for _ in range(n)]
    for x in range(n):
        if parents[x] != x:
            size[parents[x]] += size[x]
            children[parents[x]].append(x)
    left, depth = [0] * n, [0] * n
    roots = [x for x in range(n) if parents[x] == x]
    for i, r in enumerate(roots[1:]):
        left[r] = left[roots[i]] + size[roots[i]]
    stack = roots[::-1]
    while stack:
        p = stack.pop()
        edge = left[p]
        for c in children[p]:
            left[c], depth[c], edge = edge, depth[p] + 1, edge + size[c]
        stack.extend(children[p][::-1])
    return left, size, depth


def page_of(folder, name, transcript, *options):
    path = os.path.join(folder, name + ".html")
    with open(path, "w") as page:
        subprocess.run(
            [ARGS.forest, "--html", *options], input=transcript, stdout=page, text=True, check=True
        )
    return "file://" + path


def browser(scripts=True):
    return headless_chromium(ARGS.chromedriver, scripts=scripts, chromium=ARGS.chromium, logs=True)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = owned_folder("pages")
        cls.small = run_of(24, [3, 10, 17])
        cls.small_parents = parents_of(cls.small)
        cls.small_url = page_of(cls.folder, "small", cls.small)
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder)

    def open(self, url):
        self.driver.get("about:blank")
        self.driver.get_log("browser")  # what earlier pages said is not this page's
        self.driver.get_log("performance")
        self.driver.get(url)

    def pointer(self):
        """The mouse and keys, moved at once: at Selenium's 250 ms a move, pointing at the
        overview's bars took most of a test's time."""
        return ActionChains(self.driver, duration=0)

    def zoom_out_until_painted(self):
        """Zooms out past the scales where labels can be read, and brings the frame into the
        window."""
        while (
            self.driver.execute_script("return document.getElementById('forest').dataset.detail")
            == "labels"
        ):
            self.driver.find_element(By.CSS_SELECTOR, "[data-zoom='out']").click()
        self.driver.execute_script(
            "document.getElementById('drawing').scrollIntoView({block: 'center'})"
        )

    def lit(self):
        return sorted(
            self.driver.execute_script(
                "return [...document.querySelectorAll('.on-path')]"
                ".map((e) => Number(e.dataset.node));"
            )
        )

    def path_listed(self):
        """The nodes of the path's listing, as its buttons read."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#path button[data-ask]')]"
            ".map((b) => Number(b.textContent));"
        )

    def answer(self):
        return self.driver.find_element(By.ID, "answer").text

    def test_loads_with_no_console_error_and_no_request(self):
        self.open(self.small_url)
        policy = self.driver.execute_script(
            "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content"
        )
        self.assertEqual(
            policy, "default-src 'none'; style-src 'unsafe-inline'; " "script-src 'unsafe-inline'"
        )
        errors = [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])
        requested = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requested.append(message["params"]["request"]["url"])
        self.assertEqual(set(requested), {self.small_url})

    def test_everything_the_page_shows_stands_in_a_landmark(self):
        self.open(self.small_url)
        self.driver.find_element(By.ID, "node").send_keys("3", Keys.ENTER)
        outside = self.driver.execute_script(
            """
            const landmarks = 'main, header, footer, nav, aside, [role="region"]';
            return [...document.body.querySelectorAll('*')].filter((e) =>
              [...e.childNodes].some((t) => t.nodeType === 3 && t.textContent.trim() !== '') &&
              e.getClientRects().length > 0 && e.closest(landmarks) === null
            ).map((e) => e.tagName + '#' + e.id);"""
        )
        self.assertEqual(outside, [])

    def test_draws_every_node_once_whole_with_its_listed_parent_and_none_overlap(self):
        self.open(self.small_url)
        drawn = self.driver.execute_script(
            """
            return [...document.querySelectorAll('#forest [data-node]')].map((e) => {
              const box = e.getBoundingClientRect();
              return [Number(e.dataset.node), Number(e.dataset.parent),
                      box.left, box.top, box.right, box.bottom];
            });"""
        )
        self.assertEqual(sorted(d[0] for d in drawn), list(range(24)))
        frame = self.driver.execute_script(
            "const b = document.getElementById('forest').getBoundingClientRect();"
            "return [b.left, b.top, b.right, b.bottom];"
        )
        for node, _, left, top, right, bottom in drawn:
            inside = (
                frame[0] <= left and right <= frame[2] and frame[1] <= top and bottom <= frame[3]
            )
            self.assertTrue(inside, f"node {node} is cut off by the drawing's edge")
        for node, parent, *_ in drawn:
            self.assertEqual(parent, self.small_parents[node], node)
        for i, a in enumerate(drawn):
            self.assertGreater(a[4] - a[2], 0)
            for b in drawn[i + 1 :]:
                apart = a[4] <= b[2] or b[4] <= a[2] or a[5] <= b[3] or b[5] <= a[3]
                self.assertTrue(apart, f"nodes {a[0]} and {b[0]} overlap")

    def test_each_number_sits_in_its_pill_and_a_roots_ring_stands_evenly_round_it(self):
        self.open(self.small_url)
        shapes = self.driver.execute_script(
            """
            const box = (element) => {
              const b = element.getBoundingClientRect();
              return [b.left, b.top, b.right, b.bottom];
            };
            return [...document.querySelectorAll('#forest [data-node]')].map((e) => {
              const ring = e.querySelector('rect.ring');
              return [Number(e.dataset.node), box(e.querySelector('rect:not(.ring)')),
                      box(e.querySelector('text')), ring === null ? null : box(ring)];
            });"""
        )
        roots = [node for node, parent in enumerate(self.small_parents) if node == parent]
        self.assertEqual(sorted(node for node, *_, ring in shapes if ring is not None), roots)
        for node, pill, label, ring in shapes:
            inside = pill[0] <= label[0] and label[2] <= pill[2]
            inside &= pill[1] <= label[1] and label[3] <= pill[3]
            self.assertTrue(inside, f"node {node}'s number leaves its pill")
            if ring is None:
                continue
            for side in range(2):  # as far out on the left as on the right, above as below
                before = pill[side] - ring[side]
                after = ring[side + 2] - pill[side + 2]
                self.assertGreater(before, 0, f"root {node}'s ring")
                self.assertAlmostEqual(before, after, delta=0.5, msg=f"root {node}'s ring")

    def test_answers_what_is_typed_as_unionfind_does(self):
        self.open(self.small_url)

        def root(x):
            return path_of(x, self.small_parents)[-1]

        cases = [
            ("3", f"The root for  3 is {root(3)}...", path_of(3, self.small_parents)),
            ("+5", f"The root for  5 is {root(5)}...", path_of(5, self.small_parents)),
            ("007", f"The root for  7 is {root(7)}...", path_of(7, self.small_parents)),
            ("x", 'unionfind: "x" is not a node number; enter a node from 0 to 23', []),
            ("24", 'unionfind: node "24" is out of range; enter a node from 0 to 23', []),
            ("-1", 'unionfind: node "-1" is out of range; enter a node from 0 to 23', []),
            (
                "99999999999",
                'unionfind: node "99999999999" is out of range; enter a node from 0 ' "to 23",
                [],
            ),
            ("<b>", 'unionfind: "<b>" is not a node number; enter a node from 0 to 23', []),
        ]
        box = self.driver.find_element(By.ID, "node")
        for typed, line, path in cases:
            with self.subTest(typed=typed):
                box.clear()
                box.send_keys(typed, Keys.ENTER)
                self.assertEqual(self.answer(), line)
                self.assertEqual(self.lit(), sorted(path))

    def test_the_keyboard_reaches_the_box_and_asks_with_enter(self):
        self.open(self.small_url)
        self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
        active = self.driver.switch_to.active_element
        self.assertEqual(active.get_attribute("id"), "node")
        active.send_keys("10", Keys.ENTER)
        self.assertEqual(self.lit(), sorted(path_of(10, self.small_parents)))

    def test_clicking_a_node_or_a_lookup_lights_its_path(self):
        self.open(self.small_url)
        # A drag that ends on the node it began on moves the drawing; it asks nothing.
        node = self.driver.find_element(By.CSS_SELECTOR, '#forest [data-node="12"]')
        self.pointer().click_and_hold(node).move_by_offset(60, 0).move_by_offset(
            -60, 0
        ).release().perform()
        self.assertEqual(self.answer(), "")
        self.assertEqual(self.lit(), [])
        self.driver.find_element(By.CSS_SELECTOR, '#forest [data-node="12"]').click()
        self.assertEqual(self.lit(), sorted(path_of(12, self.small_parents)))
        self.assertEqual(
            self.answer(), f"The root for  12 is {path_of(12, self.small_parents)[-1]}..."
        )
        self.driver.find_element(By.CSS_SELECTOR, '[data-lookup="17"]').click()
        self.assertEqual(self.lit(), sorted(path_of(17, self.small_parents)))
        self.assertEqual(self.driver.find_element(By.ID, "node").get_attribute("value"), "17")
        self.assertEqual(
            self.answer(), f"The root for  17 is {path_of(17, self.small_parents)[-1]}..."
        )

    def in_window(self, element_id):
        """Whether the element of that id is wholly inside the window."""
        return self.driver.execute_script(
            "const b = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return b.top >= 0 && b.bottom <= window.innerHeight && b.height > 0;",
            element_id,
        )

    def path_on_screen(self):
        """The lit path's nodes outside the frame, and the smallest height of their labels."""
        return self.driver.execute_script(
            VISIBLE_FRAME
            + """
            const frame = visibleFrame();
            const lit = [...document.querySelectorAll('#forest .on-path')];
            const outside = lit.filter((e) => {
              const b = e.getBoundingClientRect();
              return b.left < frame.left - 1 || b.right > frame.right + 1 ||
                     b.top < frame.top - 1 || b.bottom > frame.bottom + 1; }).length;
            const heights = lit.map((e) => e.querySelector('text').getBoundingClientRect().height);
            return [outside, Math.min(...heights), lit.length];"""
        )

    def labels_on_screen(self, nodes):
        """How many of the nodes' labels lie outside the frame or the window, and the smallest
        of their heights on screen (0 for a label not shown)."""
        return self.driver.execute_script(
            VISIBLE_FRAME
            + """
            const frame = visibleFrame();
            const boxes = arguments[0].map((x) => document.querySelector(
                `#forest [data-node="${x}"] text`).getBoundingClientRect());
            const outside = boxes.filter((b) => b.left < frame.left - 1 ||
                b.right > frame.right + 1 || b.top < frame.top - 1 ||
                b.bottom > Math.min(frame.bottom, window.innerHeight) + 1).length;
            return [outside, Math.min(...boxes.map((b) => b.height))];""",
            nodes,
        )

    def test_opens_on_the_first_lookups_path_and_asking_zooms_in_to_read_it(self):
        transcript = run_of(300, [100, 299, 150])
        parents = parents_of(transcript)
        self.open(page_of(self.folder, "opening", transcript))
        # On opening, the first lookup's path whole in the frame, its labels legible.
        self.driver.find_element(By.CSS_SELECTOR, '[data-lookup="100"]')
        outside, smallest = self.labels_on_screen(path_of(100, parents))
        self.assertEqual(outside, 0)
        self.assertGreaterEqual(smallest, 10)
        # Fitted, then asked: the path, straightened, is brought in at a legible scale again.
        self.driver.find_element(By.ID, "fit").click()
        box = self.driver.find_element(By.ID, "node")
        for node in (0, 100):
            with self.subTest(node=node):
                box.clear()
                box.send_keys(str(node), Keys.ENTER)
                outside, smallest, lit = self.path_on_screen()
                self.assertEqual(lit, len(path_of(node, parents)))
                self.assertEqual(outside, 0)
                self.assertGreaterEqual(smallest, 10)
                for element in ("node", "answer"):
                    self.assertTrue(self.in_window(element), element)

    def test_lists_the_path_asked_about_and_asks_about_each_of_its_nodes(self):
        self.open(self.small_url)
        box = self.driver.find_element(By.ID, "node")
        box.send_keys("3", Keys.ENTER)
        path = path_of(3, self.small_parents)
        listed = self.driver.find_element(By.ID, "path")
        self.assertEqual(
            listed.text, f"{len(path) - 1} links followed: " + " → ".join(map(str, path))
        )
        steps = listed.find_elements(By.CSS_SELECTOR, "button[data-ask]")
        self.assertEqual([int(b.text) for b in steps], path)
        steps[1].click()
        self.assertEqual(box.get_attribute("value"), str(path[1]))
        self.assertEqual(self.answer(), f"The root for  {path[1]} is {path[-1]}...")
        self.assertEqual(self.lit(), sorted(path[1:]))
        root = path[-1]
        self.driver.find_elements(By.CSS_SELECTOR, "#path button[data-ask]")[-1].click()
        self.assertEqual(self.driver.find_element(By.ID, "path").text, f"0 links followed: {root}")
        box.clear()
        box.send_keys("x", Keys.ENTER)  # a refusal lists no path
        self.assertEqual(self.driver.find_element(By.ID, "path").text, "")

        # A path is listed whole, every node a button; one of more than 1,000 nodes in a few
        # lines of its own, which list more as they are scrolled to their end.
        for length in (100, 2500):
            with self.subTest(path=length):
                pairs = "".join(f"{x}:{min(x + 1, length - 1)}, " for x in range(length))
                transcript = f"printParents(node#:parent#): {pairs}\n"
                self.open(page_of(self.folder, f"chain{length}", transcript))
                self.driver.find_element(By.ID, "node").send_keys("0", Keys.ENTER)
                listed = self.driver.find_element(By.ID, "path")
                count = "return document.querySelectorAll('#path button[data-ask]').length"
                self.assertEqual(self.driver.execute_script(count), min(length, 1000))
                for _ in range(10):
                    self.driver.execute_script(
                        "const p = document.getElementById('path');"
                        "p.scrollTop = p.scrollHeight; p.dispatchEvent(new Event('scroll'));"
                    )
                self.assertEqual(
                    listed.text,
                    f"{length - 1} links followed: " + " → ".join(map(str, range(length))),
                )
                height = self.driver.execute_script(
                    "return document.getElementById('path').getBoundingClientRect().height"
                )
                if length > 1000:
                    self.assertLess(height, 120)
                # In the drawing, legible from the node asked up to its 16th.
                outside, smallest = self.labels_on_screen(list(range(16)))
                self.assertEqual(outside, 0)
                self.assertGreaterEqual(smallest, 10)

    def test_a_lookup_far_below_the_drawing_brings_it_into_view(self):
        transcript = run_of(24, [x % 24 for x in range(200)])
        self.open(page_of(self.folder, "many-lookups", transcript))
        link = self.driver.find_elements(By.CSS_SELECTOR, "[data-lookup]")[-1]
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'end'})", link)
        self.assertLess(self.frame_bottom(), 0, "the page is too short to test this")
        link.click()
        self.assertGreaterEqual(self.frame_bottom(), 0)
        # The box, the answer and the zoom stay in the window, the drawing not under them.
        for element in ("node", "answer", "path", "controls"):
            self.assertTrue(self.in_window(element), element)
        asking_bottom = self.driver.execute_script(
            "return document.getElementById('asking').getBoundingClientRect().bottom"
        )
        self.assertGreaterEqual(self.frame_top(), asking_bottom - 1)
        self.assertEqual(
            self.lit(),
            sorted(path_of(int(link.get_attribute("data-lookup")), parents_of(transcript))),
        )

    def frame_top(self):
        return self.driver.execute_script(
            "return document.getElementById('drawing').getBoundingClientRect().top"
        )

    def frame_bottom(self):
        """How far the drawing's frame reaches into the window from its top: below 0 when the
        whole frame is above the window."""
        return self.driver.execute_script(
            "return document.getElementById('drawing').getBoundingClientRect().bottom"
        )

    def test_zooms_with_the_buttons_and_keys_and_scrolls_with_the_arrows(self):
        # A forest wider than its frame, with no lookup: it opens at a scale of 1 on the top of
        # its largest tree, the root's label in the frame.
        transcript = run_of(40, [])
        parents = parents_of(transcript)
        _, size, _ = icicle(parents)
        roots = [x for x in range(40) if parents[x] == x]
        root = min(roots, key=lambda r: (-size[r], r))
        self.open(page_of(self.folder, "medium", transcript))
        forest = self.driver.find_element(By.ID, "forest")
        view = self.driver.find_element(By.ID, "drawing")
        natural = round(forest.size["width"])
        self.assertEqual(natural, int(forest.get_attribute("data-width")))
        self.assertGreater(natural, view.size["width"])
        outside, smallest = self.labels_on_screen([root])
        self.assertEqual(outside, 0)
        self.assertGreaterEqual(smallest, 10)
        for _ in range(3):
            self.driver.find_element(By.CSS_SELECTOR, '[data-zoom="in"]').click()
        zoomed = round(forest.size["width"])
        self.assertGreater(zoomed, view.size["width"])
        scrolled = "return document.getElementById('drawing').scrollLeft"
        before = self.driver.execute_script(scrolled)
        view.send_keys(Keys.ARROW_RIGHT)
        WebDriverWait(self.driver, 5).until(lambda d: d.execute_script(scrolled) > before)
        view.send_keys("0")
        fitted = round(forest.size["width"])
        self.assertLessEqual(fitted, view.size["width"])
        view.send_keys("0")  # fitting again changes nothing
        self.assertEqual(round(forest.size["width"]), fitted)
        view.send_keys("-")
        self.assertLess(round(forest.size["width"]), fitted)
        view.send_keys("+")
        self.assertEqual(round(forest.size["width"]), fitted)

        # The wheel zooms about the pointer; dragging moves the drawing.
        before = forest.size["width"]
        self.pointer().scroll_from_origin(ScrollOrigin.from_element(view), 0, -100).perform()
        WebDriverWait(self.driver, 5).until(lambda d: forest.size["width"] > before)
        for _ in range(3):
            self.driver.find_element(By.CSS_SELECTOR, '[data-zoom="in"]').click()
        left = self.driver.execute_script(scrolled)
        self.pointer().move_to_element(view).click_and_hold().move_by_offset(
            -120, 0
        ).move_by_offset(-120, 0).release().perform()
        self.assertGreater(self.driver.execute_script(scrolled), left)
        # and up and down as well as across.
        down = "return document.getElementById('drawing').scrollTop"
        top = self.driver.execute_script(down)
        self.pointer().move_to_element(view).click_and_hold().move_by_offset(0, -60).move_by_offset(
            0, -60
        ).release().perform()
        self.assertGreater(self.driver.execute_script(down), top)

    def test_a_page_past_the_threshold_says_what_it_leaves_out_and_all_draws_it(self):
        transcript = run_of(20000, [5, 19999])
        parents = parents_of(transcript)
        trees = sum(1 for x, p in enumerate(parents) if x == p)
        for options, drawn_all in (((), False), (("--all",), True)):
            with self.subTest(options=options):
                self.open(page_of(self.folder, "large" + "".join(options), transcript, *options))
                nodes = self.driver.execute_script(
                    "return document.querySelectorAll('#forest [data-node]').length"
                )
                note = self.driver.find_element(By.ID, "drawn").text
                if drawn_all:
                    # Past 10,000 nodes, only the nodes near the view are made elements.
                    self.assertGreater(nodes, 0)
                    self.assertLess(nodes, 10000)
                    self.assertEqual(
                        note, f"This page draws every tree: {trees} trees, 20,000 nodes."
                    )
                else:
                    self.assertEqual(nodes, 10000)
                    self.assertTrue(
                        note.startswith(
                            f"This page draws 10,000 of 20,000 nodes, in {trees} of {trees} trees: "
                        ),
                        note,
                    )
                    self.assertIn("unionfind-forest --html --all draws every node.", note)
                # Every node is answered as unionfind answers it, the page carrying every
                # parent: those it does not draw too, their whole paths drawn and lit.
                if not drawn_all:
                    self.assertIn("It carries every node's parent all the same", note)
                drawn = set(
                    self.driver.execute_script(
                        "return [...document.querySelectorAll('#forest [data-node]')]"
                        ".map((e) => Number(e.dataset.node))"
                    )
                )
                undrawn = [x for x in range(0, 20000, 97) if x not in drawn][:20]
                self.assertEqual(len(undrawn), 20)
                box = self.driver.find_element(By.ID, "node")
                for node in undrawn + [5]:
                    box.clear()
                    box.send_keys(str(node), Keys.ENTER)
                    path = path_of(node, parents)
                    self.assertEqual(self.answer(), f"The root for  {node} is {path[-1]}...")
                    self.assertEqual(self.path_listed(), path)
                    self.assertEqual(self.lit(), sorted(path))

    def test_the_script_lays_the_forest_out_where_the_page_draws_it(self):
        # The script's layout, in Node, of the parents as the page carries them, against where
        # the page draws every node: one linear map from half-columns and depths to pixels
        # fits them all.
        lay_out = """
            const { halfColumn, depth } = page.layOut(parents);
            console.log(JSON.stringify([Array.from(halfColumn), Array.from(depth)]));"""
        for count in (24, 5000):
            with self.subTest(nodes=count):
                url = page_of(self.folder, f"layout{count}", run_of(count, []))
                half_column, depth = laid_out_in_node(url, lay_out)
                self.open(url)
                placed = [
                    (half_column[n], depth[n], x, y)
                    for n, _, x, y in self.driver.execute_script(self.PLACES)
                    if n >= 0
                ]
                self.assertEqual(len(placed), count)
                columns = sorted({(h, px) for h, _, px, _ in placed})
                (h0, x0), (h1, x1) = columns[0], columns[-1]
                rows = sorted({(d, py) for _, d, _, py in placed})
                (d0, y0), (d1, y1) = rows[0], rows[-1]
                for h, d, px, py in placed:
                    self.assertAlmostEqual(px, x0 + (h - h0) * (x1 - x0) / (h1 - h0), places=6)
                    if d1 > d0:
                        self.assertAlmostEqual(py, y0 + (d - d0) * (y1 - y0) / (d1 - d0), places=6)

    def test_past_ten_thousand_nodes_each_node_in_view_is_made_as_the_view_moves(self):
        url = page_of(self.folder, "made-in-view", run_of(30000, []), "--all")
        lay_out = """
            const [, listed, drawn] =
              /id="drawn-nodes" data-parents="(\\w+)">([^<]*)</.exec(html);
            const drawing = page.readDrawing(drawn.trim(), listed === 'listed', parents, digitOf);
            const layout = page.layOutDrawing(drawing);
            console.log(JSON.stringify([Array.from(drawing.nodes), Array.from(layout.x),
                                        Array.from(layout.y)]));"""
        places = list(zip(*laid_out_in_node(url, lay_out)))
        self.open(url)
        for fraction in (0, 0.37, 0.81, 1):
            with self.subTest(at=fraction):
                left, top, width, height, scale, made = self.driver.execute_async_script(
                    """
                    const done = arguments[arguments.length - 1];
                    const frame = document.getElementById('drawing');
                    frame.scrollLeft = arguments[0] * (frame.scrollWidth - frame.clientWidth);
                    requestAnimationFrame(() => requestAnimationFrame(() => done([
                      frame.scrollLeft, frame.scrollTop, frame.clientWidth, frame.clientHeight,
                      Number(document.getElementById('forest').style.getPropertyValue('--s')),
                      [...document.querySelectorAll('#forest [data-node]')].map((e) =>
                        [Number(e.dataset.node), e.getAttribute('transform')])])));""",
                    fraction,
                )
                self.assertEqual(scale, 1)
                elements = dict(made)
                in_view = [
                    (node, x, y)
                    for node, x, y in places
                    if left <= x <= left + width and top <= y <= top + height
                ]
                self.assertGreater(len(in_view), 3)  # some nodes, in a frame above the bench
                for node, x, y in in_view:
                    self.assertIn(node, elements)
                    at = re.fullmatch(r"translate\(([-0-9.]+) ([-0-9.]+)\)", elements[node])
                    self.assertEqual((float(at[1]), float(at[2])), (x, y), node)
                self.assertLess(len(elements), 10000)

    PLACES = """
        const at = (e) =>
            /translate\\(([-0-9.]+)[ ,]+([-0-9.]+)\\)/.exec(e.getAttribute('transform'));
        return [...document.querySelectorAll('#forest [data-node], #forest .m[data-parent]')]
            .map((e) => [e.dataset.node === undefined ? -1 : Number(e.dataset.node),
                         Number(e.dataset.parent === '' ? -2 : e.dataset.parent),
                         Number(at(e)[1]), Number(at(e)[2])]);
    """

    def test_zoomed_out_past_labels_the_view_is_painted_and_a_dot_clicked_asks(self):
        self.open(self.small_url)
        view = self.driver.find_element(By.ID, "drawing")
        self.zoom_out_until_painted()
        # Each node's centre, in the frame, as the layout places it: a dot is painted there
        # (a plain node's white, as its pill), and the elements are laid out no more.
        found = self.driver.execute_async_script(
            """
            const done = arguments[arguments.length - 1];
            requestAnimationFrame(() => requestAnimationFrame(() => {
              const frame = document.getElementById('drawing');
              const canvas = document.getElementById('painted');
              const scale = Number(document.getElementById('forest').style.getPropertyValue('--s'));
              const ratio = devicePixelRatio;
              const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width,
                                                                  canvas.height).data;
              const nodes = [...document.querySelectorAll('#forest [data-node]')].map((e) => {
                const [x, y] = /translate\\(([-0-9.]+)[ ,]+([-0-9.]+)\\)/.exec(
                  e.getAttribute('transform')).slice(1).map(Number);
                const at = [x * scale - frame.scrollLeft, y * scale - frame.scrollTop];
                const i = (Math.floor(at[1] * ratio) * canvas.width + Math.floor(at[0] * ratio));
                const plain = !/path|looked/.test(e.getAttribute('class'));
                const rgba = [...pixels.slice(4 * i, 4 * i + 4)].join(',');
                return [Number(e.dataset.node), at, !plain || rgba === '255,255,255,255',
                        e.getClientRects().length];
              });
              done([canvas.hidden, Number(canvas.dataset.painted), nodes,
                    [frame.clientWidth, frame.clientHeight]]);
            }));"""
        )
        hidden, painted, nodes, (width, height) = found
        self.assertFalse(hidden)
        in_view = [n for n in nodes if 0 <= n[1][0] < width and 0 <= n[1][1] < height]
        self.assertGreater(len(in_view), 12)
        self.assertEqual([n[0] for n in in_view if not n[2]], [], "a node with no dot")
        self.assertEqual([n[0] for n in nodes if n[3] != 0], [], "an element still laid out")
        self.assertGreaterEqual(painted, len(in_view))
        # A click on a dot asks about its node, as a click on its element does.
        node, (x, y), *_ = in_view[len(in_view) // 2]
        self.pointer().move_to_element_with_offset(
            view,
            round(x + view.get_property("clientLeft") - view.size["width"] / 2),
            round(y + view.get_property("clientTop") - view.size["height"] / 2),
        ).click().perform()
        self.assertEqual(
            self.answer(), f"The root for  {node} is {path_of(node, self.small_parents)[-1]}..."
        )

    def test_a_painted_view_scrolled_anywhere_paints_each_pill_and_edge_where_it_stands(self):
        # Zoomed out past labels and scrolled into a 300-node forest: each node's dot fills its
        # pill, white near its top, middle and bottom (a pixel at the outline's edge is nearly
        # so), and each edge's middle is painted.
        wired = run_of(300, [])
        # The same run, its listing a chain: a drawing far taller than the frame.
        chain = "".join(f"{i}:{min(i + 1, 299)}, " for i in range(300))
        chained = re.sub(
            r"(printParents\(node#:parent#\): ).*", lambda m: m.group(1) + chain, wired
        )
        for name, transcript in (("wired", wired), ("chain", chained)):
            with self.subTest(forest=name):
                self.check_painted(page_of(self.folder, f"painted-{name}", transcript))

    def check_painted(self, url):
        self.open(url)
        self.zoom_out_until_painted()
        for share in (0, 0.5):
            with self.subTest(scrolled=share):
                found = self.driver.execute_async_script(
                    """
                    const [share, done] = arguments;
                    const frame = document.getElementById('drawing');
                    frame.scrollLeft = (frame.scrollWidth - frame.clientWidth) * share;
                    frame.scrollTop = (frame.scrollHeight - frame.clientHeight) * share;
                    requestAnimationFrame(() => requestAnimationFrame(() => {
                      const forest = document.getElementById('forest');
                      const canvas = document.getElementById('painted');
                      const scale = Number(forest.style.getPropertyValue('--s'));
                      const half = (Number(forest.dataset.pillHeight) * scale) / 2;
                      const ratio = devicePixelRatio;
                      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width,
                                                                          canvas.height).data;
                      const pixel = ([x, y]) => {
                        const i = Math.floor(y * ratio) * canvas.width + Math.floor(x * ratio);
                        return [...pixels.slice(4 * i, 4 * i + 4)];
                      };
                      const inView = ([x, y]) => x >= 2 && y >= half + 2 &&
                        x < frame.clientWidth - 2 && y < frame.clientHeight - half - 2;
                      const at = new Map();
                      for (const e of document.querySelectorAll('#forest [data-node]')) {
                        const [x, y] = /translate\\(([-0-9.]+)[ ,]+([-0-9.]+)\\)/.exec(
                          e.getAttribute('transform')).slice(1).map(Number);
                        at.set(Number(e.dataset.node), [x * scale - frame.scrollLeft,
                                                        y * scale - frame.scrollTop,
                                                        Number(e.dataset.parent)]);
                      }
                      const unfilled = [];
                      const unedged = [];
                      let pills = 0;
                      let edges = 0;
                      for (const [node, [x, y, parent]] of at) {
                        if (inView([x, y])) {
                          ++pills;
                          for (const dy of [-0.7 * half, 0, 0.7 * half]) {
                            const [r, g, b, a] = pixel([x, y + dy]);
                            if (Math.min(r, g, b) < 240 || a < 255) unfilled.push(node);
                          }
                        }
                        const up = at.get(parent);
                        if (parent === node || !inView([x, y]) || !inView(up)) continue;
                        ++edges;
                        if (pixel([(x + up[0]) / 2, (y + up[1]) / 2])[3] === 0) unedged.push(node);
                      }
                      done([frame.scrollLeft + frame.scrollTop, pills, edges, unfilled, unedged]);
                    }));""",
                    share,
                )
                scrolled, pills, edges, unfilled, unedged = found
                self.assertEqual(scrolled > 0, share > 0)
                self.assertGreater(pills, 12)
                self.assertGreater(edges, 12)
                self.assertEqual(unfilled, [], "a pill not filled")
                self.assertEqual(unedged, [], "an edge not painted")

    def test_the_children_of_an_asked_path_gather_near_it_and_nothing_overlaps(self):
        # The children of the path asked about, not on it, stand beside the path's column, a
        # column apart, in their order: those laid out left of it to its left, the others to its
        # right, one whose subtree holds the column in it; every other node stays where it was
        # laid out; no two nodes of a row stand closer than a column, and no edges cross.
        chooser = random.Random(4111)
        for count in (5000, 1000000):
            with self.subTest(nodes=count):
                self.open(page_of(self.folder, f"gather{count}", run_of(count, [])))
                home = self.driver.execute_script(self.PLACES)
                nodes = {n: (p, x, y) for n, p, x, y in home if n >= 0}
                marks = [(p, x, y) for n, p, x, y in home if n < 0 and p >= 0]
                children = {}
                for n, (p, _, _) in nodes.items():
                    if p != n:
                        children.setdefault(p, []).append(n)
                span = {n: [x, x] for n, (_, x, _) in nodes.items()}
                for p, x, _ in marks:
                    span[p] = [min(span[p][0], x), max(span[p][1], x)]
                for n in sorted(nodes, key=lambda n: -nodes[n][2]):
                    p = nodes[n][0]
                    if p != n:
                        span[p] = [min(span[p][0], span[n][0]), max(span[p][1], span[n][1])]
                rows = {}
                for _, x, y in nodes.values():
                    rows.setdefault(y, []).append(x)
                column = min(
                    b - a for xs in rows.values() for a, b in zip(sorted(xs), sorted(xs)[1:])
                )
                gap = self.driver.execute_script(
                    "return Number(document.getElementById('forest').dataset.columnWidth)"
                )
                box = self.driver.find_element(By.ID, "node")
                for asked in chooser.sample(sorted(nodes), 8):
                    box.clear()
                    box.send_keys(str(asked), Keys.ENTER)
                    path = [asked]
                    while nodes[path[-1]][0] != path[-1]:
                        path.append(nodes[path[-1]][0])
                    column_x = nodes[asked][1]
                    expected = {n: x for n, (_, x, _) in nodes.items()}
                    for n in path:
                        expected[n] = column_x
                        left = [c for c in children.get(n, []) if span[c][1] < column_x]
                        right = [c for c in children.get(n, []) if span[c][0] > column_x]
                        for c in children.get(n, []):
                            if c not in path and c not in left and c not in right:
                                expected[c] = column_x
                        for side, step in ((left, -gap), (right, gap)):
                            at = column_x
                            for c in sorted(side, key=lambda c: nodes[c][1], reverse=step < 0):
                                at = (
                                    max(nodes[c][1], at + step)
                                    if step < 0
                                    else min(nodes[c][1], at + step)
                                )
                                expected[c] = at
                    now = self.driver.execute_script(self.PLACES)
                    placed = {n: x for n, _, x, _ in now if n >= 0}
                    wrong = [n for n in nodes if abs(placed[n] - expected[n]) > 1e-6]
                    self.assertEqual(wrong[:5], [], f"asked {asked}")
                    by_row = {}
                    for n, x in placed.items():
                        by_row.setdefault(nodes[n][2], []).append(x)
                    for xs in by_row.values():
                        xs.sort()
                        self.assertTrue(all(b - a >= column - 1e-6 for a, b in zip(xs, xs[1:])))
                    # Between two rows, an edge whose top stands further right than another's
                    # ends no further left.
                    bands = {}
                    for c, (p, _, y) in nodes.items():
                        if p != c:
                            bands.setdefault(y, []).append((placed[p], placed[c]))
                    for p, x, y in marks:
                        bands.setdefault(y, []).append((placed[p], x))
                    for edges in bands.values():
                        reach = -math.inf  # the furthest right an edge from further left ends
                        for _, group in itertools.groupby(sorted(edges), key=lambda e: e[0]):
                            bottoms = [bottom for _, bottom in group]
                            self.assertGreaterEqual(min(bottoms), reach - 1e-6, f"asked {asked}")
                            reach = max(reach, max(bottoms))
                    # Each mark's dashed edge runs up to where its node stands now, and each
                    # child gathered has its edge drawn from where it stands to its parent.
                    half, edges, dashed = self.driver.execute_script(
                        "const f = document.getElementById('forest');"
                        "const d = (s) => f.querySelector(s).getAttribute('d');"
                        "return [Number(f.dataset.pillHeight) / 2,"
                        " d('path.edges:not(.to-hidden):not(.looked)') + d('path.edges.looked'),"
                        " d('path.edges.to-hidden')];"
                    )
                    number = r"(-?[0-9.]+)"
                    pattern = f"M{number} {number}L{number} {number}"

                    def segments_of(text):
                        return {tuple(map(float, m)) for m in re.findall(pattern, text)}

                    dashed_segments = segments_of(dashed)  # read once: the marks are many
                    for p, x, y in marks:
                        self.assertIn((x, y - half, placed[p], nodes[p][2] + half), dashed_segments)
                    drawn = segments_of(edges)
                    for c, (p, x, y) in nodes.items():
                        if p in path and c not in path and placed[c] != x:
                            edge = (placed[c], y - half, placed[p], nodes[p][2] + half)
                            self.assertTrue(edge in drawn, f"asked {asked}: {c}'s edge")

    def test_at_300_nodes_the_lookups_are_drawn_every_node_counted_and_the_fit_fits(self):
        self.lookups_drawn_and_every_node_counted(300)

    def test_at_5000_nodes_the_lookups_are_drawn_every_node_counted_and_the_fit_fits(self):
        self.lookups_drawn_and_every_node_counted(5000)

    def test_at_a_million_nodes_the_lookups_are_drawn_every_node_counted_and_the_fit_fits(self):
        self.lookups_drawn_and_every_node_counted(1000000)

    def lookups_drawn_and_every_node_counted(self, count):
        lookups = [0, count // 3, count - 1]
        transcript = run_of(count, lookups)
        parents = parents_of(transcript)
        size = [1] * count  # parents lie above their nodes: children come first
        for x in range(count):
            if parents[x] != x:
                size[parents[x]] += size[x]
        self.open(page_of(self.folder, f"size{count}", transcript))
        frame = self.driver.find_element(By.ID, "drawing")
        carried = [int(frame.get_attribute(f"data-{k}")) for k in ("carried", "hidden")]
        self.assertEqual(carried, [count, 0])
        # It opens on the first lookup's path; asked, a lookup's path comes into the
        # frame below the box and the answer, legible: whole up to 16 nodes, a longer
        # one from the node asked up to its 16th.
        box = self.driver.find_element(By.ID, "node")
        for asked in [None, *lookups]:
            node = lookups[0] if asked is None else asked
            with self.subTest(asked=asked):
                if asked is not None:
                    box.clear()
                    box.send_keys(str(asked), Keys.ENTER)
                    for element in ("node", "answer"):
                        self.assertTrue(self.in_window(element), element)
                path = path_of(node, parents)
                outside, smallest = self.labels_on_screen(path[:16])
                self.assertEqual(outside, 0)
                self.assertGreaterEqual(smallest, 10)
        drawn = dict(
            self.driver.execute_script(
                """
            return [...document.querySelectorAll('#forest [data-node]')].map(
                (e) => [Number(e.dataset.node), Number(e.dataset.parent)]);"""
            )
        )
        marks = self.driver.execute_script(
            """
            return [...document.querySelectorAll('#forest [data-hidden]')].map(
                (e) => [e.dataset.parent, Number(e.dataset.hidden),
                        e.hasAttribute('data-node')]);"""
        )
        for node in lookups:
            for x in path_of(node, parents):
                self.assertEqual(drawn.get(x), parents[x], x)
        for node, parent in drawn.items():
            self.assertEqual(parent, parents[node])
        hidden_under = {}
        for x in range(count):
            if x not in drawn and parents[x] in drawn:
                hidden_under[parents[x]] = hidden_under.get(parents[x], 0) + size[x]
        trees_out = sum(size[x] for x in range(count) if parents[x] == x and x not in drawn)
        under = {int(p): k for p, k, _ in marks if p != ""}
        self.assertEqual(under, hidden_under)
        self.assertEqual(sum(k for p, k, _ in marks if p == ""), trees_out)
        self.assertEqual(len(drawn) + sum(k for _, k, _ in marks), count)
        self.assertFalse(any(has_node for *_, has_node in marks))
        # Each answer of the list of lookups on one line, within its column.
        wrapped = self.driver.execute_script(
            """
            return [...document.querySelectorAll('#lookups li')].filter((li) =>
                li.querySelector('a').getClientRects().length !== 1 ||
                li.scrollWidth > li.clientWidth + 1).map((li) => li.textContent);"""
        )
        self.assertEqual(wrapped, [])

        # After Fit, the whole drawing inside the frame, at least half of it: its
        # nodes' elements there, or, past legible labels, painted in their place.
        self.driver.find_element(By.ID, "fit").click()
        fit = self.driver.execute_async_script(
            VISIBLE_FRAME
            + """
            const done = arguments[arguments.length - 1];
            requestAnimationFrame(() => requestAnimationFrame(() => {
              const frame = visibleFrame();
              const forest = document.getElementById('forest');
              const box = forest.getBoundingClientRect();
              const outside = (b) => b.left < frame.left - 1 || b.right > frame.right + 1 ||
                                     b.top < frame.top - 1 || b.bottom > frame.bottom + 1;
              const canvas = document.getElementById('painted');
              const painted = forest.dataset.detail !== 'labels';
              const nodes = painted ? [] : forest.querySelectorAll('[data-node]');
              done([outside(box) ? 1 : 0, [...nodes].filter((e) =>
                      outside(e.getBoundingClientRect())).length,
                    Math.max(box.width / frame.width, box.height / frame.height),
                    painted === !canvas.hidden,
                    painted ? Number(canvas.dataset.painted) > 0 : true]);
            }));"""
        )
        self.assertEqual(fit[:2], [0, 0])
        self.assertGreaterEqual(fit[2], 0.5)
        self.assertEqual(fit[3:], [True, True])

        # Asking the deepest node looked up brings its whole path into view.
        deepest = max(lookups, key=lambda x: len(path_of(x, parents)))
        box = self.driver.find_element(By.ID, "node")
        box.clear()
        box.send_keys(str(deepest), Keys.ENTER)
        self.assertEqual(
            self.answer(),
            f"The root for  {deepest} is " f"{path_of(deepest, parents)[-1]}...",
        )
        outside = self.driver.execute_script(
            VISIBLE_FRAME
            + """
            const frame = visibleFrame();
            return [...document.querySelectorAll('#forest .on-path')].filter((e) => {
              const b = e.getBoundingClientRect();
              return b.left < frame.left - 1 || b.right > frame.right + 1 ||
                     b.top < frame.top - 1 || b.bottom > frame.bottom + 1; }).length;"""
        )
        self.assertEqual(outside, 0)
        self.assertEqual(len(self.lit()), len(path_of(deepest, parents)))
        overflow = self.driver.execute_script(
            "const page = document.documentElement;" "return page.scrollWidth - page.clientWidth"
        )
        self.assertLessEqual(overflow, 0)

        # Twenty nodes drawn at random from the whole forest, drawn by the page or
        # not: each answered with unionfind's line, its path listed whole and drawn
        # whole, lit, and legible in the frame; no two nodes of the drawing meet.
        chooser = random.Random(count)
        for asked in chooser.sample(range(count), 20):
            with self.subTest(asked=asked):
                box.clear()
                box.send_keys(str(asked), Keys.ENTER)
                path = path_of(asked, parents)
                self.assertEqual(self.answer(), f"The root for  {asked} is {path[-1]}...")
                self.assertEqual(self.path_listed(), path)
                self.assertEqual(self.lit(), sorted(path))
                outside, smallest = self.labels_on_screen(path[:16])
                self.assertEqual(outside, 0)
                self.assertGreaterEqual(smallest, 10)
                self.assertEqual(self.overlapping(), [])

    def overlapping(self):
        """The pairs of nodes and marks shown whose pills meet, where the drawing places them
        (a pill's outline, drawn over its edge, may touch a row's next one at small scales).
        A pill's box comes from the style rules of its classes, so it is measured once for each
        set of classes: measuring each of ten thousand pills took a quarter of a second a call."""
        return self.driver.execute_script(
            """
            const at = (e) =>
                /translate\\(([-0-9.]+)[ ,]+([-0-9.]+)\\)/.exec(e.getAttribute('transform'));
            const boxes = new Map();
            const boxOf = (e) => {
              const rect = e.querySelector('rect:not(.ring)');
              const key = `${e.getAttribute('class')} ${rect.getAttribute('style')}`;
              if (!boxes.has(key)) boxes.set(key, rect.getBBox());
              return boxes.get(key);
            };
            // Hidden by the script (an inline display) or by the attribute.
            const pills = [...document.querySelectorAll('#forest .n, #forest .m')]
                .filter((e) => e.style.display !== 'none' && !e.hasAttribute('hidden'))
                .map((e) => {
                  const box = boxOf(e);
                  const [, x, y] = at(e).map(Number);
                  return [e.dataset.node ?? 'mark', x + box.x, x + box.x + box.width, y];
                });
            pills.sort((a, b) => a[3] - b[3] || a[1] - b[1]);
            const met = [];
            for (let i = 1; i < pills.length && met.length < 5; ++i) {
              const [before, now] = [pills[i - 1], pills[i]];
              if (before[3] === now[3] && now[1] < before[2]) met.push([before[0], now[0]]);
            }
            return met;"""
        )

    def overview_bars_area(self):
        """The overview's bars as it paints them: the width and height they fill, right of
        its depth scale, and the height of a row."""
        return self.driver.execute_script(
            "const c = document.getElementById('overview');"
            "return [c.clientWidth - Number(c.dataset.barsLeft), c.clientHeight,"
            " Number(c.dataset.rowHeight)];"
        )

    def overview_offset(self, x, y):
        """Where (x, y) of the overview's bars is, from the middle of its canvas."""
        left, top, width, height, bars_left = self.driver.execute_script(
            "const c = document.getElementById('overview');"
            "return [c.clientLeft, c.clientTop, c.clientWidth, c.clientHeight,"
            " Number(c.dataset.barsLeft)];"
        )
        return left + bars_left + x - (width + 2 * left) / 2, top + y - (height + 2 * top) / 2

    def point_at_overview(self, x, y):
        """Points at (x, y) of the overview's bars; what its tip then says of the bar."""
        canvas = self.driver.find_element(By.ID, "overview")
        self.pointer().move_to_element_with_offset(canvas, *self.overview_offset(x, y)).perform()
        tip = self.driver.find_element(By.ID, "overview-tip")
        return [tip.get_attribute(f"data-{key}") for key in ("of", "size", "depth")] + [tip.text]

    def test_the_overview_names_the_bar_pointed_at_and_shows_a_subtree_clicked(self):
        count = 5000
        transcript = run_of(count, [count // 3])
        parents = parents_of(transcript)
        left, size, depth = icicle(parents)
        self.open(page_of(self.folder, "overview", transcript))
        canvas = self.driver.find_element(By.ID, "overview")
        width, height, row = self.overview_bars_area()
        shown = self.driver.find_element(By.ID, "overview-shown")
        self.assertEqual(shown.text, "Shown: the whole forest, 5,000 nodes.")
        # The rows fill the canvas: the deepest a pixel wide or more ends at its foot.
        deepest = max(
            depth[x] + (1 if size[x] > 1 else 0)
            for x in range(count)
            if size[x] / count * width >= 1
        )
        self.assertAlmostEqual(row * (deepest + 1), height, delta=0.01)

        def centre(x, whole=(0, count, 0)):
            start, nodes, top = whole
            return ((left[x] - start + size[x] / 2) / nodes * width, (depth[x] - top + 0.5) * row)

        # In the top rows, each bar of a few pixels or more is named by a point over it.
        for d in range(3):
            wide = [x for x in range(count) if depth[x] == d and size[x] / count * width >= 6]
            self.assertTrue(wide, d)
            for x in wide[:8]:
                with self.subTest(node=x):
                    of, held, at, text = self.point_at_overview(*centre(x))
                    self.assertEqual([of, held, at], [str(x), str(size[x]), str(d)])
                    self.assertIn(f"Node {x}, depth {d}", text)
                    self.assertTrue(text.endswith("; drawn."), text)  # every node is, here

        # A click shows the subtree across the whole width and asks about its node, and leaves
        # the overview where it was, under the pointer.
        x = next(x for x in range(count) if depth[x] == 1 and size[x] / count * width >= 6)
        top_of = "return arguments[0].getBoundingClientRect().top"
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'end'})", canvas)
        before = self.driver.execute_script(top_of, canvas)
        self.pointer().move_to_element_with_offset(
            canvas, *self.overview_offset(*centre(x))
        ).click().perform()
        self.assertAlmostEqual(self.driver.execute_script(top_of, canvas), before, delta=1)
        self.assertTrue(
            shown.text.startswith(f"Shown: node {x}'s subtree, at depth 1, {size[x]:,} nodes ("),
            shown.text,
        )
        self.assertEqual(self.driver.find_element(By.ID, "node").get_attribute("value"), str(x))
        self.assertEqual(self.answer(), f"The root for  {x} is {path_of(x, parents)[-1]}...")
        self.assertIn(x, self.lit())
        row = self.overview_bars_area()[2]
        self.assertEqual(self.point_at_overview(width / 2, row / 2)[0], str(x))
        child = next((y for y in range(count) if parents[y] == x and size[y] > 1), None)
        if child is not None:
            at = centre(child, (left[x], size[x], depth[x]))
            self.assertEqual(self.point_at_overview(*at)[0], str(child))
        # Escape, and the button, show the whole forest again.
        for back in ("escape", "button"):
            with self.subTest(back=back):
                if back == "escape":
                    self.pointer().send_keys(Keys.ESCAPE).perform()
                else:
                    self.driver.find_element(By.ID, "whole").click()
                row = self.overview_bars_area()[2]
                self.assertEqual(self.point_at_overview(*centre(x))[0], str(x))
                self.assertEqual(shown.text, "Shown: the whole forest, 5,000 nodes.")
                if back == "escape":
                    self.pointer().move_to_element_with_offset(
                        canvas, *self.overview_offset(*centre(x))
                    ).click().perform()

    def test_past_the_bars_it_can_carry_every_bar_of_the_overview_stands_under_its_parent(self):
        # Past 200,000 nodes the overview leaves out the smallest subtrees, and each bar it
        # carries counts the nodes before it that it does not: a bar must still stand in its
        # parent's children's row, the span shaded under the parent.
        self.driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument",
            {
                "source": """
                window.overviewPainted = [];
                window.overviewLabels = [];
                const paint = CanvasRenderingContext2D.prototype;
                const [fill, clear, text] = [paint.fillRect, paint.clearRect, paint.fillText];
                paint.clearRect = function (...box) {
                  if (this.canvas.id === 'overview') {
                    window.overviewPainted = [];
                    window.overviewLabels = [];
                    window.overviewCleared = box;
                  }
                  return clear.apply(this, box);
                };
                paint.fillText = function (label, ...at) {
                  if (this.canvas.id === 'overview') window.overviewLabels.push(label);
                  return text.apply(this, [label, ...at]);
                };
                paint.fillRect = function (...box) {
                  if (this.canvas.id === 'overview') {
                    window.overviewPainted.push([String(this.fillStyle), ...box]);
                  }
                  return fill.apply(this, box);
                };"""
            },
        )
        try:
            self.open(page_of(self.folder, "carried", run_of(250000, [3])))
            shade, painted = self.driver.execute_script(
                """
                const probe = document.createElement('canvas').getContext('2d');
                probe.fillStyle = getComputedStyle(document.documentElement)
                    .getPropertyValue('--overview-shade').trim();
                return [String(probe.fillStyle), window.overviewPainted];"""
            )
            labels, row_height, height, cleared, canvas_width = self.driver.execute_script(
                "const c = document.getElementById('overview');"
                "return [window.overviewLabels, Number(c.dataset.rowHeight), c.clientHeight,"
                " window.overviewCleared, c.clientWidth];"
            )
        finally:
            self.driver.execute_cdp_cmd(
                "Page.removeScriptToEvaluateOnNewDocument", {"identifier": "1"}
            )
        shades = [box for fill, *box in painted if fill == shade]
        bars = [box for fill, *box in painted if fill != shade]
        self.assertGreater(len(bars), 100)
        outside = []
        for x, y, width, _ in bars:
            if y == 0:
                continue  # a root's
            under = any(
                abs(sy - y) < 1e-6 and sx - 1e-6 <= x and x + width <= sx + swidth + 1e-6
                for sx, sy, swidth, _ in shades
            )
            if not under:
                outside.append((x, y, width))
        self.assertEqual(outside, [], f"{len(outside)} of {len(bars)} bars outside their parent's")
        self.assertEqual(cleared, [0, 0, canvas_width, height])  # the canvas, scale and all
        # The depth scale names every row it has room for, or every few, and no row past them.
        every = math.ceil(14 / row_height)
        rows = math.ceil(height / row_height - 1e-9)
        self.assertEqual(labels, [str(r) for r in range(0, rows, every)])

    # Past this many pixels from its top, Chromium neither lays out nor scrolls to an element.
    SCROLL_LIMIT = 33_554_428
    # The elements of the drawing, the farthest of its nodes from its top, on screen, and the
    # links the path's listing counts.
    CHAIN_DRAWN = """
        const forest = document.getElementById('forest');
        const s = Number(forest.style.getPropertyValue('--s'));
        let farthest = 0;
        for (const e of forest.querySelectorAll('[data-node], .gap')) {
          const at = /translate\\(([-0-9.e]+)[ ,]+([-0-9.e]+)\\)/.exec(e.getAttribute('transform'));
          if (at !== null) farthest = Math.max(farthest, Math.abs(Number(at[2]) * s));
        }
        return [forest.getElementsByTagName('*').length, farthest,
                document.querySelector('#path').textContent.split(' ')[0]];"""

    def test_asking_a_node_of_a_million_node_chain_draws_near_it_within_what_can_be_scrolled(
        self,
    ):
        n = 1_000_000
        for parents_are, parent, asked in (
            ("above", lambda x: min(x + 1, n - 1), 0),
            ("below", lambda x: max(x - 1, 0), n - 1),
        ):
            with self.subTest(parents=parents_are):
                chain = "".join(f"{x}:{parent(x)}, " for x in range(n))
                self.open(
                    page_of(self.folder, "long-chain", f"printParents(node#:parent#): {chain}\n")
                )
                box = self.driver.find_element(By.ID, "node")
                count = "return document.getElementById('forest').getElementsByTagName('*').length"
                opened = self.driver.execute_script(count)
                for node in (asked, 3 if asked == 0 else n - 4):
                    box.clear()
                    box.send_keys(str(node), Keys.ENTER)
                    root = n - 1 if asked == 0 else 0
                    self.assertEqual(self.answer(), f"The root for  {node} is {root}...")
                    elements, farthest, listed = self.driver.execute_script(self.CHAIN_DRAWN)
                    self.assertLessEqual(elements - opened, 20_000)  # the elements it made
                    self.assertLess(farthest, self.SCROLL_LIMIT)
                    self.assertIn(str(node), self.lit_in_view())
                    self.assertEqual(listed, str(abs(root - node)))
                # The laboratory on the chain: a find that walks it whole, a unify, a batch.
                lab = self.driver.find_element(By.ID, "lab-command")
                for command in (f"find {asked}", f"unify {asked} {n // 2}", "every"):
                    if command == "every":
                        self.driver.find_element(By.ID, "lab-every").click()
                    else:
                        lab.send_keys(command, Keys.ENTER)
                    elements, farthest, _ = self.driver.execute_script(self.CHAIN_DRAWN)
                    self.assertLessEqual(elements, 40_000, command)
                    self.assertLess(farthest, self.SCROLL_LIMIT, command)

    def lit_in_view(self):
        """The lit nodes whose pills stand inside the frame, as numbers' texts."""
        return self.driver.execute_script(
            VISIBLE_FRAME
            + """
            const frame = visibleFrame();
            return [...document.querySelectorAll('#forest .on-path')].filter((e) => {
              const b = e.getBoundingClientRect();
              return b.left >= frame.left - 1 && b.right <= frame.right + 1 &&
                     b.top >= frame.top - 1 && b.bottom <= frame.bottom + 1;
            }).map((e) => e.dataset.node);"""
        )

    def test_a_lookup_whose_path_passes_what_the_page_can_draw_by_one_node_is_named_so(self):
        # In a chain of 10,001 nodes, node 1's path is the 10,000 nodes the page draws at most,
        # and node 0's is one node longer.
        chain = "".join(f"{x}:{min(x + 1, 10000)}, " for x in range(10001))
        for node, said in (
            (1, None),
            (0, "The path of node 0, looked up, is longer than the page can draw: "),
        ):
            with self.subTest(node=node):
                transcript = (
                    f"printParents(node#:parent#): {chain}\nThe root for  {node} is 10000...\n"
                )
                self.open(page_of(self.folder, f"chain{node}", transcript))
                note = self.driver.find_element(By.ID, "drawn").text
                if said is None:
                    self.assertNotIn("looked up, is", note)
                else:
                    self.assertIn(said, note)
                    self.assertNotIn("took the page's nodes", note)

    def lab(self, command):
        box = self.driver.find_element(By.ID, "lab-command")
        box.clear()
        box.send_keys(command, Keys.ENTER)

    def lab_state(self):
        return self.driver.execute_script(
            """
            const total = document.getElementById('lab-total').dataset;
            return [[...document.querySelectorAll('#lab-log li')].map((li) =>
                      [li.textContent, Number(li.dataset.linksFollowed),
                       Number(li.dataset.linksChanged)]),
                    [Number(total.linksFollowed), Number(total.linksChanged),
                     Number(total.groups)],
                    Object.fromEntries([...document.querySelectorAll('#forest [data-node]')]
                      .map((e) => [e.dataset.node, Number(e.dataset.parent)]))];"""
        )

    def test_the_laboratory_runs_find_and_unify_as_the_library_does_under_no_shortening(self):
        self.laboratory_against_the_library("none")

    def test_the_laboratory_runs_find_and_unify_as_the_library_does_under_compression(self):
        self.laboratory_against_the_library("compression")

    def test_the_laboratory_runs_find_and_unify_as_the_library_does_under_halving(self):
        self.laboratory_against_the_library("halving")

    def test_the_laboratory_runs_find_and_unify_as_the_library_does_under_splitting(self):
        self.laboratory_against_the_library("splitting")

    def laboratory_against_the_library(self, find_policy):
        # A 300-node run under the find policy with every link policy; the operations drawn
        # for the pairs of every find policy, in turn, so that each pair has the same ones.
        n = 300
        transcript = run_of(n, [5, 150])
        parents = parents_of(transcript)
        url = page_of(self.folder, "lab300", transcript)
        rng = random.Random(5)
        finds = ("none", "compression", "halving", "splitting")
        for find, link in itertools.product(finds, ("size", "rank", "index", "rem")):
            with self.subTest(find=find, link=link):
                operations = [
                    (
                        ["find", rng.randrange(n)]
                        if rng.randrange(3) == 0
                        else ["unify", rng.randrange(n), rng.randrange(n)]
                    )
                    for _ in range(8)
                ]
                if find != find_policy:
                    continue
                self.open(url)
                Select(self.driver.find_element(By.ID, "find-policy")).select_by_value(find)
                Select(self.driver.find_element(By.ID, "link-policy")).select_by_value(link)
                for operation in operations:
                    self.lab(" ".join(map(str, operation)))
                reference = subprocess.run(
                    [ARGS.reference],
                    input=f"{n}\n{' '.join(map(str, parents))}\n"
                    + "".join(
                        f"find {o[1]} {find}\n"
                        if o[0] == "find"
                        else f"unify {o[1]} {o[2]} {link} {find}\n"
                        for o in operations
                    ),
                    capture_output=True,
                    text=True,
                    check=True,
                ).stdout.split("\n")
                roots = reference[: len(operations)]
                after = [int(p) for p in reference[len(operations)].split()[1:]]
                groups, followed, changed = (int(line.split()[1]) for line in reference[-4:-1])
                log, total, drawn = self.lab_state()
                self.assertEqual([line.split("root ")[1].split(";")[0] for line, *_ in log], roots)
                self.assertEqual(total, [followed, changed, groups])
                self.assertEqual(sum(f for _, f, _ in log), followed)
                self.assertEqual(drawn, {str(x): p for x, p in enumerate(after)})
                # The box answers from the forest as it is now, by the program's walk.
                node = operations[-1][1]
                box = self.driver.find_element(By.ID, "node")
                box.clear()
                box.send_keys(str(node), Keys.ENTER)
                self.assertEqual(
                    self.answer(), f"The root for  {node} is {path_of(node, after)[-1]}..."
                )
                # Reloading with the address gives the same forest, log and totals, and the
                # menus the policies the operations ran under.
                self.driver.refresh()
                self.assertEqual(self.lab_state(), [log, total, drawn])
                menus = [
                    self.driver.find_element(By.ID, menu).get_attribute("value")
                    for menu in ("find-policy", "link-policy")
                ]
                linked = any(o[0] == "unify" for o in operations)
                self.assertEqual(menus, [find, link if linked else "size"])
                # Undone to the start, the forest is the run's again.
                for _ in operations:
                    self.driver.find_element(By.ID, "lab-undo").click()
                log, total, drawn = self.lab_state()
                self.assertEqual([log, total[:2]], [[], [0, 0]])
                self.assertEqual(drawn, {str(x): p for x, p in enumerate(parents)})
                self.driver.find_element(By.ID, "lab-redo").click()
                self.assertEqual(len(self.lab_state()[0]), 1)

    # A million nodes under two pairs of policies, a test each, as each takes seconds.
    def test_the_laboratory_of_a_million_node_run_counts_as_the_library_does_by_halving_rank(
        self,
    ):
        self.million_node_laboratory_counts_as_the_library("halving", "rank")

    def test_the_laboratory_of_a_million_node_run_counts_as_the_library_does_by_compression_index(
        self,
    ):
        self.million_node_laboratory_counts_as_the_library("compression", "index")

    def million_node_laboratory_counts_as_the_library(self, find, link):
        n = 1_000_000
        transcript = run_of(n, [5, n // 3])
        parents = parents_of(transcript)
        self.open(page_of(self.folder, "lab-million", transcript))
        self.driver.find_element(By.ID, "lab-reset").click()
        Select(self.driver.find_element(By.ID, "find-policy")).select_by_value(find)
        Select(self.driver.find_element(By.ID, "link-policy")).select_by_value(link)
        operations = [f"unify 0 {n - 1}", f"find {n // 2}", f"unify 7 {n // 3}"]
        for operation in operations:
            self.lab(operation)
            if operation.startswith("unify 7"):
                # Two paths too far apart to read together: the first is brought in at a scale
                # its numbers can be read at, the other lit where it stands.
                scale, seen = self.driver.execute_script(
                    """const forest = document.getElementById('forest');
                    const frame = document.getElementById('drawing').getBoundingClientRect();
                    const pill = forest.querySelector('[data-node="7"]').getBoundingClientRect();
                    return [Number(forest.style.getPropertyValue('--s')),
                            pill.left >= frame.left && pill.right <= frame.right &&
                            pill.top >= frame.top && pill.bottom <= frame.bottom];"""
                )
                self.assertGreaterEqual(scale, 0.5)
                self.assertTrue(seen)
        self.driver.find_element(By.ID, "lab-every").click()
        commands = [
            (f"find {o.split()[1]} {find}" if o.startswith("find") else f"{o} {link} {find}")
            for o in operations
        ] + [f"find {x} {find}" for x in range(n)]
        reference = subprocess.run(
            [ARGS.reference],
            input=f"{n}\n{' '.join(map(str, parents))}\n" + "\n".join(commands) + "\n",
            capture_output=True,
            text=True,
            check=True,
        ).stdout.split("\n")
        after = [int(p) for p in reference[len(commands)].split()[1:]]
        groups, followed, changed = (int(line.split()[1]) for line in reference[-4:-1])
        log, total, drawn = self.lab_state()
        self.assertEqual(len(log), 4)
        self.assertTrue(log[-1][0].startswith(f"find every node ({find})"), log[-1][0])
        self.assertEqual(total, [followed, changed, groups])
        # The drawing, which draws a part (what the frame above the bench shows of it), and the
        # box follow the forest as it is now.
        self.assertGreater(len(drawn), 20)
        self.assertEqual(drawn, {node: after[int(node)] for node in drawn})
        box = self.driver.find_element(By.ID, "node")
        box.clear()
        box.send_keys("7", Keys.ENTER)
        self.assertEqual(self.answer(), f"The root for  7 is {path_of(7, after)[-1]}...")

    # What a command leaves for the learner to see once its nodes have glided: the box, with the
    # focus where a command was typed, the log's newest line, and the nodes the operation walked
    # and the path it shows, all in the window, between the box above and the bench below, with
    # no scrolling by hand.
    WORKBENCH = (
        VISIBLE_FRAME
        + """
        const frame = visibleFrame();
        const asking = document.getElementById('asking').getBoundingClientRect();
        const top = Math.max(frame.top, asking.bottom);
        const bench = document.getElementById('lab').getBoundingClientRect();
        const bottom = Math.min(frame.bottom, bench.top, innerHeight);
        const inWindow = (b) => b.top >= -1 && b.bottom <= innerHeight + 1 && b.height > 0;
        const log = document.getElementById('lab-log');
        const newest = log.lastElementChild;
        const logBox = log.getBoundingClientRect();
        const line = newest === null ? null : newest.getBoundingClientRect();
        const changed = [...document.querySelectorAll('#forest .walked, #forest .on-path')];
        const outside = changed.filter((e) => {
          const b = e.getBoundingClientRect();
          return b.left < frame.left - 1 || b.right > frame.right + 1 ||
                 b.top < top - 1 || b.bottom > bottom + 1; }).map((e) => e.dataset.node);
        return {
          box: inWindow(document.getElementById('lab-command').getBoundingClientRect()),
          focus: document.activeElement.id,
          line: newest === null ? '' : newest.textContent,
          lineShown: line !== null && inWindow(line) && line.top >= logBox.top - 1 &&
                     line.bottom <= logBox.bottom + 1,
          changed: changed.length,
          outside,
        };"""
    )

    def test_after_each_command_its_box_its_log_line_and_what_it_changed_are_in_the_window(self):
        for n in (300, 1_000_000):
            with self.subTest(nodes=n):
                transcript = run_of(n, [n // 3, n - 1, n // 2])
                parents = parents_of(transcript)
                self.open(page_of(self.folder, f"bench{n}", transcript))
                deep = max(range(0, n, max(1, n // 997)), key=lambda x: len(path_of(x, parents)))
                self.driver.find_element(By.ID, "lab-command").click()
                for command, typed in [
                    (f"find {deep}", True),
                    (f"unify 3 {n - 7}", True),
                    ("every", False),
                ]:
                    with self.subTest(command=command):
                        if typed:
                            self.driver.switch_to.active_element.send_keys(command, Keys.ENTER)
                        else:
                            self.driver.find_element(By.ID, "lab-every").click()
                        seen = self.driver.execute_async_script(
                            "const done = arguments[arguments.length - 1];"
                            "Promise.all(document.getAnimations().map((a) => a.finished))"
                            f".then(() => done((() => {{ {self.WORKBENCH} }})()));"
                        )
                        self.assertTrue(seen["box"])
                        if typed:
                            self.assertEqual(seen["focus"], "lab-command")
                            self.assertTrue(seen["line"].startswith(command), seen["line"])
                        else:
                            self.assertTrue(seen["line"].startswith("find every node"))
                        self.assertTrue(seen["lineShown"])
                        self.assertGreater(seen["changed"], 0)
                        self.assertEqual(seen["outside"], [])
                        drawn = self.driver.execute_script(
                            "return [...document.querySelectorAll('#forest [data-node]')]"
                            ".map((e) => Number(e.dataset.node));"
                        )
                        if command.startswith("find"):  # every node it walked, still drawn
                            self.assertLessEqual(set(path_of(deep, parents)), set(drawn))
                            # The old parents marked, their links drawn over the nodes.
                            marked, over = self.driver.execute_script(
                                "return [document.querySelectorAll('#forest .was-parent').length,"
                                " document.getElementById('lab-was').closest('svg')"
                                ".classList.contains('over')];"
                            )
                            self.assertGreater(marked, 0)
                            self.assertTrue(over)
                        if command.startswith("unify"):  # both paths lit, to the one root
                            self.assertLessEqual({3, n - 7}, set(self.lit()))
                # The same two again: already one group, and the log says under which root.
                self.driver.find_element(By.ID, "lab-command").send_keys(
                    f"unify 3 {n - 7}", Keys.ENTER
                )
                line = self.driver.execute_script(
                    "return document.getElementById('lab-log').lastElementChild.textContent"
                )
                self.assertRegex(
                    line,
                    rf"^unify 3 {n - 7} \(size, halving\): already one group, " r"under root \d+;",
                )

    def test_each_policy_chosen_is_said_beside_its_menu_for_eyes_and_screen_readers(self):
        self.open(self.small_url)
        for menu, said, policies in [
            ("find-policy", "find-said", ["none", "compression", "halving", "splitting"]),
            ("link-policy", "link-said", ["size", "rank", "index"]),
        ]:
            select = self.driver.find_element(By.ID, menu)
            self.assertEqual(select.get_attribute("aria-describedby"), said)
            for policy in policies:
                with self.subTest(policy=policy):
                    Select(select).select_by_value(policy)
                    shown = self.driver.find_element(By.ID, said)
                    self.assertTrue(shown.is_displayed())
                    self.assertTrue(shown.text.startswith(f"{policy}: "), shown.text)
                    self.assertGreater(len(shown.text), 40)
        # Each mark the laboratory draws, in its legend.
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, ".lab-legend li")), 4)

    def test_an_address_it_cannot_read_whole_runs_what_comes_before_and_names_the_part(self):
        self.open(f"{self.small_url}?run=7#lab=f.halving.3~f.foo.4~f.none.5")
        log, _, _ = self.lab_state()
        self.assertEqual([line for line, *_ in log], [log[0][0]])
        self.assertTrue(log[0][0].startswith("find 3 (halving): root "), log[0][0])
        self.assertEqual(
            self.driver.find_element(By.ID, "lab-refusal").text,
            'The address\'s operation 2, "f.foo.4", is not one this page can run: the operation '
            "before it was run.",
        )
        # The address keeps what ran, and what comes next, and the query string.
        self.driver.find_element(By.ID, "lab-command").send_keys("find 7", Keys.ENTER)
        address = self.driver.execute_script("return location.search + location.hash")
        self.assertEqual(address, "?run=7#lab=f.halving.3~f.halving.7")

    def test_opened_from_its_address_the_menus_stand_as_last_run_and_reset_clears_it_all(self):
        self.open(f"{self.small_url}#lab=f.none.2~u.rank.compression.1.5~f.splitting.4")
        menus = [
            Select(self.driver.find_element(By.ID, menu)).first_selected_option.text
            for menu in ("find-policy", "link-policy")
        ]
        self.assertEqual(menus, ["splitting", "rank"])  # the last find's, the last link's
        log, total, _ = self.lab_state()
        self.assertEqual(len(log), 3)
        self.driver.find_element(By.ID, "lab-reset").click()
        log, total, _ = self.lab_state()
        self.assertEqual([log, total[:2]], [[], [0, 0]])
        self.assertEqual(self.driver.execute_script("return location.hash"), "")

    def test_the_laboratory_moves_the_nodes_it_changes_within_300_ms_or_at_once(self):
        deepest = max(
            range(len(self.small_parents)), key=lambda x: len(path_of(x, self.small_parents))
        )
        for motion in ("no-preference", "reduce"):
            with self.subTest(motion=motion):
                self.driver.execute_cdp_cmd(
                    "Emulation.setEmulatedMedia",
                    {"features": [{"name": "prefers-reduced-motion", "value": motion}]},
                )
                self.open(self.small_url)
                Select(self.driver.find_element(By.ID, "find-policy")).select_by_value(
                    "compression"
                )
                # The command run and the animations read in one script, so that a slow
                # machine cannot let them end in between.
                gliding = self.driver.execute_script(
                    """
                    document.getElementById('lab-command').value = arguments[0];
                    document.getElementById('lab-form').requestSubmit();
                    return [...document.querySelectorAll('#forest [data-node]')].flatMap((e) =>
                      e.getAnimations().map((a) => [
                        e.getAttribute('transform'), a.effect.getTiming().duration,
                        a.effect.getKeyframes().at(-1).transform]));""",
                    f"find {deepest}",
                )
                if motion == "reduce":
                    self.assertEqual(gliding, [])
                    continue
                # The nodes of the path compressed glide to where they stand now.
                self.assertGreaterEqual(len(gliding), len(path_of(deepest, self.small_parents)) - 2)
                for place, duration, last in gliding:
                    self.assertLessEqual(duration, 300)
                    x, y = re.fullmatch(r"translate\(([-0-9.]+) ([-0-9.]+)\)", place).groups()
                    self.assertEqual(last, f"translate({x}px, {y}px)")
                WebDriverWait(self.driver, 2).until(
                    lambda d: d.execute_script(
                        "return document.getAnimations().length === 0 && "
                        "!document.getElementById('forest').classList.contains('gliding')"
                    )
                )
                # A batch is drawn after it at once.
                self.driver.find_element(By.ID, "lab-every").click()
                self.assertEqual(
                    self.driver.execute_script("return document.getAnimations().length"), 0
                )
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_the_laboratory_refuses_what_is_not_a_command_in_one_line(self):
        self.open(self.small_url)
        for command, refusal in [
            (
                "jump 3",
                '"jump 3" is not a command: the commands are find A, unify A B, undo, '
                "redo and reset.",
            ),
            (
                "find",
                '"find" is not a command: the commands are find A, unify A B, undo, '
                "redo and reset.",
            ),
            (
                "unify 1 2 3",
                '"unify 1 2 3" is not a command: the commands are find A, unify A B, '
                "undo, redo and reset.",
            ),
            ("find 24", 'unionfind: node "24" is out of range; enter a node from 0 to 23'),
            ("find x", 'unionfind: "x" is not a node number; enter a node from 0 to 23'),
        ]:
            with self.subTest(command=command):
                self.lab(command)
                self.assertEqual(self.driver.find_element(By.ID, "lab-refusal").text, refusal)
                self.assertEqual(self.lab_state()[0], [])
        # Every control is reached by Tab, in order, and none stands under the box, the answer
        # and the path, which stay at the top of the window.
        self.driver.execute_script("window.scrollTo(0, 0)")
        box = self.driver.find_element(By.ID, "lab-command")
        box.send_keys("find 3", Keys.ENTER)
        reached = []
        for _ in range(8):
            focused = self.driver.switch_to.active_element
            reached.append(focused.get_attribute("id") or focused.text)
            covered = self.driver.execute_script(
                "const box = arguments[0].getBoundingClientRect();"
                "return box.top < document.getElementById('asking').getBoundingClientRect().bottom"
                " || box.bottom > innerHeight;",
                focused,
            )
            self.assertFalse(covered, reached[-1])
            focused.send_keys(Keys.TAB)
        self.assertEqual(
            reached,
            [
                "lab-command",
                "find-policy",
                "link-policy",
                "Run",
                "lab-every",
                "lab-lookups",
                "lab-undo",
                "lab-redo",
            ],
        )
        # Nodes clicked fill in the numbers a command waits for.
        self.lab("unify")
        for node in ("3", "10"):
            self.driver.find_element(By.CSS_SELECTOR, f'#forest [data-node="{node}"]').click()
        self.assertEqual(
            self.driver.find_element(By.ID, "lab-command").get_attribute("value"), "unify 3 10"
        )

    def test_the_laboratory_refuses_rem_once_a_parent_lies_below_its_node(self):
        # Two roots, the lower one's group no smaller: a link by size hangs the higher under
        # the lower, and Rem's union can no longer run, until undo gives it back.
        parents = self.small_parents
        roots = [x for x in range(len(parents)) if parents[x] == x]
        size = {
            r: sum(1 for x in range(len(parents)) if path_of(x, parents)[-1] == r) for r in roots
        }
        pairs = [(a, b) for a in roots for b in roots if a < b and size[a] >= size[b]]
        self.assertTrue(pairs, "the 24-node run has two roots to link")
        low, high = pairs[0]
        self.open(self.small_url)
        link = Select(self.driver.find_element(By.ID, "link-policy"))
        refusal = self.driver.find_element(By.ID, "lab-refusal")
        link.select_by_value("rem")
        self.lab("unify 0 23")
        self.assertEqual(refusal.text, "")
        self.assertIn("(rem): ", self.lab_state()[0][-1][0])
        link.select_by_value("size")
        self.lab(f"unify {low} {high}")
        link.select_by_value("rem")
        said = (
            "rem can't run: Rem's union needs every parent at or above its node, and the link "
            f"by size that hung root {high} under {low} ended that: undo it, or reset."
        )
        self.assertEqual(refusal.text, said)
        self.assertEqual(link.first_selected_option.get_attribute("value"), "size")
        self.driver.find_element(By.ID, "lab-undo").click()
        link.select_by_value("rem")
        self.assertEqual(refusal.text, "")
        self.assertEqual(link.first_selected_option.get_attribute("value"), "rem")
        # A run whose listing gives a node a parent below it: refused from the start.
        url = page_of(self.folder, "below", "printParents(node#:parent#): 0:0, 1:0, 2:2, \n")
        self.open(url)
        Select(self.driver.find_element(By.ID, "link-policy")).select_by_value("rem")
        self.assertEqual(
            self.driver.find_element(By.ID, "lab-refusal").text,
            "rem can't run: Rem's union needs every parent at or above its node, and this "
            "run's listing gives node 1 the parent 0.",
        )

    # The boxes of the drawing's frame and of the overview's canvas, as [width, height].
    BOXES = """
        return ['drawing', 'overview'].map((id) => {
          const box = document.getElementById(id).getBoundingClientRect();
          return [box.width, box.height];
        });"""

    def test_the_frame_and_the_overview_keep_their_size_whatever_the_laboratory_does(self):
        for n in (300, 1000000):
            with self.subTest(nodes=n):
                self.open(page_of(self.folder, f"steady{n}", run_of(n, [n // 3, n - 1, n // 2])))
                # Asked about the last node, a root, as "Find every node" asks after it runs.
                box = self.driver.find_element(By.ID, "node")
                box.send_keys(str(n - 1), Keys.ENTER)
                before = self.driver.execute_script(self.BOXES)
                self.assertGreaterEqual(before[1][1], 40)
                for find in ("none", "compression", "halving", "splitting"):
                    Select(self.driver.find_element(By.ID, "find-policy")).select_by_value(find)
                    self.driver.find_element(By.ID, "lab-every").click()
                    self.assertEqual(self.driver.execute_script(self.BOXES), before, find)
                for control in ("#lab-reset", "[data-zoom='fit']"):
                    self.driver.find_element(By.CSS_SELECTOR, control).click()
                    self.assertEqual(self.driver.execute_script(self.BOXES), before, control)

    def test_the_overview_is_tall_enough_for_its_depths_on_any_page(self):
        # Each depth's label is written where the canvas has room, 10 pixels tall, none over
        # another, however few nodes the page has.
        self.driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument",
            {
                "source": """
                window.overviewLabels = [];
                const paint = CanvasRenderingContext2D.prototype;
                const [clear, text] = [paint.clearRect, paint.fillText];
                paint.clearRect = function (...box) {
                  if (this.canvas.id === 'overview') window.overviewLabels = [];
                  return clear.apply(this, box);
                };
                paint.fillText = function (label, x, y) {
                  if (this.canvas.id === 'overview') {
                    const size = Number(/([0-9.]+)px/.exec(this.font)[1]);
                    window.overviewLabels.push([y, size]);
                  }
                  return text.apply(this, [label, x, y]);
                };"""
            },
        )
        try:
            for n in (1, 2, 24, 1000000):
                with self.subTest(nodes=n):
                    self.open(page_of(self.folder, f"depths{n}", run_of(n, [n - 1])))
                    labels, height = self.driver.execute_script(
                        "return [window.overviewLabels,"
                        " document.getElementById('overview').clientHeight];"
                    )
                    self.assertGreaterEqual(height, 40)
                    self.assertGreater(len(labels), 0)
                    for (y, size), (next_y, _) in zip(labels, labels[1:]):
                        self.assertGreaterEqual(next_y - y, size, labels)
                    for y, size in labels:
                        self.assertGreaterEqual(size, 10)
                        self.assertTrue(size / 2 <= y <= height - size / 2, (y, height))
        finally:
            self.driver.execute_cdp_cmd(
                "Page.removeScriptToEvaluateOnNewDocument", {"identifier": "1"}
            )

    def test_without_scripts_the_trees_as_text_and_the_summary_still_show(self):
        driver = browser(scripts=False)
        try:
            driver.get(self.small_url)
            drawing = driver.find_element(By.CSS_SELECTOR, "pre.text-drawing")
            self.assertTrue(drawing.is_displayed())
            written = subprocess.run(
                [ARGS.forest], input=self.small, capture_output=True, text=True, check=True
            ).stdout
            trees = written[: written.index("\npaths from")].rstrip("\n")
            self.assertEqual(drawing.text, trees)
            self.assertIn("nodes         24", driver.find_element(By.ID, "summary").text)
            self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, "#plot .bar")), 9)
            # No control that needs the script is shown without it, nor the empty frame.
            for control in ("controls", "ask", "overview-pane", "drawing"):
                self.assertFalse(driver.find_element(By.ID, control).is_displayed(), control)
        finally:
            driver.quit()

    def test_the_text_drawing_of_a_large_page_is_cut_at_a_line(self):
        transcript = run_of(100_000, [])
        url = page_of(self.folder, "text-cut", transcript)
        driver = browser(scripts=False)
        try:
            driver.get(url)
            text = driver.find_element(By.CSS_SELECTOR, "pre.text-drawing").text
            self.assertLessEqual(len(text.encode()), 100_000 + 4)
            lines = text.split("\n")
            self.assertEqual(lines[-1], "\u22ef")
            # Every line but the last is a whole node: a number after the branches.
            self.assertTrue(
                all(re.fullmatch(r"[\u2500-\u257f ]*[0-9]+", line) for line in lines[:-1])
            )
        finally:
            driver.quit()

    def test_follows_a_dark_colour_scheme(self):
        self.open(self.small_url)
        colours = []
        for scheme in ("light", "dark"):
            self.driver.execute_cdp_cmd(
                "Emulation.setEmulatedMedia",
                {"features": [{"name": "prefers-color-scheme", "value": scheme}]},
            )
            colours.append(
                self.driver.execute_script("return getComputedStyle(document.body).backgroundColor")
            )
        self.assertEqual(colours, ["rgb(255, 255, 255)", "rgb(18, 18, 18)"])

    def test_screenshot(self):
        if not ARGS.screenshot:
            self.skipTest("no --screenshot asked for")
        self.open(self.small_url)
        box = self.driver.find_element(By.ID, "node")
        box.send_keys("3", Keys.ENTER)
        self.driver.execute_script("window.scrollTo(0, 0)")
        self.driver.save_screenshot(ARGS.screenshot)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unionfind", required=True)
    parser.add_argument("--forest", required=True)
    parser.add_argument("--clock", required=True, help="the stand-in clock's library")
    parser.add_argument("--reference", required=True, help="the library's find and unify")
    parser.add_argument("--chromedriver", default="chromedriver")
    parser.add_argument("--chromium", default="")
    parser.add_argument("--screenshot", default="")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
