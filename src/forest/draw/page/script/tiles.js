// The drawing's elements in tiles, each made when it is first needed. It owns the tiles and
// the elements made.

import { ROW_HEIGHT } from './layout.js';
import { markMarkup, nodeMarkup } from './markup.js';

// The drawing's elements, in tiles of TILE_WIDTH by TILE_HEIGHT pixels, each a picture of its
// own that the browser lays out and paints only while it is in view, and that is made when it
// is first needed: all of them at once for a drawing of up to NODES_MADE_AT_ONCE nodes, else
// as they come into view, or a node of theirs is asked about. Each node and mark is made once,
// in the tile of its place in the layout; a node moved stands in the tile of where it is.
const TILE_WIDTH = 1024;
const TILE_HEIGHT = 1024;
const NODES_MADE_AT_ONCE = 10000;

// The tile of a point, numbered row by row, columns tiles to a row.
function tileAt(columns, x, y) {
  return Math.floor(y / TILE_HEIGHT) * columns + Math.floor(x / TILE_WIDTH);
}

// The part of the drawing a tile shows: its own, and past it far enough for the pills of its
// nodes, within the drawing, whose height is given.
function tileBox(layout, columns, key, height) {
  const column = key % columns;
  const row = Math.floor(key / columns);
  const reach = layout.geometry.columnWidth;
  return {
    left: Math.max(0, column * TILE_WIDTH - reach),
    right: Math.min(layout.width, (column + 1) * TILE_WIDTH + reach),
    top: Math.max(0, row * TILE_HEIGHT - ROW_HEIGHT),
    bottom: Math.min(height, (row + 1) * TILE_HEIGHT + ROW_HEIGHT),
  };
}

class Tiles {
  // Lazy, tiles are made as they come into view whatever the count.
  constructor(document, forest, drawing, layout, lazy = false) {
    this.document = document;
    this.forest = forest;
    this.drawing = drawing;
    this.layout = layout;
    this.height = layout.height;
    this.columns = Math.floor(layout.width / TILE_WIDTH) + 1;
    this.itemsOf = new Map(); // by tile: the items whose place lies in it
    for (let item = 0; item < layout.x.length; ++item) {
      const key = this.keyAt(layout.x[item], layout.y[item]);
      const items = this.itemsOf.get(key);
      if (items === undefined) this.itemsOf.set(key, [item]);
      else items.push(item);
    }
    this.pictures = new Map(); // by tile, once made
    this.elements = new Map(); // by item, once made
    this.madeListeners = []; // told of the items of each tile made
    this.lazy = lazy || layout.count > NODES_MADE_AT_ONCE;
    if (!this.lazy) for (const key of this.itemsOf.keys()) this.make(key);
  }

  // Whether tiles are made as they come into view, rather than all at once.
  isLazy() {
    return this.lazy;
  }

  // Tells listener(items) of the items of each tile made from now on.
  whenMade(listener) {
    this.madeListeners.push(listener);
  }

  // The element of an item, undefined while its tile is not made.
  madeElement(item) {
    return this.elements.get(item);
  }

  // The element of an item, its tile made if it was not.
  elementOf(item) {
    if (!this.elements.has(item)) this.make(this.keyAt(this.layout.x[item], this.layout.y[item]));
    return this.elements.get(item);
  }

  // Every element made, with its item.
  madeElements() {
    return this.elements.entries();
  }

  // Whether the tile that holds the point is made.
  isMadeAt(x, y) {
    return this.pictures.has(this.keyAt(x, y));
  }

  // The items of every tile made.
  *madeItems() {
    for (const [key, items] of this.itemsOf) if (this.pictures.has(key)) yield* items;
  }

  // The height the tiles reach down to, which a path drawn for the moment can stretch.
  setHeight(height) {
    this.height = Math.max(height, this.layout.height);
  }

  keyAt(x, y) {
    return tileAt(this.columns, x, y);
  }

  // The picture of the tile that holds the point, made if it was not.
  pictureAt(x, y) {
    return this.make(this.keyAt(x, y));
  }

  make(key) {
    const made = this.pictures.get(key);
    if (made !== undefined) return made;
    const { drawing, layout } = this;
    const { left, top, right, bottom } = tileBox(layout, this.columns, key, this.height);
    const items = (this.itemsOf.get(key) ?? []).filter((item) => !this.elements.has(item));
    const markup = items.map((item) =>
      item < layout.count
        ? nodeMarkup(drawing, layout, item)
        : markMarkup(drawing, layout, item - layout.count),
    );
    const tile = this.document.createElement('div');
    tile.className = 'tile';
    const px = (length) => `calc(${length}px*var(--s))`;
    tile.style.cssText =
      `left:${px(left)};top:${px(top)};width:${px(right - left)};` + `height:${px(bottom - top)}`;
    tile.innerHTML =
      `<svg viewBox="${left} ${top} ${right - left} ${bottom - top}" ` +
      `preserveAspectRatio="none">${markup.join('')}</svg>`;
    const picture = tile.firstChild;
    this.forest.append(tile);
    this.pictures.set(key, picture);
    items.forEach((item, i) => this.elements.set(item, picture.children[i]));
    for (const listener of this.madeListeners) listener(items);
    return picture;
  }

  // Makes every tile with items that the part of the drawing given reaches. Whether any was
  // made.
  makeIn(left, top, right, bottom) {
    let made = false;
    const rows = [
      Math.floor((top - ROW_HEIGHT) / TILE_HEIGHT),
      (bottom + ROW_HEIGHT) / TILE_HEIGHT,
    ];
    const columns = [
      Math.floor((left - TILE_WIDTH / 4) / TILE_WIDTH),
      (right + TILE_WIDTH / 4) / TILE_WIDTH,
    ];
    for (let row = Math.max(rows[0], 0); row <= rows[1]; ++row) {
      for (
        let column = Math.max(columns[0], 0);
        column <= columns[1] && column < this.columns;
        ++column
      ) {
        const key = row * this.columns + column;
        if (this.pictures.has(key) || !this.itemsOf.has(key)) continue;
        this.make(key);
        made = true;
      }
    }
    return made;
  }
}

// A pill drawn for the moment, of the class given, labelled.
function pillElement(document, className, label) {
  const svg = 'http://www.w3.org/2000/svg';
  const element = document.createElementNS(svg, 'g');
  element.setAttribute('class', className);
  element.append(document.createElementNS(svg, 'rect'));
  const text = document.createElementNS(svg, 'text');
  text.textContent = label;
  element.append(text);
  return element;
}

export { pillElement, TILE_WIDTH, TILE_HEIGHT, NODES_MADE_AT_ONCE, tileAt, tileBox, Tiles };
