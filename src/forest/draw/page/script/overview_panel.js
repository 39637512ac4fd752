// The overview on the page: its canvas painted, the bar pointed at told, a bar clicked
// shown. It owns the bar pointed at.

import { preparedCanvas } from './canvas.js';
import { Overview, shownFor, tipFor } from './overview_model.js';
import { overviewBars, unpacked } from './page_data.js';

// The overview's column of depths, left of its bars, and the height of a depth's label.
const DEPTH_SCALE_WIDTH = 26;
const LABEL_HEIGHT = 10;

// Paints the overview on its canvas, at the screen's pixel ratio, in the page's colours: the
// path asked about lit, the lookups' paths marked, the bar pointed at outlined.
function paintOverview(document, canvas, overview, lit, pointedBar) {
  const window = document.defaultView;
  const [width, height] = [canvas.clientWidth, canvas.clientHeight];
  const context = preparedCanvas(window, canvas, width, height);
  const style = window.getComputedStyle(canvas);
  const colour = (name) => style.getPropertyValue(name).trim();
  const fills = {
    lit: colour('--lit'),
    looked: colour('--looked'),
    drawn: colour('--overview-drawn'),
    rest: colour('--overview-rest'),
    pointed: colour('--overview-pointed'),
  };
  // The bars stand right of the depth scale.
  const barsWidth = Math.max(width - DEPTH_SCALE_WIDTH, 1);
  context.translate(DEPTH_SCALE_WIDTH, 0);
  overview.draw(
    context,
    barsWidth,
    height,
    (bar) => {
      let fill = bar.drawn ? fills.drawn : fills.rest;
      if (bar.onAPath) fill = fills.looked;
      if (lit.has(bar.node)) fill = fills.lit;
      if (bar === pointedBar) fill = fills.pointed;
      return { fill, outlined: bar.drawn || bar === pointedBar };
    },
    colour('--overview-shade'),
    colour('--text'),
  );
  context.translate(-DEPTH_SCALE_WIDTH, 0);
  // The depth of every row, or of every few, where rows are too thin for each to be named:
  // each label LABEL_HEIGHT tall, within the canvas, and none over the one before.
  const rowHeight = overview.rowHeight(barsWidth, height);
  const every = Math.ceil(14 / rowHeight);
  context.fillStyle = colour('--muted');
  context.font = `${LABEL_HEIGHT}px system-ui, sans-serif`;
  context.textAlign = 'right';
  context.textBaseline = 'middle';
  const rows = Math.min(overview.rowsShown(barsWidth), Math.ceil(height / rowHeight));
  const half = LABEL_HEIGHT / 2;
  let below = -Infinity; // the bottom of the last label written
  for (let row = 0; row < rows; row += every) {
    const y = Math.min(Math.max((row + 0.5) * rowHeight, half + 1), height - half - 1);
    if (y - half < below) continue;
    context.fillText(String(overview.shownDepth() + row), DEPTH_SCALE_WIDTH - 4, y);
    below = y + half;
  }
  Object.assign(canvas.dataset, {
    barsLeft: DEPTH_SCALE_WIDTH,
    rowHeight,
    firstDepth: overview.shownDepth(),
  });
}

// The tip says what the bar pointed at is, or, with none, the hint.
function tell(tip, bar, hint, nodes) {
  if (bar === null) {
    tip.textContent = hint;
    for (const key of ['of', 'size', 'depth']) delete tip.dataset[key];
  } else {
    Object.assign(tip.dataset, { of: bar.node, size: bar.size, depth: bar.depth });
    tip.textContent = tipFor(bar, nodes);
  }
}

// The overview: pointing at a bar says what it is, a click shows its subtree across the whole
// width and asks about its node, which brings it into view in the drawing (or says it is not
// drawn), by an "ask" event on the document; Escape and "The whole forest" show the whole forest
// again. litNodes() gives the nodes of the path asked about, and digitOf the packed numbers'
// digits. Returns what draws it again.
function startOverview(document, nodes, litNodes, digitOf) {
  const [canvas, tip] = ['overview', 'overview-tip'].map((id) => document.getElementById(id));
  const bars = overviewBars(
    unpacked(document.getElementById('overview-bars').textContent, digitOf),
  );
  const overview = new Overview(bars, nodes);
  document.getElementById('overview-pane').hidden = false;
  const shownLabel = document.getElementById('overview-shown');
  shownLabel.textContent = shownFor(overview);
  const hint = tip.textContent;
  let pointed = -1;
  const drawOverview = () =>
    paintOverview(document, canvas, overview, litNodes(), overview.bar(pointed));
  function point(index) {
    pointed = index;
    tell(tip, index < 0 ? null : overview.bar(index), hint, nodes);
    drawOverview();
  }
  // The bar under the pointer, in the canvas's own pixels, inside its border, right of the
  // depth scale, as it is painted.
  const barUnder = (event) => {
    const box = canvas.getBoundingClientRect();
    return overview.barAt(
      event.clientX - box.left - canvas.clientLeft - DEPTH_SCALE_WIDTH,
      event.clientY - box.top - canvas.clientTop,
      Math.max(canvas.clientWidth - DEPTH_SCALE_WIDTH, 1),
      canvas.clientHeight,
    );
  };
  canvas.addEventListener('pointermove', (event) => {
    const index = barUnder(event);
    if (index !== pointed) point(index);
  });
  canvas.addEventListener('pointerleave', () => point(-1));
  canvas.addEventListener('click', (event) => {
    const index = barUnder(event);
    if (index < 0) return;
    overview.showSubtree(index);
    shownLabel.textContent = shownFor(overview);
    point(barUnder(event));
    // Asking writes the answer above and brings the drawing's frame in, which may move the
    // overview; the window scrolls it back where it was, under the pointer on the bar clicked.
    const before = canvas.getBoundingClientRect().top;
    const detail = String(overview.bar(index).node);
    document.dispatchEvent(new document.defaultView.CustomEvent('ask', { detail }));
    document.defaultView.scrollBy(0, canvas.getBoundingClientRect().top - before);
  });
  const showWhole = () => {
    overview.showWhole();
    shownLabel.textContent = shownFor(overview);
    point(-1);
  };
  document.getElementById('whole').addEventListener('click', showWhole);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') showWhole();
  });
  new document.defaultView.ResizeObserver(drawOverview).observe(canvas);
  return drawOverview;
}

export { paintOverview, startOverview };
