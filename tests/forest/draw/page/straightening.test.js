// A straightened path's nodes and the children gathered beside it.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules } = require('./page_fixtures.js');
const page = scriptModules('straightening');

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
