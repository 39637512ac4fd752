// The view painted on a canvas where its scale leaves labels illegible. It owns the canvas and
// its paint request; it reads the drawing through the scene's methods.

import { preparedCanvas } from './canvas.js';
import { PILL_HEIGHT, ROW_HEIGHT } from './layout.js';
import { detailAt } from './view.js';

// The fill of each kind of dot, by the page's colours, in the order they are painted: the lit
// path's over the rest.
const DOT_FILLS = {
  mark: '--panel',
  node: '--node',
  path: '--path',
  looked: '--looked',
  lit: '--lit',
};
const KIND_NAMES = ['node', 'path', 'looked'];

// The part of the drawing a canvas of the frame's size shows at the view's scale, in the
// drawing's pixels, and how to put one of its points and lines on the canvas.
function visiblePart(frame, scale, reach) {
  const [width, height] = [frame.clientWidth, frame.clientHeight];
  const left = frame.scrollLeft / scale;
  const top = frame.scrollTop / scale;
  const [right, bottom] = [left + width / scale, top + height / scale];
  return {
    width,
    height,
    left,
    top,
    scale,
    inView: (x, y) =>
      x >= left - reach && x <= right + reach && y >= top - reach && y <= bottom + reach,
    // A line from one point to another, where it crosses the part in view.
    line(path, from, to) {
      if (Math.max(from.x, to.x) < left || Math.min(from.x, to.x) > right) return;
      if (Math.max(from.y, to.y) < top || Math.min(from.y, to.y) > bottom) return;
      path.moveTo((from.x - left) * scale, (from.y - top) * scale);
      path.lineTo((to.x - left) * scale, (to.y - top) * scale);
    },
  };
}

// Where the node of each index stands: read from the layout's arrays unless it stands away
// from home, which few nodes do. The few moved, and lit, are flagged by index, which is
// quicker to ask than a map of nodes, and most of a view of a whole large forest is read as
// numbers, with no place made.
function placesOf(scene, drawing, layout) {
  const flags = new Uint8Array(layout.count); // 1 moved, 2 lit
  const moved = scene.movedPlaces();
  for (const node of moved.keys()) {
    const i = scene.indexOf(node);
    if (i >= 0) flags[i] |= 1;
  }
  for (const node of scene.litNodes()) {
    const i = scene.indexOf(node);
    if (i >= 0) flags[i] |= 2;
  }
  const { nodes } = drawing;
  const xAt = (i) => ((flags[i] & 1) !== 0 ? moved.get(nodes[i]).x : layout.x[i]);
  const yAt = (i) => ((flags[i] & 1) !== 0 ? moved.get(nodes[i]).y : layout.y[i]);
  return { flags, xAt, yAt };
}

// The view painted where its scale leaves labels illegible: each node a dot of its pill's
// size (a pixel at the least) in its colour, each edge a line, on a canvas over the part of
// the frame in view, painted again as the view moves. Only what falls in view is painted,
// and a dot of a pixel where one is painted already is not painted again.
class Painter {
  constructor(document, canvas, frame, view) {
    this.document = document;
    this.canvas = canvas;
    this.frame = frame;
    this.view = view;
    this.scene = null;
    this.pending = false;
  }

  // The scene to paint from now on.
  show(scene) {
    this.scene = scene;
  }

  // Paints at the next frame, once however often it is asked.
  request() {
    if (this.pending) return;
    this.pending = true;
    this.document.defaultView.requestAnimationFrame(() => {
      this.pending = false;
      this.paint();
    });
  }

  paint() {
    const { canvas, frame, view } = this;
    const painted = this.scene !== null && detailAt(view.currentScale()) !== 'labels';
    canvas.hidden = !painted;
    if (!painted) return;
    const window = this.document.defaultView;
    const { drawing, layout } = this.scene.drawn();
    const reach = Math.max(layout.geometry.columnWidth, ROW_HEIGHT);
    const part = visiblePart(frame, view.currentScale(), reach);
    Object.assign(canvas.style, {
      left: `${frame.scrollLeft}px`,
      top: `${frame.scrollTop}px`,
      width: `${part.width}px`,
      height: `${part.height}px`,
    });
    const context = preparedCanvas(window, canvas, part.width, part.height);
    const style = window.getComputedStyle(frame);
    const colour = (name) => style.getPropertyValue(name).trim();
    const places = placesOf(this.scene, drawing, layout);
    this.paintEdges(window, context, colour, part, places);
    const dots = this.dotsOf(part, places);
    paintDots(context, colour, dots.byKind, Math.max(PILL_HEIGHT * part.scale, 1));
    canvas.dataset.painted = String(dots.painted);
  }

  // The edges: plain, then the lookups' paths, then the lit path, each over the ones before;
  // then the links the laboratory's last operation changed, where they ran and where they run.
  paintEdges(window, context, colour, part, places) {
    const { drawing, layout } = this.scene.drawn();
    const { parentIndex, kind: kinds } = drawing;
    const { flags, xAt, yAt } = places;
    const lines = { plain: new window.Path2D(), looked: new window.Path2D() };
    lines.lit = new window.Path2D();
    const [from, to] = [
      { x: 0, y: 0 },
      { x: 0, y: 0 },
    ];
    for (let i = 0; i < layout.count; ++i) {
      const parent = parentIndex[i];
      if (parent === i) continue;
      // An edge within a pixel is left to the dots that stand at its ends.
      const still = (flags[i] | flags[parent]) === 0;
      const dx = still ? layout.x[i] - layout.x[parent] : xAt(i) - xAt(parent);
      const dy = still ? layout.y[i] - layout.y[parent] : yAt(i) - yAt(parent);
      if (Math.abs(dx) * part.scale < 1 && Math.abs(dy) * part.scale < 1) continue;
      let kind = kinds[i] > 0 ? 'looked' : 'plain';
      if ((flags[i] & 2) !== 0) kind = 'lit';
      [from.x, from.y, to.x, to.y] = [xAt(i), yAt(i), xAt(parent), yAt(parent)];
      part.line(lines[kind], from, to);
    }
    for (const added of this.scene.addedNodes()) part.line(lines.lit, added.at, added.parentAt);
    for (const mark of this.scene.marksShown()) part.line(lines.plain, mark.at, mark.parentAt);
    const stroke = (path, name, lineWidth) => {
      context.strokeStyle = colour(name);
      context.lineWidth = lineWidth;
      context.stroke(path);
    };
    stroke(lines.plain, '--line', 1);
    stroke(lines.looked, '--path-line', 2);
    stroke(lines.lit, '--lit-line', 3);
    const [was, now] = [new window.Path2D(), new window.Path2D()];
    for (const link of this.scene.labLinksDrawn()) {
      part.line(was, link.at, link.was);
      part.line(now, link.at, link.now);
    }
    context.setLineDash([5, 4]);
    stroke(was, '--expected', 2);
    context.setLineDash([]);
    stroke(now, '--expected', 3);
  }

  // The dots in view, by kind, three numbers a dot (left, top, width), and how many.
  dotsOf(part, places) {
    const { drawing, layout } = this.scene.drawn();
    const { kind: kinds } = drawing;
    const { flags, xAt, yAt } = places;
    const s = part.scale;
    const pillWidth = Math.max(layout.geometry.pillWidth * s, 1);
    const pillHeight = Math.max(PILL_HEIGHT * s, 1);
    const columns = Math.ceil(part.width);
    const taken = new Uint8Array(columns * Math.ceil(part.height));
    const byKind = { mark: [], node: [], path: [], looked: [], lit: [] };
    let painted = 0;
    const dotAt = (kind, atX, atY, dotWidth) => {
      if (!part.inView(atX, atY)) return;
      const x = (atX - part.left) * s;
      const y = (atY - part.top) * s;
      // A dot of a pixel where one is painted already is left out, but never a lit one.
      if (dotWidth <= 1 && pillHeight <= 1 && kind !== 'lit') {
        const at = Math.floor(y) * columns + Math.floor(x);
        if (x < 0 || y < 0 || x >= part.width || y >= part.height || taken[at] === 1) return;
        taken[at] = 1;
      }
      byKind[kind].push(x - dotWidth / 2, y - pillHeight / 2, dotWidth);
      ++painted;
    };
    for (let i = 0; i < layout.count; ++i) {
      if (flags[i] === 0) dotAt(KIND_NAMES[kinds[i]], layout.x[i], layout.y[i], pillWidth);
      else dotAt((flags[i] & 2) !== 0 ? 'lit' : KIND_NAMES[kinds[i]], xAt(i), yAt(i), pillWidth);
    }
    for (const added of this.scene.addedNodes()) dotAt('lit', added.at.x, added.at.y, pillWidth);
    const markWidth = Math.max(layout.geometry.markWidth * s, 1);
    for (const mark of this.scene.marksShown()) dotAt('mark', mark.at.x, mark.at.y, markWidth);
    layout.markParent.forEach((parent, m) => {
      const item = layout.count + m;
      if (parent < 0) dotAt('mark', layout.x[item], layout.y[item], markWidth);
    });
    return { byKind, painted };
  }

  // The drawn node painted nearest a point of the frame, within its pill or a few pixels, or
  // null.
  nodeAt(x, y) {
    const s = this.view.currentScale();
    const { drawing, layout } = this.scene.drawn();
    const at = { x: (this.frame.scrollLeft + x) / s, y: (this.frame.scrollTop + y) / s };
    const reachX = Math.max(layout.geometry.pillWidth / 2, 6 / s);
    const reachY = Math.max(PILL_HEIGHT / 2, 6 / s);
    const { nodes } = drawing;
    const candidates = this.scene.addedNodes().map((added) => added.node);
    for (let i = 0; i < nodes.length; ++i) {
      const near = Math.abs(layout.x[i] - at.x) <= reachX && Math.abs(layout.y[i] - at.y) <= reachY;
      if (near) candidates.push(nodes[i]);
    }
    // A node moved may stand near the point, away from home.
    candidates.push(...this.scene.movedPlaces().keys());
    let best = null;
    let bestDistance = Infinity;
    for (const node of candidates) {
      const p = this.scene.placeOf(node);
      const dx = Math.abs(p.x - at.x);
      const dy = Math.abs(p.y - at.y);
      if (dx > reachX || dy > reachY) continue;
      const distance = dx * dx + dy * dy;
      if (distance < bestDistance) [best, bestDistance] = [node, distance];
    }
    return best;
  }
}

// The dots, each kind in its colour, the lit path's over the rest. Plain dots too small to
// outline are painted in the edges' colour, to be seen.
function paintDots(context, colour, byKind, pillHeight) {
  const outlined = pillHeight >= 4;
  for (const kind of Object.keys(DOT_FILLS)) {
    context.fillStyle = colour(DOT_FILLS[kind]);
    context.strokeStyle = colour(kind === 'lit' ? '--lit-line' : '--line');
    context.lineWidth = 1;
    const d = byKind[kind];
    for (let i = 0; i < d.length; i += 3) {
      context.fillRect(d[i], d[i + 1], d[i + 2], pillHeight);
      if (outlined) context.strokeRect(d[i], d[i + 1], d[i + 2], pillHeight);
    }
    if (outlined || kind === 'lit' || kind === 'looked') continue;
    context.fillStyle = colour('--line');
    for (let i = 0; i < d.length; i += 3) context.fillRect(d[i], d[i + 1], d[i + 2], pillHeight);
  }
}

export { Painter };
