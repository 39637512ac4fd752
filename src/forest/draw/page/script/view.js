// The part of the drawing in view, its scale and scroll, and the wheel, drag and keys that
// move it. It owns the scale.

import { boundsOf } from './layout.js';

// How much of a node's drawing a scale leaves legible: labels, then dots, then thin edges.
function detailAt(scale) {
  if (scale >= 0.45) return 'labels';
  if (scale >= 0.12) return 'dots';
  return 'outline';
}

// The part of the drawing in view: the drawing is scaled (every size in it is its pixels times
// the property --s) and the frame around it scrolled, so that opening the page lays the drawing
// out once, at the size it was written with, and moving it is the browser's own scrolling.
class View {
  constructor(drawing, frame, width, height) {
    this.drawing = drawing;
    this.frame = frame;
    this.width = width;
    this.height = height;
    this.scale = 1;
    this.smallest = 1e-4;
    drawing.dataset.detail = detailAt(this.scale);
  }

  // The scale the drawing is shown at.
  currentScale() {
    return this.scale;
  }

  // Tells onChange() of every change of scale from now on.
  whenChanged(onChange) {
    this.onChange = onChange;
  }

  // The size of the drawing at a scale of 1.
  setSize(width, height) {
    this.width = width;
    this.height = height;
  }

  // The drawing's height at a scale of 1, which a path drawn for the moment can stretch.
  setHeight(height) {
    this.height = height;
  }

  // Scales the drawing, keeping the point at (atX, atY) of the frame where it is.
  setScale(scale, atX = this.frame.clientWidth / 2, atY = this.frame.clientHeight / 2) {
    const x = (this.frame.scrollLeft + atX) / this.scale;
    const y = (this.frame.scrollTop + atY) / this.scale;
    this.scale = Math.min(Math.max(scale, this.smallest), 8);
    this.drawing.style.setProperty('--s', String(this.scale));
    this.drawing.dataset.detail = detailAt(this.scale);
    this.frame.scrollLeft = x * this.scale - atX;
    this.frame.scrollTop = y * this.scale - atY;
    if (this.onChange) this.onChange();
  }

  zoom(factor, atX, atY) {
    this.setScale(this.scale * factor, atX, atY);
  }

  // The scale at which the whole drawing fits in the frame, however small, and at most 1.
  fitted() {
    return Math.min(this.frame.clientWidth / this.width, this.frame.clientHeight / this.height, 1);
  }

  // The whole drawing in the frame.
  fit() {
    // Twice: the frame's scroll bars, there before, may be gone once the drawing fits.
    this.setScale(this.fitted(), 0, 0);
    this.setScale(this.fitted(), 0, 0);
    this.frame.scrollLeft = 0;
    this.frame.scrollTop = 0;
  }

  move(dx, dy) {
    this.frame.scrollLeft += dx;
    this.frame.scrollTop += dy;
  }

  // Brings the points of the drawing, each with a margin around it, into view: as they are
  // where they are all seen already at a scale of 1 or more, else centred at the largest
  // scale up to 1 that holds them, zooming in as well as out.
  // The scale, up to 1, at which the points and a margin around them fill the frame.
  scaleToShow(points, margin = 24) {
    const box = boundsOf(points);
    const w = this.frame.clientWidth;
    const h = this.frame.clientHeight;
    return Math.min(
      w / (box.maxX - box.minX + 2 * margin),
      h / (box.maxY - box.minY + 2 * margin),
      1,
    );
  }

  reveal(points, margin = 24) {
    if (points.length === 0) return;
    const box = boundsOf(points);
    const neededIn = (w, h) =>
      Math.min(w / (box.maxX - box.minX + 2 * margin), h / (box.maxY - box.minY + 2 * margin), 1);
    const w = this.frame.clientWidth;
    const h = this.frame.clientHeight;
    const inside =
      box.minX - margin >= this.frame.scrollLeft / this.scale &&
      box.maxX + margin <= (this.frame.scrollLeft + w) / this.scale &&
      box.minY - margin >= this.frame.scrollTop / this.scale &&
      box.maxY + margin <= (this.frame.scrollTop + h) / this.scale;
    const needed = neededIn(w, h);
    if (inside && this.scale >= needed) return;
    if (needed !== this.scale) {
      this.setScale(needed);
      // Zooming in may bring in a scroll bar, which takes its room from the frame: the points
      // are fitted again to what is left, so that none stands under it.
      const left = neededIn(this.frame.clientWidth, this.frame.clientHeight);
      if (left < this.scale) this.setScale(left);
    }
    this.frame.scrollLeft = ((box.minX + box.maxX) / 2) * this.scale - this.frame.clientWidth / 2;
    this.frame.scrollTop = ((box.minY + box.maxY) / 2) * this.scale - this.frame.clientHeight / 2;
  }
}

// Zoom with the wheel about the pointer, move by dragging, and both from the keyboard (the
// arrows scroll the frame as any scrolled box). Returns whether the pointer last dragged, for a
// click that ends a drag asks nothing.
function startMoving(document, frame, view) {
  let dragFrom = null;
  let dragged = false;
  const inFrame = (event) => {
    const box = frame.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top };
  };
  frame.addEventListener(
    'wheel',
    (event) => {
      event.preventDefault();
      const at = inFrame(event);
      view.zoom(event.deltaY < 0 ? 1.25 : 0.8, at.x, at.y);
    },
    { passive: false },
  );
  frame.addEventListener('pointerdown', (event) => {
    dragFrom = { x: event.clientX, y: event.clientY };
    dragged = false;
  });
  frame.addEventListener('pointermove', (event) => {
    if (dragFrom === null) return;
    const dx = event.clientX - dragFrom.x;
    const dy = event.clientY - dragFrom.y;
    if (Math.abs(dx) + Math.abs(dy) > 3) dragged = true;
    if (dragged) view.move(-dx, -dy);
    dragFrom = { x: event.clientX, y: event.clientY };
  });
  const endDrag = () => {
    dragFrom = null;
  };
  frame.addEventListener('pointerup', endDrag);
  frame.addEventListener('pointerleave', endDrag);
  for (const button of document.querySelectorAll('[data-zoom]')) {
    button.addEventListener('click', () => {
      if (button.dataset.zoom === 'fit') view.fit();
      else view.zoom(button.dataset.zoom === 'in' ? 1.25 : 0.8);
    });
  }
  frame.addEventListener('keydown', (event) => {
    const keys = {
      '+': () => view.zoom(1.25),
      '=': () => view.zoom(1.25),
      '-': () => view.zoom(0.8),
      0: () => view.fit(),
    };
    if (keys[event.key] === undefined) return;
    event.preventDefault();
    keys[event.key]();
  });
  return () => dragged;
}

export { detailAt, View, startMoving };
