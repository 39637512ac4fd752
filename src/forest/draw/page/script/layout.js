// Where every node of a drawing stands, in pixels: the trees laid out side by side, the marks
// of what is not drawn, and the measures of a pill and a row. Pure: it owns no state.

import { childListsOf } from './trees.js';
import { withThousands } from './words.js';

// Where every node of a forest stands, as the page lays trees out: roots side by side in
// ascending order, one empty column between two trees, each node's children under it in
// ascending order. Every leaf has a column of its own, taken in that order, and every other
// node stands midway between its first and its last child, so the nodes of a subtree lie
// within the columns of its leaves, two nodes of a row are a column apart or more, and no
// edge crosses another. Columns are counted in halves, so that a parent midway between two
// columns still stands on a whole number. In typed arrays, in time and memory linear in the
// nodes however deep the trees: by passes over the nodes in order where every parent lies at
// or above its node, else by a walk with a stack of its own.
function layOut(parents) {
  for (let x = 0; x < parents.length; ++x) {
    if (parents[x] < x) return layOutByWalk(parents);
  }
  return layOutAbove(parents);
}

// The layout of a forest whose every parent lies at or above its node, as unionfind wires
// them, by passes over the nodes in order, which keep to the arrays' order far more than a
// walk down the trees does (a third of the walk's time at a million nodes). Each node's
// leaves are counted children first; each node's first leaf placed parents first, the roots
// side by side a column apart, a node's children taking its leaves from the right, the
// largest number first; then the columns, children first.
function layOutAbove(parents) {
  const n = parents.length;
  const hasChildren = new Uint8Array(n);
  for (let x = 0; x < n; ++x) if (parents[x] !== x) hasChildren[parents[x]] = 1;
  const leaves = new Int32Array(n);
  for (let x = 0; x < n; ++x) {
    if (hasChildren[x] === 0) leaves[x] += 1;
    if (parents[x] !== x) leaves[parents[x]] += leaves[x];
  }
  const firstLeaf = new Int32Array(n);
  const placed = new Int32Array(n); // by node: the first leaf its children placed so far take
  const depth = new Int32Array(n);
  let nextLeaf = 0;
  let trees = 0;
  for (let root = 0; root < n; ++root) {
    if (parents[root] !== root) continue;
    if (trees++ > 0) nextLeaf += 1;
    firstLeaf[root] = nextLeaf;
    nextLeaf += leaves[root];
  }
  for (let x = n - 1; x >= 0; --x) {
    const parent = parents[x];
    if (parent !== x) {
      placed[parent] -= leaves[x];
      firstLeaf[x] = placed[parent];
      depth[x] = depth[parent] + 1;
    }
    placed[x] = firstLeaf[x] + leaves[x];
  }
  const halfColumn = new Float64Array(n);
  const firstChild = new Float64Array(n).fill(-1); // by node: its first child's column
  const lastChild = new Float64Array(n);
  for (let x = 0; x < n; ++x) {
    const column =
      hasChildren[x] === 0 ? 2 * firstLeaf[x] : Math.floor((firstChild[x] + lastChild[x]) / 2);
    halfColumn[x] = column;
    const parent = parents[x];
    if (parent === x) continue;
    if (firstChild[parent] < 0) firstChild[parent] = column;
    lastChild[parent] = column;
  }
  return { halfColumn, depth, columns: nextLeaf, trees };
}

// The layout of any forest, by a walk down its trees.
function layOutByWalk(parents) {
  const n = parents.length;
  const { childStart, children } = childListsOf(parents);

  const halfColumn = new Float64Array(n);
  const depth = new Int32Array(n);
  const stack = new Int32Array(n); // the nodes walked down to, and the next child of each
  const nextChild = new Int32Array(n);
  let nextLeaf = 0;
  let trees = 0;
  for (let root = 0; root < n; ++root) {
    if (parents[root] !== root) continue;
    if (trees++ > 0) nextLeaf += 2;
    let top = 0;
    stack[0] = root;
    nextChild[0] = childStart[root];
    while (top >= 0) {
      const node = stack[top];
      if (nextChild[top] < childStart[node + 1]) {
        const child = children[nextChild[top]++];
        depth[child] = depth[node] + 1;
        stack[++top] = child;
        nextChild[top] = childStart[child];
        continue;
      }
      const first = childStart[node];
      const last = childStart[node + 1] - 1;
      if (last < first) {
        halfColumn[node] = nextLeaf;
        nextLeaf += 2;
      } else {
        halfColumn[node] = Math.floor(
          (halfColumn[children[first]] + halfColumn[children[last]]) / 2,
        );
      }
      --top;
    }
  }
  return { halfColumn, depth, columns: nextLeaf / 2, trees };
}

/**
 * The layout: where each item of a drawing stands, its nodes by index, then its marks.
 * @typedef {object} Layout
 * @property {number} count the nodes drawn; items from count on are marks
 * @property {Float64Array} x
 * @property {Float64Array} y
 * @property {Int32Array} markParent each mark's node's index, -1 for a tree left out
 * @property {Float64Array} markCount the nodes each mark stands for
 * @property {object} geometry the measures of a pill, a mark and a column (geometryFor)
 * @property {number} width
 * @property {number} height
 */

// The measures of the drawing, in pixels: every node a pill wide enough for the largest number
// drawn, every mark for the longest count, "+ 4,512", and a column a pill and a gap wide.
const PILL_HEIGHT = 24;
const ROW_HEIGHT = 40;
const MARGIN = 24;
const RING = 5; // how far a root's ring stands out
function geometryFor(largestNode, longestMark) {
  const pillWidth = Math.max(PILL_HEIGHT, 8 * String(Math.max(largestNode, 0)).length + 12);
  const markWidth = 7 * longestMark + 12;
  const columnWidth = Math.max(pillWidth + 2 * RING, markWidth) + 6;
  return {
    pillWidth,
    markWidth,
    columnWidth,
    x: (halfColumn) =>
      MARGIN + RING + Math.floor(pillWidth / 2) + Math.floor((halfColumn * columnWidth) / 2),
    y: (depth) => MARGIN + RING + PILL_HEIGHT / 2 + depth * ROW_HEIGHT,
  };
}

// The drawing laid out as the page draws it: each drawn node where layOut puts it, a mark for
// the nodes under a node not drawn as one more leaf after its last child, and the marks of the
// trees left out in the row of roots after the trees drawn. Places in pixels: the nodes', by
// index, then the marks', in x and y; each mark's parent's index, -1 for a tree left out.
function layOutDrawing(drawing) {
  const { nodes, parentIndex, hidden, trees } = drawing;
  const count = nodes.length;
  let under = 0;
  for (let i = 0; i < count; ++i) if (hidden[i] > 0) ++under;
  // A mark is laid out as a node of its own, numbered after every node, so that it comes
  // after its parent's children.
  const parents = new Int32Array(count + under);
  parents.set(parentIndex);
  const markParent = new Int32Array(under + trees.length).fill(-1);
  const markCount = new Float64Array(under + trees.length);
  let most = 0;
  for (let i = 0, m = 0; i < count; ++i) {
    if (hidden[i] <= 0) continue;
    parents[count + m] = i;
    markParent[m] = i;
    markCount[m++] = hidden[i];
    most = Math.max(most, hidden[i]);
  }
  trees.forEach((tree, t) => {
    markCount[under + t] = tree.nodes;
    most = Math.max(most, tree.nodes);
  });
  const laid = layOut(parents);
  let lastColumn = -4;
  for (let x = 0; x < parents.length; ++x) lastColumn = Math.max(lastColumn, laid.halfColumn[x]);
  const geometry = geometryFor(
    count > 0 ? nodes[count - 1] : 0,
    most === 0 ? 0 : withThousands(most).length + 2,
  );
  const items = count + markParent.length;
  const x = new Float64Array(items);
  const y = new Float64Array(items);
  let width = 0;
  let height = 0;
  for (let item = 0; item < items; ++item) {
    const inTree = item < parents.length;
    x[item] = geometry.x(
      inTree ? laid.halfColumn[item] : lastColumn + 4 + 2 * (item - parents.length),
    );
    y[item] = geometry.y(inTree ? laid.depth[item] : 0);
    width = Math.max(width, x[item]);
    height = Math.max(height, y[item]);
  }
  width += Math.floor(geometry.columnWidth / 2) + MARGIN;
  height += PILL_HEIGHT / 2 + RING + MARGIN;
  return { count, x, y, markParent, markCount, geometry, width, height };
}

// The smallest box around points, by one loop: a path can be longer than a call takes
// arguments.
function boundsOf(points) {
  const box = { minX: Infinity, maxX: -Infinity, minY: Infinity, maxY: -Infinity };
  for (const p of points) {
    box.minX = Math.min(box.minX, p.x);
    box.maxX = Math.max(box.maxX, p.x);
    box.minY = Math.min(box.minY, p.y);
    box.maxY = Math.max(box.maxY, p.y);
  }
  return box;
}

export {
  layOut,
  layOutAbove,
  layOutByWalk,
  PILL_HEIGHT,
  ROW_HEIGHT,
  MARGIN,
  RING,
  geometryFor,
  layOutDrawing,
  boundsOf,
};
