// The page's script without a browser: unionfind's rules for a typed word, its answers and
// refusals word for word, the paths, and the view's moves.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const fs = require('node:fs');
const path = require('node:path');
const process = require('node:process');
const page = require(
  path.join(__dirname, '..', '..', '..', '..', 'src', 'forest', 'draw', 'page', 'forest.js'),
);

// The word rules' table, which the program's tests read too: the word, its kind, its value;
// in the word, \\0 is a NUL byte, \\\\ a backslash, and {N:c} the character c N times.
function wordRules() {
  const text = fs.readFileSync(
    path.join(__dirname, '..', '..', '..', 'common', 'word_rules.txt'),
    'utf8',
  );
  const unescaped = (word) =>
    word
      .replace(/\{(\d+):(.)\}/g, (_, count, c) => c.repeat(Number(count)))
      .replace(/\\(.)/g, (_, c) => (c === '0' ? '\0' : c));
  return text
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
      const [word, kind, value] = line.split('\t');
      return [unescaped(word), kind === 'number' ? { kind, value: Number(value) } : { kind }];
    });
}

test('a word means a number as unionfind reads one', () => {
  const cases = wordRules();
  assert.ok(cases.length > 30);
  for (const [word, meaning] of cases) assert.deepEqual(page.readWordAsInt(word), meaning, word);
});

// The table of words as messages show them, which the program's tests read too: the word, a
// tab, what is shown as unionfind shows it, which the page answers with (a third column is
// what unionfind-forest shows in a UTF-8 locale). In the word, \\xHH is the byte HH, \\\\ a backslash, and {N:c} the
// character c N times; what is shown stands as it is.
function shownWords() {
  const text = fs.readFileSync(
    path.join(__dirname, '..', '..', '..', 'common', 'shown_words.txt'),
    'utf8',
  );
  const unescaped = (word) => {
    const bytes = [];
    const expanded = word.replace(/\{(\d+):(.)\}/g, (_, count, c) => c.repeat(Number(count)));
    for (let i = 0; i < expanded.length; ++i) {
      if (expanded[i] === '\\' && expanded[i + 1] === 'x') {
        bytes.push(parseInt(expanded.slice(i + 2, i + 4), 16));
        i += 3;
      } else if (expanded[i] === '\\') {
        bytes.push(expanded.charCodeAt(++i));
      } else {
        bytes.push(...new TextEncoder().encode(expanded[i]));
      }
    }
    return new TextDecoder('utf-8', { fatal: false }).decode(new Uint8Array(bytes));
  };
  return text
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
      const [word, shownAs] = line.split('\t');
      return [unescaped(word), shownAs];
    });
}

test('a word is shown as the table of shown words says', () => {
  const cases = shownWords();
  assert.ok(cases.length > 10);
  for (const [word, shownAs] of cases) {
    // The page has text, not bytes: a word that is no UTF-8 cannot be typed into it.
    if (word.includes('\ufffd')) continue;
    assert.equal(page.shown(word), shownAs, JSON.stringify(word));
  }
});

test('a word is shown as unionfind shows it: quoted, escaped and shortened', () => {
  assert.equal(page.shown('x'), '"x"');
  assert.equal(page.shown('a"b\\c'), '"a\\x22b\\x5cc"');
  assert.equal(page.shown('\x1b[2J'), '"\\x1b[2J"');
  assert.equal(page.shown('é'), '"\\xc3\\xa9"');
  assert.equal(page.shown('7'.repeat(41)), `"${'7'.repeat(40)}..."`);
  assert.equal(page.shown('7'.repeat(40)), `"${'7'.repeat(40)}"`);
});

// The phrases the program writes into the page, read from the program's own headers: each
// constant kAnswerOpening = "..." by the name the page gives it, answerOpening.
function programPhrases() {
  const source = path.join(__dirname, '..', '..', '..', '..', 'src');
  const phrases = {};
  for (const header of ['common/dialogue_text.hpp', 'forest/draw/page/page_text.hpp']) {
    const text = fs.readFileSync(path.join(source, header), 'utf8');
    for (const [, name, value] of text.matchAll(
      /constexpr std::string_view k(\w+) =\s*"((?:[^"\\]|\\.)*)";/g,
    )) {
      phrases[name[0].toLowerCase() + name.slice(1)] = value.replace(/\\(.)/g, '$1');
    }
  }
  return phrases;
}
const phrases = programPhrases();

test("typed words are answered or refused in unionfind's own words", () => {
  const parents = [2, 5, 5, 3, 5, 5];
  const rootOf = (x) => page.pathOf(x, (y) => parents[y]).pop();
  const cases = [
    ['0', 6, 'The root for  0 is 5...', 0],
    ['+3', 6, 'The root for  3 is 3...', 3],
    ['x', 6, 'unionfind: "x" is not a node number; enter a node from 0 to 5', null],
    ['6', 6, 'unionfind: node "6" is out of range; enter a node from 0 to 5', null],
    ['-1', 6, 'unionfind: node "-1" is out of range; enter a node from 0 to 5', null],
    [
      '9999999999',
      6,
      'unionfind: node "9999999999" is out of range; enter a node from 0 to 5',
      null,
    ],
    ['0', 0, 'unionfind: node "0" is out of range; there are no nodes to look up', null],
  ];
  for (const [word, nodes, line, node] of cases) {
    assert.deepEqual(page.answerFor(word, nodes, rootOf, phrases), { line, node }, word);
  }
  assert.deepEqual(
    page.answerFor('4', 6, () => null, phrases),
    {
      line: 'node 4 is not drawn on this page (unionfind-forest --html --all draws every node)',
      node: null,
    },
  );
  assert.deepEqual(page.wordsOf(' 3\t4  x '), ['3', '4', 'x']);
  assert.deepEqual(page.wordsOf('   '), []);
});

test('a path runs from the node up to its root, also along a long chain', () => {
  const parents = [2, 5, 5, 3, 5, 5];
  assert.deepEqual(
    page.pathOf(0, (x) => parents[x]),
    [0, 2, 5],
  );
  assert.deepEqual(
    page.pathOf(3, (x) => parents[x]),
    [3],
  );
  const chain = Array.from({ length: 100000 }, (_, i) => Math.min(i + 1, 99999));
  assert.equal(page.pathOf(0, (x) => chain[x]).length, 100000);
  assert.equal(
    page.edgesAlong(
      [
        { x: 1, y: 100 },
        { x: 5, y: 36 },
      ],
      12,
    ),
    'M1 88L5 48',
  );
  assert.equal(page.edgesAlong([{ x: 1, y: 100 }], 12), '');
  assert.equal(
    page.edgesBetween(
      [
        [
          { x: 1, y: 100 },
          { x: 5, y: 36 },
        ],
        [
          { x: 9, y: 36 },
          { x: 2, y: 0 },
        ],
      ],
      6,
    ),
    'M1 94L5 42M9 30L2 6',
  );
  // Straightened, a path stands in the column of its node, each node in its own row.
  const places = { 0: { x: 10, y: 90 }, 2: { x: 50, y: 50 }, 5: { x: 200, y: 10 } };
  assert.deepEqual(
    page.straightened([0, 2, 5], (x) => places[x]),
    [
      { node: 0, x: 10, y: 90 },
      { node: 2, x: 10, y: 50 },
      { node: 5, x: 10, y: 10 },
    ],
  );
  assert.equal(page.linksFollowed([0, 2, 5], phrases), '2 links followed: ');
  assert.equal(page.linksFollowed([0, 5], phrases), '1 link followed: ');
  assert.equal(page.linksFollowed([5], phrases), '0 links followed: ');
});

// Bits lowest first, six a character, as the page packs them: each [value, bits] in turn.
function packed(numbers) {
  const digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  let bits = '';
  for (const [value, width] of numbers) {
    for (let b = 0; b < width; ++b) bits += Math.floor(value / 2 ** b) % 2;
  }
  let text = '';
  for (let at = 0; at < bits.length; at += 6) {
    const chunk = bits.slice(at, at + 6);
    text += digits[[...chunk].reduce((sum, bit, b) => sum + Number(bit) * 2 ** b, 0)];
  }
  return text;
}

test('the bits read back what was packed, at every width up to 31, and refuse what is not there', () => {
  const numbers = [
    [0, 31],
    [1, 31],
    [2 ** 31 - 2, 31],
    [2 ** 31 - 1, 31],
    [5, 3],
    [0, 0],
    [1, 1],
    [2 ** 20 + 7, 21],
    [63, 6],
  ];
  const reader = new page.BitReader(packed(numbers));
  assert.deepEqual(
    numbers.map(([, width]) => reader.take(width)),
    numbers.map(([value]) => value),
  );
  assert.equal(reader.take(8), -1); // past the end
  assert.equal(new page.BitReader('A*').take(12), -1);
  assert.equal(new page.BitReader('é').take(1), -1);
  assert.deepEqual(
    [0, 1, 2, 3, 4, 2 ** 30, 2 ** 31 - 1].map(page.bitsFor),
    [0, 1, 2, 2, 3, 31, 31],
  );
});

test('the parents unpack as packed, above their nodes or anywhere, at counts round the powers of two', () => {
  const forests = [];
  for (const nodes of [1, 2, 3, 4, 5, 8, 9, 16, 17, 1024, 1025]) {
    const wired = Array.from({ length: nodes }, (_, i) => i + ((i * 7919) % (nodes - i)));
    const anywhere = Array.from({ length: nodes }, (_, i) => (i * 7919 + 3) % nodes);
    const chain = Array.from({ length: nodes }, (_, i) => Math.min(i + 1, nodes - 1));
    forests.push(['above', wired], ['fixed', anywhere], ['above', chain], ['fixed', chain]);
  }
  for (const [packing, parents] of forests) {
    const nodes = parents.length;
    const width = (i) => page.bitsFor(packing === 'above' ? nodes - 1 - i : nodes - 1);
    const text = packed(parents.map((p, i) => [packing === 'above' ? p - i : p, width(i)]));
    assert.deepEqual(Array.from(page.unpackParents(text, nodes, packing)), parents);
    // A text cut short, or a parent past the last node, is no forest.
    if (text.length > 0) assert.equal(page.unpackParents(text.slice(0, -1), nodes, packing), null);
  }
  assert.deepEqual(Array.from(page.unpackParents('_', 2, 'fixed')), [1, 1]);
  // As the C++ packs the five nodes 0:2, 1:4, 2:3, 3:4, 4:4.
  assert.deepEqual(Array.from(page.unpackParents('6C', 5, 'above')), [2, 4, 3, 4, 4]);
  assert.equal(page.unpackParents('_', 3, 'fixed'), null); // node 0's parent would be 3
});

test("a straightened path's other children gather beside its column, in their order", () => {
  // 9 over 2, 5 and 8; 2 over 0 and 1; 5 over 3 and 4; 8 over 6 and 7; a mark under 4.
  // Columns 10 apart, as x.
  const parents = [2, 2, 9, 5, 5, 9, 8, 8, 9, 9];
  const x = [0, 10, 5, 20, 30, 25, 50, 60, 55, 30];
  const y = [2, 2, 1, 2, 2, 1, 2, 2, 1, 0];
  // The mark under 4 stands at 40.
  const found = page.subtreeSpans(
    Int32Array.from(parents),
    Float64Array.from(x),
    Int32Array.from(y),
    Int32Array.from([4]),
    Float64Array.from([40]),
  );
  const spans = new Map(
    parents.map((_, node) => [node, { low: found.low[node], high: found.high[node] }]),
  );
  assert.deepEqual(
    [0, 2, 4, 5, 9].map((node) => spans.get(node)),
    [
      { low: 0, high: 0 },
      { low: 0, high: 10 },
      { low: 30, high: 40 },
      { low: 20, high: 40 },
      { low: 0, high: 60 },
    ],
  );
  const childrenOf = (node) => parents.flatMap((p, c) => (p === node && c !== node ? [c] : []));
  const gather = (asked) =>
    page.gathered(
      asked,
      childrenOf,
      (node) => spans.get(node),
      (node) => ({ x: x[node], y: y[node] }),
      x[asked[0]],
      10,
    );
  // Asking 0: its path 0, 2, 9 stands in column 0; 1 stays a column off it, and 5 and 8, whose
  // subtrees lie to the right, stand a column and two columns off, in their order.
  assert.deepEqual(gather([0, 2, 9]), [
    { node: 1, x: 10 },
    { node: 5, x: 10 },
    { node: 8, x: 20 },
  ]);
  // Asking 7, in column 60: 6 stands just left of it, and 2 and 5 two and one columns off.
  assert.deepEqual(gather([7, 8, 9]), [
    { node: 6, x: 50 },
    { node: 5, x: 50 },
    { node: 2, x: 40 },
  ]);
  // Asking 5, in column 25: its children, half a column off, stay; 2 and 8 come beside it.
  assert.deepEqual(gather([5, 9]), [
    { node: 3, x: 20 },
    { node: 4, x: 30 },
    { node: 2, x: 15 },
    { node: 8, x: 35 },
  ]);
});

test('the view scales the drawing about a point, fits it, and reveals what is out of sight', () => {
  const properties = {};
  const svg = {
    style: {
      setProperty: (name, value) => {
        properties[name] = value;
      },
    },
    dataset: {},
  };
  const frame = { clientWidth: 1000, clientHeight: 400, scrollLeft: 0, scrollTop: 0 };
  const view = new page.View(svg, frame, 2000, 400);
  view.fit(); // at half size the whole fits
  assert.equal(view.scale, 0.5);
  assert.deepEqual(properties, { '--s': '0.5' });
  assert.equal(svg.dataset.detail, 'labels');
  view.zoom(2, 0, 0); // about the frame's corner: nothing moves there
  assert.equal(view.scale, 1);
  assert.deepEqual([frame.scrollLeft, frame.scrollTop], [0, 0]);
  view.zoom(2, 500, 200); // about the frame's middle: the point there stays
  assert.deepEqual([frame.scrollLeft, frame.scrollTop], [500, 200]);
  view.zoom(0.5); // with no point given, about the middle too: back where it was
  assert.deepEqual([frame.scrollLeft, frame.scrollTop], [0, 0]);
  view.zoom(2, 500, 200);
  view.setScale(1, 0, 0);
  frame.scrollLeft = 100;
  frame.scrollTop = 0;
  view.reveal([{ x: 500, y: 100 }]); // in sight already, with its margin
  assert.equal(frame.scrollLeft, 100);
  view.reveal([
    { x: 1900, y: 100 },
    { x: 1800, y: 40 },
  ]); // fits as it is: centred
  assert.equal(view.scale, 1);
  assert.deepEqual([frame.scrollLeft, frame.scrollTop], [1350, -130]);
  // Seen already but small: zoomed in, up to a scale of 1.
  view.setScale(0.25, 0, 0);
  frame.scrollLeft = 0;
  frame.scrollTop = 0;
  view.reveal([
    { x: 500, y: 100 },
    { x: 700, y: 200 },
  ]);
  assert.equal(view.scale, 1);
  assert.deepEqual([frame.scrollLeft, frame.scrollTop], [100, -50]);
  view.reveal([
    { x: 0, y: 100 },
    { x: 1452, y: 100 },
  ]); // only as far as it still fits
  assert.equal(view.scale, 1000 / 1500);
  // Zoomed in past 1 by hand, a path in sight stays as it is.
  view.setScale(2, 0, 0);
  frame.scrollLeft = 900;
  frame.scrollTop = 150;
  view.reveal([{ x: 500, y: 100 }]);
  assert.deepEqual([view.scale, frame.scrollLeft, frame.scrollTop], [2, 900, 150]);
  view.setScale(1, 0, 0);

  // However wide, the whole drawing fits, with dots for labels and then thin outlines.
  const wide = new page.View(svg, frame, 100000, 400);
  wide.fit();
  assert.equal(wide.scale, 0.01);
  assert.equal(properties['--s'], '0.01');
  assert.equal(svg.dataset.detail, 'outline');
  assert.deepEqual(
    ['labels', 'dots', 'outline'].map((d, i) => page.detailAt([1, 0.2, 0.05][i])),
    ['labels', 'dots', 'outline'],
  );
  // A path wider than the frame is shown whole, zoomed out as far as that takes.
  wide.setScale(1, 0, 0);
  wide.reveal([
    { x: 0, y: 100 },
    { x: 49952, y: 300 },
  ]);
  assert.equal(wide.scale, 0.02);
  assert.equal(frame.scrollLeft, 24976 * 0.02 - 500);
  // A path taller than the frame likewise, its margin above and below.
  wide.setScale(1, 0, 0);
  wide.reveal([
    { x: 10, y: 0 },
    { x: 10, y: 4000 },
  ]);
  assert.equal(wide.scale, 400 / 4048);
});

test('the box around a path is had without spreading it into a call', () => {
  const points = Array.from({ length: 300000 }, (_, i) => ({ x: i % 1000, y: i }));
  assert.deepEqual(page.boundsOf(points), { minX: 0, maxX: 999, minY: 0, maxY: 299999 });
});

test('the overview reads its bars back as the program wrote them and places each in its row', () => {
  // The same text as the program's test of its packing.
  assert.deepEqual(page.unpacked('AfgBhgB______B'), [0, 31, 32, 1025, 2147483647]);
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
  assert.equal(page.withThousands(1234567), '1,234,567');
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
function layoutForests() {
  const n = 300;
  const forests = {
    'one node': [0],
    'a chain': Array.from({ length: n }, (_, i) => Math.min(i + 1, n - 1)),
    'a star': Array.from({ length: n }, () => n - 1),
    'a broom': Array.from({ length: n }, (_, i) => (i < 200 ? i + 1 : 200)),
    'parents below': Array.from({ length: n }, (_, i) => (i === 0 ? 0 : Math.floor((i - 1) / 3))),
    '300 chains': Array.from({ length: 3 * n }, (_, i) => (i % 3 === 2 ? i : i + 1)),
    'roots only': Array.from({ length: n }, (_, i) => i),
  };
  let seed = 7;
  forests['a wired forest'] = Array.from({ length: 5000 }, (_, i) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return i + (seed % (5000 - i));
  });
  return forests;
}

test('the layout puts no two nodes on one spot, children ascending under their parent, each subtree in its own columns', () => {
  for (const [name, parents] of Object.entries(layoutForests())) {
    const { halfColumn, depth, trees } = page.layOut(parents);
    const n = parents.length;
    const children = Array.from({ length: n }, () => []);
    parents.forEach((p, x) => {
      if (p !== x) children[p].push(x);
    });
    // Depths follow the parents, and each row's nodes stand two half-columns apart or more.
    const rows = new Map();
    for (let x = 0; x < n; ++x) {
      assert.equal(depth[x], parents[x] === x ? 0 : depth[parents[x]] + 1, name);
      if (!rows.has(depth[x])) rows.set(depth[x], []);
      rows.get(depth[x]).push(halfColumn[x]);
    }
    for (const row of rows.values()) {
      row.sort((a, b) => a - b);
      for (let i = 1; i < row.length; ++i) assert.ok(row[i] - row[i - 1] >= 2, name);
    }
    // Children ascending left to right, their parent between the first and the last.
    for (let x = 0; x < n; ++x) {
      const kids = children[x];
      for (let i = 1; i < kids.length; ++i) {
        assert.ok(halfColumn[kids[i]] > halfColumn[kids[i - 1]], name);
      }
      if (kids.length > 0) {
        assert.ok(halfColumn[x] >= halfColumn[kids[0]], name);
        assert.ok(halfColumn[x] <= halfColumn[kids[kids.length - 1]], name);
      }
    }
    // A subtree's nodes stand within the span of its leaves, which no other subtree enters:
    // so no edge crosses another. Checked for the roots' children, the largest spans.
    const spanOf = new Map();
    const span = (x) => {
      if (spanOf.has(x)) return spanOf.get(x);
      let [low, high] = [halfColumn[x], halfColumn[x]];
      const stack = [x];
      while (stack.length > 0) {
        const y = stack.pop();
        low = Math.min(low, halfColumn[y]);
        high = Math.max(high, halfColumn[y]);
        stack.push(...children[y]);
      }
      spanOf.set(x, [low, high]);
      return [low, high];
    };
    const tops = [];
    for (let x = 0; x < n; ++x) if (parents[x] === x) tops.push(x, ...children[x]);
    const byDepth = new Map();
    for (const x of tops) {
      if (!byDepth.has(depth[x])) byDepth.set(depth[x], []);
      byDepth.get(depth[x]).push(span(x));
    }
    for (const spans of byDepth.values()) {
      spans.sort((a, b) => a[0] - b[0]);
      for (let i = 1; i < spans.length; ++i) assert.ok(spans[i][0] > spans[i - 1][1], name);
    }
    assert.equal(trees, parents.filter((p, x) => p === x).length, name);
  }
});

test('the passes in order lay out a forest of parents above their nodes as the walk does', () => {
  for (const [name, parents] of Object.entries(layoutForests())) {
    if (parents.some((p, x) => p < x)) continue;
    const passes = page.layOut(parents);
    const walk = page.layOutByWalk(parents);
    assert.deepEqual(passes, walk, name);
  }
});

test('the layout of a million-node chain takes no stack of calls', () => {
  const n = 1000000;
  const chain = Int32Array.from({ length: n }, (_, i) => Math.min(i + 1, n - 1));
  const { halfColumn, depth } = page.layOut(chain);
  assert.equal(depth[0], n - 1);
  assert.equal(halfColumn[0], 0);
  assert.equal(halfColumn[n - 1], 0);
});

// Numbers as the program packs the drawing's and the overview's: five bits a character, lowest
// first, a character of 32 and up saying that more follow.
function packedNumbers(numbers) {
  const digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  let text = '';
  for (let number of numbers) {
    for (; number >= 32; number = Math.floor(number / 32)) text += digits[32 + (number % 32)];
    text += digits[number];
  }
  return text;
}

// A drawing as the program packs it: nodes ascending, with (when listed) their parents, the
// nodes hidden under them and their kinds; then the trees left out.
function packedDrawing({ nodes, parents, hidden, kinds, trees }) {
  const numbers = [nodes.length, trees.length];
  nodes.forEach((node, i) => {
    numbers.push(i === 0 ? node : node - nodes[i - 1] - 1);
    if (parents !== undefined) {
      const step = nodes.indexOf(parents[i]) - i;
      numbers.push(step >= 0 ? 2 * step : -2 * step - 1);
    }
    numbers.push(hidden[i] * 3 + kinds[i]);
  });
  for (const tree of trees) numbers.push(tree.root + 1, tree.nodes);
  return packedNumbers(numbers);
}

// 5 over 1 and 2, with 4 nodes under it not drawn; 2 over 0, 7 alone; two trees left out, one
// by its root, the rest together. 0 is looked up, 2 and 5 on its path.
const smallDrawing = {
  nodes: [0, 1, 2, 5, 7],
  parents: [2, 5, 5, 5, 7],
  hidden: [0, 0, 0, 4, 0],
  kinds: [2, 0, 1, 1, 0],
  trees: [
    { root: 9, nodes: 2 },
    { root: -1, nodes: 1234 },
  ],
};

test('the drawing reads back as the program packs it, its parents listed or carried', () => {
  const listed = page.readDrawing(packedDrawing(smallDrawing), true, null);
  assert.deepEqual([...listed.nodes], smallDrawing.nodes);
  assert.deepEqual([...listed.parentIndex], [2, 3, 3, 3, 4]);
  assert.deepEqual([...listed.hidden], smallDrawing.hidden);
  assert.deepEqual([...listed.kind], smallDrawing.kinds);
  assert.deepEqual(listed.trees, smallDrawing.trees);
  // Carried: every node's parent is read from the forest's, not the drawing's.
  const carried = Int32Array.from([2, 5, 5, 5, 5, 5, 7, 7, 9, 9]);
  const unlisted = page.readDrawing(
    packedDrawing({ ...smallDrawing, parents: undefined }),
    false,
    carried,
  );
  assert.deepEqual([...unlisted.parentIndex], [2, 3, 3, 3, 4]);
  // A text cut short, or one whose parent lies outside the drawing, holds no drawing.
  const text = packedDrawing(smallDrawing);
  assert.equal(page.readDrawing(text.slice(0, -3), true, null), null);
  assert.equal(
    page.readDrawing(packedDrawing({ ...smallDrawing, parents: [2, 5, 5, 5, 3] }), true, null),
    page.readDrawing('', true, null),
  );
  assert.equal(page.indexAmong(Int32Array.from([1, 4, 9]), 4), 1);
  assert.equal(page.indexAmong(Int32Array.from([1, 4, 9]), 5), -1);
});

test('a mark stands after its node’s children, and the trees left out after those drawn', () => {
  const drawing = page.readDrawing(packedDrawing(smallDrawing), true, null);
  const layout = page.layOutDrawing(drawing);
  const at = (item) => [layout.x[item], layout.y[item]];
  const column = layout.geometry.columnWidth;
  const [, row0] = at(3);
  const [x1, row1] = at(1);
  const [x2] = at(2);
  const [markX, markY] = at(5); // the mark under 5
  assert.equal(markY, row1);
  assert.equal(markX - x2, column);
  assert.equal(layout.x[3], Math.floor((x1 + markX) / 2));
  assert.deepEqual([layout.markParent[0], layout.markCount[0]], [3, 4]);
  // 7 a column after the first tree, the trees left out two columns after it, side by side.
  assert.equal(at(4)[0] - markX, 2 * column);
  assert.deepEqual(at(6), [at(4)[0] + 2 * column, row0]);
  assert.deepEqual(at(7), [at(4)[0] + 3 * column, row0]);
  assert.deepEqual([...layout.markParent.slice(1)], [-1, -1]);
  // The marks are wide enough for "+ 1,234".
  assert.equal(layout.geometry.markWidth, 7 * '+ 1,234'.length + 12);
});

test('each node and mark stands whole inside its tile, its edge from its pill to its parent’s', () => {
  // Roots side by side and a chain: many tiles across, and many down.
  const n = 3000;
  for (const parents of [
    Array.from({ length: n }, (_, i) => i),
    Array.from({ length: n }, (_, i) => Math.min(i + 1, n - 1)),
  ]) {
    const drawing = page.readDrawing(
      packedDrawing({
        nodes: Array.from({ length: n }, (_, i) => i),
        parents,
        hidden: Array(n).fill(0),
        kinds: Array(n).fill(0),
        trees: [],
      }),
      true,
      null,
    );
    const layout = page.layOutDrawing(drawing);
    const columns = Math.floor(layout.width / page.TILE_WIDTH) + 1;
    const reachX = layout.geometry.pillWidth / 2 + 5; // a root's ring
    const reachY = 12 + 5;
    const tiles = new Set();
    for (let i = 0; i < n; ++i) {
      const key = page.tileAt(columns, layout.x[i], layout.y[i]);
      tiles.add(key);
      const box = page.tileBox(layout, columns, key, layout.height);
      assert.ok(box.left <= layout.x[i] - reachX && layout.x[i] + reachX <= box.right, `node ${i}`);
      assert.ok(box.top <= layout.y[i] - reachY && layout.y[i] + reachY <= box.bottom, `node ${i}`);
    }
    assert.ok(tiles.size > 10);
  }

  const drawing = page.readDrawing(packedDrawing(smallDrawing), true, null);
  const layout = page.layOutDrawing(drawing);
  const markup = [
    ...Array.from({ length: 5 }, (_, i) => page.nodeMarkup(drawing, layout, i)),
    ...Array.from({ length: 3 }, (_, m) => page.markMarkup(drawing, layout, m)),
  ].join('');
  const elements = [
    ...markup.matchAll(/<g class="([^"]*)" data-(node|hidden)="(\d+)" data-parent="(\d*)"[^>]*>/g),
  ];
  assert.deepEqual(
    elements.map(([, kind, , number, parent]) => [kind, Number(number), parent]),
    [
      ['n looked', 0, '2'],
      ['n', 1, '5'],
      ['n path', 2, '5'],
      ['n root path', 5, '5'],
      ['n root', 7, '7'],
      ['m', 4, '5'],
      ['m', 2, ''],
      ['m', 1234, ''],
    ],
  );
  assert.match(markup, /<title>\+ 4 nodes under 5 not drawn<\/title><rect\/><text>\+ 4<\/text>/);
  assert.match(markup, /<title>the tree of root 9, 2 nodes, not drawn<\/title>/);
  assert.match(markup, /<title>the other trees left out, 1,234 nodes<\/title>/);
  const oneUnder0 = page.readDrawing(
    packedDrawing({ ...smallDrawing, hidden: [1, 0, 0, 4, 0] }),
    true,
    null,
  );
  assert.match(
    page.markMarkup(oneUnder0, page.layOutDrawing(oneUnder0), 0),
    /<title>\+ 1 node under 0 not drawn<\/title>/,
  );
  // Edges: 1 to 5 plain; 0 to 2 and 2 to 5 on the lookup's path; the dashed one to the mark.
  const placed = (item) => ({ x: layout.x[item], y: layout.y[item] });
  const paths = page.edgePaths(
    drawing,
    layout,
    [
      [0, 2],
      [1, 3],
      [2, 3],
      [5, 3],
    ],
    placed,
  );
  const edge = (from, to) =>
    `M${layout.x[from]} ${layout.y[from] - 12}L${layout.x[to]} ${layout.y[to] + 12}`;
  assert.deepEqual(paths, {
    plain: edge(1, 3),
    looked: edge(0, 2) + edge(2, 3),
    toHidden: edge(5, 3),
  });
});

// The laboratory's find and unify against the library's, run by a small program on the same
// random forests and operations under all twelve pairs of policies: the same roots, parents,
// group sizes, groups and counts. Left out where the program is not given (a run by hand).
test(
  "the laboratory's find and unify follow the library's under every pair of policies",
  { skip: process.env.UNIONFIND_POLICY_REFERENCE === undefined && 'no reference program' },
  () => {
    const { execFileSync } = require('node:child_process');
    let seed = 11;
    const random = (below) => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return seed % below;
    };
    for (const findPolicy of page.FIND_POLICIES) {
      for (const linkPolicy of page.LINK_POLICIES) {
        for (const n of [1, 2, 40, 300]) {
          // A forest as unionfind wires it, every parent at or above its node, or not.
          const parents = Array.from({ length: n }, (_, x) =>
            n % 3 === 0 ? x + random(n - x) : random(4) === 0 ? x : random(n),
          );
          // A forest with cycles is not one: a node whose walk comes back is made a root.
          for (let x = 0; x < n; ++x) {
            const seen = new Set();
            for (let y = x; parents[y] !== y; y = parents[y]) {
              if (seen.has(y)) {
                parents[y] = y;
                break;
              }
              seen.add(y);
            }
          }
          const operations = Array.from({ length: 3 * n }, () =>
            random(3) === 0
              ? ['find', random(n), findPolicy]
              : ['unify', random(n), random(n), linkPolicy, findPolicy],
          );
          const input = `${n}\n${parents.join(' ')}\n${operations.map((o) => o.join(' ')).join('\n')}\n`;
          const expected = execFileSync(process.env.UNIONFIND_POLICY_REFERENCE, { input })
            .toString()
            .trimEnd()
            .split('\n');
          const lab = new page.LabForest(parents);
          const roots = operations.map(([kind, a, b, link, find]) =>
            kind === 'find' ? lab.find(a, b) : lab.unify(a, b, link, find),
          );
          const sizes = Array.from(lab.parent, (p, x) => (p === x ? lab.size[x] : 0));
          const got = [
            ...roots.map(String),
            `parents ${lab.parent.join(' ')}`,
            `sizes ${sizes.join(' ')}`,
            `groups ${lab.groups}`,
            `followed ${lab.linksFollowed}`,
            `changed ${lab.linksChanged}`,
          ];
          assert.deepEqual(got, expected, `${findPolicy} and ${linkPolicy} on ${n} nodes`);
        }
      }
    }
  },
);

test('the laboratory undoes each operation back to the run as wired, counts and all', () => {
  const parents = [1, 2, 3, 3, 5, 5, 6];
  const lab = new page.LabForest(parents);
  const start = lab.mark();
  const marks = [];
  for (const [a, b] of [
    [0, 4],
    [6, 0],
    [4, 6],
  ]) {
    marks.push(lab.mark());
    lab.unify(a, b, 'rank', 'compression');
  }
  lab.find(0, 'halving');
  assert.equal(lab.groups, 1);
  lab.undoTo(marks[2]); // the last unify found one group: the find after it is undone
  assert.equal(lab.groups, 1);
  lab.undoTo(marks[1]);
  assert.equal(lab.groups, 2);
  lab.undoTo(start);
  assert.deepEqual([...lab.parent], parents);
  assert.deepEqual([lab.groups, lab.linksFollowed, lab.linksChanged, lab.rank], [3, 0, 0, null]);
  assert.deepEqual([lab.size[3], lab.size[5], lab.size[6]], [4, 2, 1]);
});

test('past the entries it may keep the journal is dropped, and the forest made again from the start', () => {
  const parents = [1, 2, 3, 3, 4]; // 0 under 1 under 2 under 3; 4 alone
  const lab = new page.LabForest(parents, 2);
  const start = lab.mark();
  lab.find(0, 'compression'); // 0 and 1 repointed: the journal full
  lab.find(0, 'none');
  assert.equal(lab.canUndoTo(start), true);
  lab.unify(0, 4, 'rank', 'none'); // the ranks made: one entry too many
  assert.equal(lab.canUndoTo(start), false);
  lab.restart();
  assert.deepEqual([...lab.parent], parents);
  assert.deepEqual([lab.linksFollowed, lab.linksChanged, lab.groups, lab.rank], [0, 0, 2, null]);
  assert.equal(lab.canUndoTo(lab.mark()), true);
});

test('a drawing of part of a changed forest takes in the roots its nodes were hung under, and counts what it leaves out', () => {
  // 0 under 1 under 2, 3 under 2, 4 alone, 5 and 6 under 7. Drawn: 1 and 2, as a page draws
  // the top of a tree; then 2's tree hung under 7, a tree left out.
  const parents = Int32Array.from([1, 2, 7, 2, 4, 7, 7, 7]);
  const drawn = page.drawingOfChanged(parents, Int32Array.from([1, 2]), [0]);
  assert.deepEqual([...drawn.nodes], [1, 2, 7]);
  assert.deepEqual([...drawn.parentIndex], [1, 2, 2]);
  // Under 1: 0; under 2: 3; under 7: 5 and 6. The lookup of 0, not drawn, marks its path.
  assert.deepEqual([...drawn.hidden], [1, 1, 2]);
  assert.deepEqual([...drawn.kind], [1, 1, 1]);
  assert.deepEqual(drawn.trees, [{ root: 4, nodes: 1 }]);
  // Past a hundred trees left out, the rest are counted together.
  const roots = Int32Array.from({ length: 300 }, (_, x) => x);
  const many = page.drawingOfChanged(roots, Int32Array.from([0]), []);
  assert.equal(many.trees.length, 101);
  assert.deepEqual(many.trees[100], { root: -1, nodes: 199 });
});
