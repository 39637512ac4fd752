// The overview's bars read back, placed in their rows, drawn and named.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules, digitOf } = require('./page_fixtures.js');
const page = scriptModules('page_data', 'overview_model', 'words');

test('the overview reads its bars back as the program wrote them and places each in its row', () => {
  // The same text as the program's test of its packing.
  assert.deepEqual(page.unpacked('AfgBhgB______B', digitOf), [0, 31, 32, 1025, 2147483647]);
  // 5 over 1, 2 (over 0) and 4; 3 alone; 7 over 6: node, size, uncarried before, depth * 4
  // plus flags (5 on a lookup's path and drawn, 7 drawn).
  const numbers = [
    3, 1, 0, 0, 5, 5, 0, 3, 1, 1, 0, 4, 2, 2, 0, 4, 0, 1, 0, 8, 4, 1, 0, 4, 7, 2, 0, 2, 6, 1, 0, 4,
  ];
  const bars = page.overviewBars(numbers);
  assert.deepEqual(
    bars.map((b) => [b.node, b.left, b.depth]),
    [
      [3, 0, 0],
      [5, 1, 0],
      [1, 1, 1],
      [2, 2, 1],
      [0, 2, 2],
      [4, 4, 1],
      [7, 6, 0],
      [6, 6, 1],
    ],
  );
  assert.deepEqual(
    [bars[1].onAPath, bars[1].drawn, bars[6].onAPath, bars[6].drawn, bars[0].drawn],
    [true, true, false, true, false],
  );
  // What is not carried stands before a bar: a root of 1 node, then a leaf under 200000.
  assert.deepEqual(
    page.overviewBars([200000, 200000, 1, 0, 3, 2, 1, 4]).map((b) => b.left),
    [1, 2],
  );

  // Eight nodes across 80 pixels, three rows in 24: a point names the bar over it, and
  // nothing where no bar is: 5's own place, past the right edge, below the rows.
  const overview = new page.Overview(bars, 8);
  const at = (x, y) => overview.barAt(x, y, 80, 24);
  assert.deepEqual(
    [at(15, 4), at(25, 12), at(25, 20), at(15, 20), at(55, 12), at(80, 4), at(25, 30)],
    [1, 3, 4, -1, -1, -1, -1],
  );
  assert.deepEqual(overview.boxOf(bars[3], 80, 24), { x: 20, y: 8, width: 20, height: 8 });
  // A subtree across the whole width, its node in the top row, its rows as many as its depths.
  overview.showSubtree(1);
  assert.deepEqual(
    [at(0, 2), at(10, 10), at(30, 10), at(79, 12), at(10, 20), at(30, 20)],
    [1, 2, 3, -1, -1, 4],
  );
  assert.deepEqual(overview.boxOf(bars[5], 80, 24), { x: 48, y: 8, width: 16, height: 8 });
  overview.showSubtree(6);
  assert.deepEqual(overview.boxOf(bars[7], 80, 24), { x: 0, y: 12, width: 40, height: 12 });
  overview.showWhole();
  assert.equal(at(65, 4), 6);
  assert.equal(page.shownFor(overview), 'Shown: the whole forest, 8 nodes.');
  overview.showSubtree(1);
  assert.equal(page.shownFor(overview), "Shown: node 5's subtree, at depth 0, 5 nodes (63%).");
  overview.showSubtree(4);
  assert.equal(page.shownFor(overview), "Shown: node 0's subtree, at depth 2, 1 node (13%).");
  overview.showWhole();

  assert.equal(
    page.tipFor(bars[1], 8),
    'Node 5, depth 0: its subtree holds 5 nodes, 63% of the forest; drawn.',
  );
  assert.equal(
    page.tipFor({ node: 9, size: 1, depth: 3, drawn: false }, 4000000),
    'Node 9, depth 3: its subtree holds 1 node, 0.000025% of the forest; not drawn.',
  );
});

test("the overview draws each bar of a pixel or more, and shades its children's row", () => {
  const bars = page.overviewBars([1, 1000, 0, 2, 0, 999, 0, 4]);
  const overview = new page.Overview(bars, 1000);
  const calls = [];
  const context = new Proxy(
    {},
    {
      get: (_, name) =>
        name.endsWith('Style') || name === 'lineWidth'
          ? undefined
          : (...args) => calls.push([name, ...args]),
      set: (_, name, value) => calls.push([name, value]),
    },
  );
  overview.draw(
    context,
    100,
    40,
    (bar) => ({ fill: `fill${bar.node}`, outlined: bar.drawn }),
    'shade',
    'line',
  );
  assert.deepEqual(
    calls.filter(([name]) => name === 'fillStyle').map(([, v]) => v),
    ['shade', 'fill1', 'shade', 'fill0'],
  );
  assert.deepEqual(calls.filter(([name]) => name === 'strokeRect').length, 1);
  // A leaf has no children's row to shade; a node's shading is as wide as its children.
  calls.length = 0;
  const pair = new page.Overview(page.overviewBars([2, 2, 0, 0, 1, 1, 0, 4]), 2);
  pair.draw(
    context,
    100,
    40,
    (bar) => ({ fill: `fill${bar.node}`, outlined: false }),
    'shade',
    'line',
  );
  assert.deepEqual(
    calls.filter(([name]) => name === 'fillStyle').map(([, v]) => v),
    ['shade', 'fill2', 'fill1'],
  );
  assert.deepEqual(calls.filter(([name]) => name === 'fillRect')[0], ['fillRect', 0, 20, 50, 20]);
  // A bar under 3 pixels wide keeps every pixel: no gap is taken from it.
  calls.length = 0;
  new page.Overview(page.overviewBars([1, 50, 0, 0, 0, 1, 0, 4]), 50).draw(
    context,
    100,
    40,
    () => ({ fill: 'x', outlined: false }),
    'shade',
    'line',
  );
  assert.equal(calls.filter(([name]) => name === 'fillRect').pop()[3], 2);
  // Zoomed out to a million nodes, the two bars are narrower than a pixel: nothing is drawn.
  calls.length = 0;
  new page.Overview(bars, 1000000).draw(
    context,
    100,
    40,
    () => ({ fill: 'x', outlined: false }),
    'shade',
    'line',
  );
  assert.deepEqual(calls, []);
});

// The forests the layout is held to: their shapes differ, the rules do not.
