// The tiles of the drawing and the markup in them: each node and mark whole in its tile, its
// edge from its pill to its parent's.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules, packedDrawing, smallDrawing, digitOf } = require('./page_fixtures.js');
const page = scriptModules('tiles', 'markup', 'layout', 'page_data');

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
      digitOf,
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

  const drawing = page.readDrawing(packedDrawing(smallDrawing), true, null, digitOf);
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
    digitOf,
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
