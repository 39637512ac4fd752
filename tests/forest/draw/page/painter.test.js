// The painter on a fake canvas: what it paints of a view zoomed out past legible labels.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules } = require('./page_fixtures.js');
const page = scriptModules('painter');

// A window, a frame and a canvas that record what is painted: each dot's fill, by the name of
// the colour it was painted in.
function fakePage(frameWidth, frameHeight) {
  const fills = [];
  const context = {
    setTransform() {},
    clearRect() {},
    stroke() {},
    setLineDash() {},
    fillRect() {
      fills.push(this.fillStyle);
    },
    strokeRect() {},
  };
  const window = {
    devicePixelRatio: 1,
    getComputedStyle: () => ({ getPropertyValue: (name) => name }),
    Path2D: class {
      moveTo() {}
      lineTo() {}
    },
    requestAnimationFrame() {},
  };
  const canvas = { style: {}, dataset: {}, width: 0, height: 0, getContext: () => context };
  const frame = { clientWidth: frameWidth, clientHeight: frameHeight, scrollLeft: 0, scrollTop: 0 };
  return { document: { defaultView: window }, canvas, frame, fills };
}

// A scene of nodes all roots, at the places given, the lit ones among them.
function fakeScene(places, lit) {
  const count = places.length;
  const drawing = {
    nodes: Int32Array.from(places, (_, i) => i),
    parentIndex: Int32Array.from(places, (_, i) => i),
    kind: new Uint8Array(count),
  };
  const layout = {
    count,
    x: Float64Array.from(places, (p) => p.x),
    y: Float64Array.from(places, (p) => p.y),
    markParent: new Int32Array(0),
    geometry: { pillWidth: 40, markWidth: 40, columnWidth: 56 },
  };
  return {
    drawn: () => ({ drawing, layout }),
    movedPlaces: () => new Map(),
    litNodes: () => new Set(lit),
    indexOf: (node) => node,
    placeOf: (node) => places[node],
    addedNodes: () => [],
    marksShown: () => [],
    labLinksDrawn: () => [],
  };
}

test('where pills are under a pixel, a dot of the lit path is painted even on a pixel taken', () => {
  const fake = fakePage(100, 100);
  // Three nodes on one pixel at a scale of 0.01, the last on the lit path.
  const scene = fakeScene(
    [
      { x: 500, y: 500 },
      { x: 501, y: 500 },
      { x: 500, y: 501 },
    ],
    [2],
  );
  const view = { currentScale: () => 0.01 };
  const painter = new page.Painter(fake.document, fake.canvas, fake.frame, view);
  painter.show(scene);
  painter.paint();
  assert.equal(fake.canvas.hidden, false);
  assert.equal(fake.canvas.dataset.painted, '2'); // one plain dot, the others on its pixel
  assert.equal(fake.fills.filter((fill) => fill === '--lit').length, 1);
});
