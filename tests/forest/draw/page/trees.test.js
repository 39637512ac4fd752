// The paths of a forest: where the part drawn of a path begins.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules } = require('./page_fixtures.js');
const page = scriptModules('trees');

test("a path's first node drawn is found wherever its drawn part begins, or not at all", () => {
  for (const length of [0, 1, 2, 7, 1000]) {
    const path = Array.from({ length }, (_, i) => 5000 + i);
    for (let first = 0; first <= length; ++first) {
      const drawn = (node) => node - 5000 >= first;
      assert.equal(
        page.firstDrawn(path, drawn),
        first === length ? -1 : first,
        `${length} ${first}`,
      );
    }
  }
});

test("a node's root is the end of its path", () => {
  const parents = [1, 3, 2, 3, 0, 4];
  const parentOf = (x) => parents[x];
  for (let x = 0; x < parents.length; ++x) {
    assert.equal(page.rootOf(x, parentOf), page.pathOf(x, parentOf).at(-1), `node ${x}`);
  }
});
