// The layout of a forest and of a drawing: every node on a spot of its own, each subtree in
// its own columns, however deep.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules, packedDrawing, smallDrawing, digitOf } = require('./page_fixtures.js');
const page = scriptModules('layout', 'page_data');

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

test('a mark stands after its node’s children, and the trees left out after those drawn', () => {
  const drawing = page.readDrawing(packedDrawing(smallDrawing), true, null, digitOf);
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
