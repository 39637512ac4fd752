// The overview's icicle as numbers: its rows, the part shown, where each bar stands, and what
// its words say. It owns the part shown.

import { withThousands } from './words.js';

// The icicle of a forest: a row for each depth, each carried subtree a bar as wide as its
// nodes. It shows the whole forest, or one subtree across the whole width.
class Overview {
  constructor(bars, nodes) {
    this.bars = bars;
    this.nodes = nodes;
    this.rows = []; // by depth, the bars' indexes, left to right
    bars.forEach((bar, i) => {
      while (this.rows.length <= bar.depth) this.rows.push([]);
      this.rows[bar.depth].push(i);
    });
    this.showWhole();
  }

  showWhole() {
    this.shown = { first: 0, end: this.bars.length, left: 0, size: this.nodes, depth: 0 };
    this.rowsAt = { width: -1, rows: 1 };
  }

  // The bar of an index, undefined for none.
  bar(index) {
    return this.bars[index];
  }

  // The depth of the part shown's top row.
  shownDepth() {
    return this.shown.depth;
  }

  // Shows the subtree of a bar: it and the bars after it that are deeper.
  showSubtree(index) {
    const bar = this.bars[index];
    let end = index + 1;
    while (end < this.bars.length && this.bars[end].depth > bar.depth) ++end;
    this.shown = { first: index, end, left: bar.left, size: bar.size, depth: bar.depth };
    this.rowsAt = { width: -1, rows: 1 };
  }

  // The rows the shown part fills at that width: down to the deepest bar a pixel wide or more,
  // or the shading of its children under it.
  rowsShown(width) {
    if (this.rowsAt.width === width) return this.rowsAt.rows;
    let deepest = this.shown.depth;
    for (let i = this.shown.first; i < this.shown.end; ++i) {
      const bar = this.bars[i];
      if ((bar.size / this.shown.size) * width >= 1) {
        deepest = Math.max(deepest, bar.depth + (bar.size > 1 ? 1 : 0));
      }
    }
    this.rowsAt = { width, rows: deepest - this.shown.depth + 1 };
    return this.rowsAt.rows;
  }

  // Rows of equal height that fill the height, none under 4 pixels.
  rowHeight(width, height) {
    return Math.max(height / this.rowsShown(width), 4);
  }

  // Where a bar stands in a canvas of that width and height.
  boxOf(bar, width, height) {
    const { left, size, depth } = this.shown;
    const rowHeight = this.rowHeight(width, height);
    return {
      x: ((bar.left - left) / size) * width,
      y: (bar.depth - depth) * rowHeight,
      width: (bar.size / size) * width,
      height: rowHeight,
    };
  }

  // The index of the bar under a point of the canvas, or -1.
  barAt(x, y, width, height) {
    const row = this.rows[this.shown.depth + Math.floor(y / this.rowHeight(width, height))];
    if (row === undefined || x < 0 || x >= width) return -1;
    const at = this.shown.left + (x / width) * this.shown.size;
    let [low, high] = [0, row.length]; // the first bar of the row whose left edge passes at
    while (low < high) {
      const middle = (low + high) >> 1;
      if (this.bars[row[middle]].left <= at) low = middle + 1;
      else high = middle;
    }
    if (low === 0) return -1;
    const index = row[low - 1];
    const bar = this.bars[index];
    const inside = at < bar.left + bar.size && index >= this.shown.first && index < this.shown.end;
    return inside ? index : -1;
  }

  // Draws the shown part: each bar of a pixel or more, and under it, in its children's row,
  // its shading, which stands for what is too small to draw apart: as wide as its children,
  // who stand from its left edge, its own node being the last of its width. colourOf(bar)
  // gives a bar's fill and whether it is outlined. It paints over what is there: the caller
  // clears the canvas, depth scale and all.
  draw(context, width, height, colourOf, shade, outline) {
    for (let i = this.shown.first; i < this.shown.end; ++i) {
      const bar = this.bars[i];
      const box = this.boxOf(bar, width, height);
      if (box.width < 1 || box.y >= height) continue;
      if (bar.size > 1) {
        context.fillStyle = shade;
        context.fillRect(
          box.x,
          box.y + box.height,
          (box.width * (bar.size - 1)) / bar.size,
          box.height,
        );
      }
      const { fill, outlined } = colourOf(bar);
      context.fillStyle = fill;
      const gap = box.width >= 3 ? 1 : 0; // apart from the bar beside it
      context.fillRect(box.x, box.y, box.width - gap, box.height - 1);
      if (outlined && box.width >= 4) {
        context.strokeStyle = outline;
        context.lineWidth = 1;
        context.strokeRect(box.x + 0.5, box.y + 0.5, box.width - gap - 1, box.height - 2);
      }
    }
  }
}

// A share of the forest in percent, as the overview words it: whole from 1% on, else to two
// figures.
function percentOf(size, nodes) {
  const share = (100 * size) / nodes;
  return `${share >= 1 ? share.toFixed(0) : share.toPrecision(2)}%`;
}

// "1 node" or "4,512 nodes".
function nodesCounted(count) {
  return count === 1 ? '1 node' : `${withThousands(count)} nodes`;
}

// What the overview's tip says of a bar.
function tipFor(bar, nodes) {
  const held = `${nodesCounted(bar.size)}, ${percentOf(bar.size, nodes)} of the forest`;
  const drawn = bar.drawn ? 'drawn' : 'not drawn';
  return `Node ${bar.node}, depth ${bar.depth}: its subtree holds ${held}; ${drawn}.`;
}

// What the overview shows, named above it.
function shownFor(overview) {
  const { first, size, depth } = overview.shown;
  const held = nodesCounted(size);
  if (first === 0 && size === overview.nodes && depth === 0) {
    return `Shown: the whole forest, ${held}.`;
  }
  const node = overview.bars[first].node;
  return `Shown: node ${node}'s subtree, at depth ${depth}, ${held} (${percentOf(size, overview.nodes)}).`;
}

export { Overview, tipFor, shownFor };
