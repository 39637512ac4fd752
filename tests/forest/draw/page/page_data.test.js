// The page's packed numbers read back as the program packs them: the bits, the parents and
// the drawing.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const {
  scriptModules,
  contract,
  digitOf,
  packedDrawing,
  smallDrawing,
} = require('./page_fixtures.js');
const page = scriptModules('page_data', 'trees');

function packed(numbers) {
  const digits = contract.packedDigits;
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
  const reader = new page.BitReader(packed(numbers), digitOf);
  assert.deepEqual(
    numbers.map(([, width]) => reader.take(width)),
    numbers.map(([value]) => value),
  );
  assert.equal(reader.take(8), -1); // past the end
  assert.equal(new page.BitReader('A*', digitOf).take(12), -1);
  assert.equal(new page.BitReader('é', digitOf).take(1), -1);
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
    assert.deepEqual(Array.from(page.unpackParents(text, nodes, packing, digitOf)), parents);
    // A text cut short, or a parent past the last node, is no forest.
    if (text.length > 0) {
      assert.equal(page.unpackParents(text.slice(0, -1), nodes, packing, digitOf), null);
    }
  }
  assert.deepEqual(Array.from(page.unpackParents('_', 2, 'fixed', digitOf)), [1, 1]);
  // As the C++ packs the five nodes 0:2, 1:4, 2:3, 3:4, 4:4.
  assert.deepEqual(Array.from(page.unpackParents('6C', 5, 'above', digitOf)), [2, 4, 3, 4, 4]);
  assert.equal(page.unpackParents('_', 3, 'fixed', digitOf), null); // node 0's parent would be 3
});

test('the drawing reads back as the program packs it, its parents listed or carried', () => {
  const listed = page.readDrawing(packedDrawing(smallDrawing), true, null, digitOf);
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
    digitOf,
  );
  assert.deepEqual([...unlisted.parentIndex], [2, 3, 3, 3, 4]);
  // A text cut short, or one whose parent lies outside the drawing, holds no drawing.
  const text = packedDrawing(smallDrawing);
  assert.equal(page.readDrawing(text.slice(0, -3), true, null, digitOf), null);
  assert.equal(
    page.readDrawing(
      packedDrawing({ ...smallDrawing, parents: [2, 5, 5, 5, 3] }),
      true,
      null,
      digitOf,
    ),
    page.readDrawing('', true, null, digitOf),
  );
  assert.equal(page.indexAmong(Int32Array.from([1, 4, 9]), 4), 1);
  assert.equal(page.indexAmong(Int32Array.from([1, 4, 9]), 5), -1);
});
