// The drawing in the page as the script moves it: the nodes away from home, the path lit, the
// nodes of a path drawn for the moment, and the edges drawn from where the nodes stand. It owns
// that state; the tiles own the elements.

import { PILL_HEIGHT, ROW_HEIGHT } from './layout.js';
import { edgePath, edgePaths, layerMarkup, shapeStyle } from './markup.js';
import { gathered, straightened, subtreeSpans } from './straightening.js';
import { pillElement } from './tiles.js';
import { childListsOf, firstDrawn, indexAmong } from './trees.js';
import { withThousands } from './words.js';

// A path asked about is drawn, and lit, up to this many nodes from the node asked, and as many
// from where the drawing meets it: the rest of a long one is listed, not drawn.
const PATH_DRAWN_MOST = 1000;

// Draws the drawing in the page's #forest, at a scale of 1.
function drawForest(document, forest, drawing, layout) {
  forest.innerHTML = layerMarkup(layout);
  let style = document.getElementById('shapes');
  if (style === null) {
    style = document.createElement('style');
    style.id = 'shapes';
    document.head.append(style);
  }
  style.textContent = shapeStyle(layout.geometry);
  Object.assign(forest.dataset, {
    width: layout.width,
    height: layout.height,
    pillHeight: PILL_HEIGHT,
    columnWidth: layout.geometry.columnWidth,
  });
  forest.style.cssText = `--s:1;width:calc(${layout.width}px*var(--s));height:calc(${layout.height}px*var(--s))`;
}

// The drawing as the script moves it: the path asked about stands straightened, its nodes
// moved into the column and the tile of the node asked, the other children of its nodes
// gathered near it, and the edges drawn again from where the nodes stand. Where each node
// stands at home is the layout's; its element is had from the tiles.
class Scene {
  // onHeight(height) is told of each change of the drawing's height.
  constructor(document, forest, drawing, layout, tiles, onHeight = () => {}) {
    this.onHeight = onHeight;
    this.document = document;
    this.forest = forest;
    this.drawing = drawing;
    this.layout = layout;
    this.tiles = tiles;
    this.half = PILL_HEIGHT / 2;
    this.moved = new Map(); // by node, where it stands away from home
    this.lit = new Set(); // the nodes of the path asked about
    this.added = []; // the nodes of a path drawn for the moment, not by the page
    this.addedPlace = new Map();
    this.addedElement = new Map();
    this.covered = null; // the mark they stand in the place of
    this.gapElement = null; // the row that stands for the nodes of a long path not drawn
    this.straight = null;
    this.edgesStale = false; // the edges wait to be drawn again
    this.height = layout.height;
    this.layer = forest.querySelector('svg.layer');
    this.paths = {
      plain: forest.querySelector('path.edges:not(.looked):not(.to-hidden)'),
      looked: forest.querySelector('path.edges.looked'),
      toHidden: forest.querySelector('path.edges.to-hidden'),
    };
    const { count } = layout;
    this.marks = [];
    layout.markParent.forEach((parent, m) => {
      if (parent < 0) return;
      const item = count + m;
      this.marks.push({
        parent: drawing.nodes[parent],
        at: { x: layout.x[item], y: layout.y[item] },
        item,
      });
    });
    this.markOf = new Map(this.marks.map((mark) => [mark.parent, mark]));
    // Each node's children, ascending, by index.
    ({ childStart: this.childStart, children: this.children } = childListsOf(drawing.parentIndex));
    this.spans = null; // made at the first straightening
    this.labLinks = []; // [node, parent before, parent now] of the laboratory's last change
    tiles.whenMade((items) => this.fitMade(items));
  }

  indexOf(node) {
    return indexAmong(this.drawing.nodes, node);
  }

  // Whether the node is drawn, by the page or for the moment.
  has(node) {
    return this.indexOf(node) >= 0 || this.addedPlace.has(node);
  }

  // Where a drawn node stands now, and at home.
  placeOf(node) {
    return this.moved.get(node) ?? this.home(node);
  }

  home(node) {
    const i = this.indexOf(node);
    return i >= 0 ? { x: this.layout.x[i], y: this.layout.y[i] } : this.addedPlace.get(node);
  }

  // The element of a drawn node, its tile made if it was not.
  elementOf(node) {
    if (this.addedElement.has(node)) return this.addedElement.get(node);
    const i = this.indexOf(node);
    return this.tiles.elementOf(i);
  }

  // The items of a tile just made: a node moved away goes where it stands, a node of the path
  // asked about is lit, and the mark that added nodes cover is hidden.
  fitMade(items) {
    for (const item of items) {
      if (item >= this.layout.count) {
        if (this.covered !== null && item === this.covered.item) {
          this.tiles.madeElement(item).style.display = 'none';
        }
        continue;
      }
      const node = this.drawing.nodes[item];
      if (this.lit.has(node)) this.tiles.madeElement(item).classList.add('on-path');
      if (this.moved.has(node)) this.standAt(node, this.moved.get(node));
    }
  }

  // Lights the nodes of the path asked about, and only them.
  setLit(path) {
    for (const node of this.lit) {
      if (this.has(node)) this.elementOf(node).classList.remove('on-path');
    }
    this.lit = new Set(path);
    for (const node of path) this.elementOf(node).classList.add('on-path');
  }

  // A drawn node's children, ascending.
  childrenOf(node) {
    const i = this.indexOf(node);
    if (i < 0) return [];
    const { nodes } = this.drawing;
    return Array.from(
      this.children.subarray(this.childStart[i], this.childStart[i + 1]),
      (c) => nodes[c],
    );
  }

  spanOf(node) {
    if (this.spans === null) {
      const { layout } = this;
      const rootY = layout.geometry.y(0);
      const depth = Int32Array.from(layout.y.subarray(0, layout.count), (y) =>
        Math.round((y - rootY) / ROW_HEIGHT),
      );
      this.spans = subtreeSpans(
        this.drawing.parentIndex,
        layout.x,
        depth,
        layout.markParent,
        layout.x.subarray(layout.count),
      );
    }
    const i = this.indexOf(node);
    return { low: this.spans.low[i], high: this.spans.high[i] };
  }

  // Draws the nodes of a path, node to root, that the page does not draw, where it can: in
  // the column of the mark under the lowest node of it drawn, which stands for them, from the
  // mark's row down. That column is that node's alone, below it, so they meet no other node.
  // Returns the path as it is drawn now: whole, or from its first node drawn.
  drawUndrawn(path, parentOf) {
    this.removeAdded();
    const first = firstDrawn(path, (node) => this.has(node));
    const mark = first > 0 ? this.markOf.get(path[first]) : undefined;
    if (mark === undefined) return this.drawnPartOf(path);
    // On a long path, the nodes nearest the node asked, and a row that stands for the rest.
    const shown = Math.min(first, PATH_DRAWN_MOST);
    const gap = first > shown ? 1 : 0;
    const top = this.home(path[first]).y;
    const step = mark.at.y - top;
    this.setHeight(Math.max(this.height, top + (shown + gap + 1) * step));
    for (let i = shown - 1; i >= 0; --i) {
      const node = path[i];
      const element = pillElement(this.document, 'n added', String(node));
      element.dataset.node = String(node);
      element.dataset.parent = String(parentOf(node));
      const place = { x: mark.at.x, y: top + (shown + gap - i) * step };
      this.addedElement.set(node, element);
      this.addedPlace.set(node, place);
      this.added.push(node);
      this.standAt(node, place);
    }
    if (gap === 1) {
      // The row that stands for the nodes it leaves out.
      this.gapElement = pillElement(
        this.document,
        'm added gap',
        `\u22ef ${withThousands(first - shown)}`,
      );
      this.gapElement.setAttribute('transform', `translate(${mark.at.x} ${top + step})`);
      this.tiles.pictureAt(mark.at.x, top + step).append(this.gapElement);
    }
    const markElement = this.tiles.madeElement(mark.item);
    if (markElement !== undefined) markElement.style.display = 'none';
    this.covered = mark;
    return [...path.slice(0, shown), ...path.slice(first, first + PATH_DRAWN_MOST)];
  }

  // The part of a path that is drawn, from its first node drawn, up to PATH_DRAWN_MOST nodes.
  drawnPartOf(path) {
    const first = firstDrawn(path, (node) => this.has(node));
    return first < 0 ? [] : path.slice(first, first + PATH_DRAWN_MOST);
  }

  // Takes away the nodes drawn for the moment, and shows the mark they stood for again.
  removeAdded() {
    this.gapElement?.remove();
    this.gapElement = null;
    if (this.added.length === 0) return;
    for (const node of this.added) {
      this.addedElement.get(node).remove();
      this.lit.delete(node);
      this.moved.delete(node);
    }
    this.addedElement.clear();
    this.addedPlace.clear();
    this.added = [];
    const markElement = this.tiles.madeElement(this.covered.item);
    if (markElement !== undefined) markElement.style.display = '';
    this.covered = null;
    this.straight = null;
    this.setHeight(this.layout.height);
  }

  // The drawing as tall as what stands in it: its picture of the edges, and the box they fill.
  setHeight(height) {
    if (height === this.height) return;
    this.height = height;
    this.tiles.setHeight(height);
    for (const layer of this.forest.querySelectorAll('svg.layer')) {
      const box = layer.getAttribute('viewBox').split(' ');
      box[3] = String(height);
      layer.setAttribute('viewBox', box.join(' '));
    }
    this.forest.style.height = `calc(${height}px*var(--s))`;
    this.onHeight(height);
  }

  // Straightens the path given, node to root, the one straightened before going back. Its
  // edges are drawn now, or, given false, left for the caller, which will draw them once the
  // view it brings onto the path has made its tiles: edgesStale says they are due.
  straighten(path, drawEdgesNow = true) {
    if (path[0] === this.straight) return;
    this.straight = path[0];
    const before = [...this.moved.keys()];
    this.moved.clear();
    for (const node of before) this.standAt(node, this.home(node));
    for (const place of straightened(path, (x) => this.placeOf(x)).slice(1)) {
      if (place.x === this.home(place.node).x) continue;
      this.moved.set(place.node, { x: place.x, y: place.y });
      this.standAt(place.node, place);
    }
    const x = this.home(path[0]).x;
    const drawn = (node) => this.indexOf(node) >= 0;
    const children = (node) => (drawn(node) ? this.childrenOf(node) : []);
    const homeOf = (node) => this.home(node);
    const gap = this.layout.geometry.columnWidth;
    for (const place of gathered(path, children, (node) => this.spanOf(node), homeOf, x, gap)) {
      const home = this.home(place.node);
      if (place.x === home.x) continue;
      this.moved.set(place.node, { x: place.x, y: home.y });
      this.standAt(place.node, this.moved.get(place.node));
    }
    if (drawEdgesNow) this.drawEdges();
    else this.edgesStale = true;
  }

  standAt(node, place) {
    const element = this.elementOf(node);
    element.setAttribute('transform', `translate(${place.x} ${place.y})`);
    const picture = this.tiles.pictureAt(place.x, place.y);
    if (element.parentNode !== picture) picture.append(element);
  }

  // The edges of every tile made, from each node to its parent and from it to its children
  // whose tiles are not made, and those of the nodes that stand away from home.
  drawEdges() {
    this.edgesStale = false;
    const { drawing, layout } = this;
    const placed = (item) =>
      item < layout.count
        ? this.placeOf(drawing.nodes[item])
        : { x: layout.x[item], y: layout.y[item] };
    const paths = edgePaths(drawing, layout, this.edgesMade(), placed);
    this.paths.plain.setAttribute('d', paths.plain);
    this.paths.looked.setAttribute('d', paths.looked);
    this.paths.toHidden.setAttribute('d', paths.toHidden);
    this.drawLabLinks();
  }

  // Draws the edges if a straightening left them due.
  drawEdgesIfDue() {
    if (this.edgesStale) this.drawEdges();
  }

  // The edges drawEdges draws, each [child, parent] by index, a mark as its item.
  edgesMade() {
    const { drawing, layout, tiles } = this;
    const { nodes, parentIndex } = drawing;
    const lazy = tiles.isLazy();
    const madeAt = (i) => tiles.isMadeAt(layout.x[i], layout.y[i]);
    const edges = [];
    for (const item of tiles.madeItems()) {
      if (item >= layout.count) {
        const parent = layout.markParent[item - layout.count];
        if (parent >= 0 && !(this.covered !== null && this.covered.item === item)) {
          edges.push([item, parent]);
        }
        continue;
      }
      if (parentIndex[item] !== item) edges.push([item, parentIndex[item]]);
      if (!lazy) continue;
      for (let c = this.childStart[item]; c < this.childStart[item + 1]; ++c) {
        const child = this.children[c];
        if (!madeAt(child) && !this.moved.has(nodes[child])) edges.push([child, item]);
      }
    }
    if (!lazy) return edges;
    for (const node of this.moved.keys()) {
      const i = this.indexOf(node);
      if (i >= 0 && !madeAt(i) && parentIndex[i] !== i) edges.push([i, parentIndex[i]]);
    }
    return edges;
  }

  // Shows what the laboratory's last operation did: the links it changed, each [node, parent
  // before, parent now], and the nodes it walked, those drawn.
  setLabLinks(links, walked = []) {
    for (const node of this.walked ?? []) this.elementOf(node).classList.remove('walked');
    for (const node of this.wasParents ?? []) this.elementOf(node).classList.remove('was-parent');
    this.walked = walked.filter((node) => this.has(node));
    for (const node of this.walked) this.elementOf(node).classList.add('walked');
    this.wasParents = links.map((link) => link[1]).filter((node) => this.has(node));
    for (const node of this.wasParents) this.elementOf(node).classList.add('was-parent');
    this.labLinks = links;
    this.drawLabLinks();
  }

  // The links the laboratory's last operation changed, for the nodes drawn: each node's place,
  // and its parent's before and now.
  labLinksDrawn() {
    const shown = this.labLinks.filter((link) => link.every((node) => this.has(node)));
    return shown.map(([node, old, parent]) => ({
      at: this.placeOf(node),
      was: this.placeOf(old),
      now: this.placeOf(parent),
    }));
  }

  // Dashed to the parent each had, solid to the one it has now.
  drawLabLinks() {
    const links = this.labLinksDrawn();
    const was = links.map((link) => edgePath(link.at, link.was, this.half)).join('');
    const now = links.map((link) => edgePath(link.at, link.now, this.half)).join('');
    this.forest.querySelector('#lab-was').setAttribute('d', was);
    this.forest.querySelector('#lab-now').setAttribute('d', now);
  }

  // The drawing and its layout, as they were given.
  drawn() {
    return { drawing: this.drawing, layout: this.layout };
  }

  // The nodes that stand away from home, with where they stand.
  movedPlaces() {
    return new Map(this.moved);
  }

  // The nodes of the path asked about.
  litNodes() {
    return new Set(this.lit);
  }

  // The nodes of a path drawn for the moment, each with its place and its parent's.
  addedNodes() {
    return this.added.map((node) => ({
      node,
      at: this.placeOf(node),
      parentAt: this.placeOf(Number(this.addedElement.get(node).dataset.parent)),
    }));
  }

  // The marks under drawn nodes that stand in view, not covered by nodes drawn for the moment:
  // each with its place and its parent's.
  marksShown() {
    return this.marks
      .filter((mark) => mark !== this.covered)
      .map((mark) => ({ at: mark.at, parentAt: this.placeOf(mark.parent) }));
  }
}

export { drawForest, Scene };
