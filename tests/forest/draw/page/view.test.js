// The view's scale and scroll without a browser, on a fake frame.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules } = require('./page_fixtures.js');
const page = scriptModules('view', 'layout');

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
