// The page's words without a browser: unionfind's rules for a typed word, its answers and
// refusals word for word, and the paths they list.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const path = require('node:path');
const fs = require('node:fs');
const { scriptModules, phrases } = require('./page_fixtures.js');
const page = scriptModules('words', 'trees', 'markup', 'straightening');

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

test('a number is written with a comma between each three digits, as the table says', () => {
  const text = fs.readFileSync(
    path.join(__dirname, '..', '..', '..', 'common', 'thousands.txt'),
    'utf8',
  );
  const rows = text.split('\n').filter((line) => line !== '' && !line.startsWith('#'));
  assert.ok(rows.length > 10);
  for (const [number, written] of rows.map((line) => line.split('\t'))) {
    assert.equal(page.withThousands(Number(number)), written);
  }
});
