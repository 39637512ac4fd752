// The script of the page unionfind-forest --html writes: it answers "which root?" as
// unionfind does, lights the path to the root up, and pans and zooms the drawing. The rules
// below are unionfind's own, and so are its words, which the page holds as data (#phrases);
// the page works without this script, only less. It is a module, and leaves no globals.

const INT_MAX = 2147483647;
const INT_MIN = -2147483648;
const MAX_WORD_LENGTH = 4096;
const SHOWN_LENGTH = 40;
const DEPTH_SCALE_WIDTH = 26; // the overview's column of depths, left of its bars
// A path asked about stands whole in the frame up to this many nodes, each label legible; a
// longer one from the asked node up, the frame scrolling along the rest.
const PATH_NODES_IN_FRAME = 16;
const PACKED_DIGITS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
// Each character's digit, by its code, -1 for a character of no digit.
const DIGIT_OF = new Int8Array(128).fill(-1);
for (let i = 0; i < PACKED_DIGITS.length; ++i) DIGIT_OF[PACKED_DIGITS.charCodeAt(i)] = i;

// A word as unionfind's messages show it: quoted, its first 40 bytes, bytes that a terminal
// would act on written as \xHH, and every byte past ASCII too, as unionfind reads no locale.
function shown(word) {
  const bytes = new TextEncoder().encode(word);
  let text = '"';
  for (const byte of bytes.subarray(0, SHOWN_LENGTH)) {
    const plain = byte >= 0x20 && byte < 0x7f && byte !== 0x22 && byte !== 0x5c;
    text += plain ? String.fromCharCode(byte) : '\\x' + byte.toString(16).padStart(2, '0');
  }
  return text + (bytes.length > SHOWN_LENGTH ? '..."' : '"');
}

// What a word means where unionfind expects a number: an optional sign and decimal digits,
// as the whole word ("+5" is 5, "007" is 7; "12abc", "1.5", "0x10" and "--3" are not).
function readWordAsInt(word) {
  const parts = /^([+-]?)([0-9]+)$/.exec(word);
  if (parts === null || new TextEncoder().encode(word).length > MAX_WORD_LENGTH) {
    return { kind: 'notANumber' };
  }
  const digits = parts[2].replace(/^0+(?=.)/, '');
  const value = (parts[1] === '-' ? -1 : 1) * (digits.length > 10 ? Infinity : Number(digits));
  if (value > INT_MAX || value < INT_MIN) return { kind: 'beyondInt' };
  return { kind: 'number', value: value === 0 ? 0 : value };
}

// The words of a line, split at white space as unionfind splits its input.
function wordsOf(text) {
  return text.split(/[ \t\n\v\f\r]+/).filter((word) => word !== '');
}

// The line unionfind writes for a typed word, on a forest of `nodes` nodes whose roots
// rootOf(node) gives (null for a node the page does not draw), and the node answered; the
// words are the phrases the page holds.
function answerFor(word, nodes, rootOf, phrases) {
  const p = phrases;
  const accepted = nodes === 0 ? p.noNodes : `${p.nodesAccepted}${nodes - 1}`;
  const refused = (text) => ({ line: `${p.programName}: ${text}${accepted}`, node: null });
  const typed = readWordAsInt(word);
  if (typed.kind === 'notANumber') return refused(`${shown(word)}${p.notANodeNumber}`);
  if (typed.kind === 'beyondInt' || typed.value < 0 || typed.value >= nodes) {
    return refused(`${p.outOfRangeOpening}${shown(word)}${p.outOfRangeClosing}`);
  }
  const root = rootOf(typed.value);
  if (root === null) {
    return { line: `${p.notDrawnOpening}${typed.value}${p.notDrawnClosing}`, node: null };
  }
  const line = `${p.answerOpening}${typed.value}${p.answerMiddle}${root}${p.answerClosing}`;
  return { line, node: typed.value };
}

// Numbers read from a run of bits, lowest first, six a character of the URL-safe base-64
// alphabet, each number in as many bits as it is asked for (up to 31).
class BitReader {
  constructor(text) {
    this.text = text;
    this.next = 0;
    // The bits read but not yet taken, as a number: at most 31 + 5 of them, so it is exact.
    this.pending = 0;
    this.pendingBits = 0;
  }

  // The next number of that many bits, or -1 where the text ends first or holds another
  // character.
  take(bits) {
    while (this.pendingBits < bits) {
      const code = this.next < this.text.length ? this.text.charCodeAt(this.next++) : -1;
      const digit = code >= 0 && code < 128 ? DIGIT_OF[code] : -1;
      if (digit < 0) return -1;
      this.pending += digit * 2 ** this.pendingBits;
      this.pendingBits += 6;
    }
    const value = this.pending % 2 ** bits;
    this.pending = (this.pending - value) / 2 ** bits;
    this.pendingBits -= bits;
    return value;
  }
}

// The bits it takes to write every number from 0 to largest.
function bitsFor(largest) {
  return largest <= 0 ? 0 : 32 - Math.clz32(largest);
}

// Every node's parent, as the page packs them, node after node: packed "above", node i's
// parent less i, in the bits that N - 1 - i needs; packed "fixed", each parent in the bits
// that N - 1 needs. Null for a text that does not hold a forest of that many nodes.
function unpackParents(text, nodes, packing) {
  const reader = new BitReader(text);
  const parents = new Int32Array(nodes);
  const above = packing === 'above';
  for (let i = 0; i < nodes; ++i) {
    const value = reader.take(bitsFor(above ? nodes - 1 - i : nodes - 1));
    const parent = above ? i + value : value;
    if (value < 0 || parent >= nodes) return null;
    parents[i] = parent;
  }
  return parents;
}

// The nodes from a node up to its root.
function pathOf(node, parentOf) {
  const path = [node];
  for (let x = node; parentOf(x) !== x; x = parentOf(x)) path.push(parentOf(x));
  return path;
}

// What the list of a path says before its nodes: how many links the lookup followed.
function linksFollowed(path, phrases) {
  const links = path.length - 1;
  return `${links}${links === 1 ? phrases.oneLinkFollowed : phrases.linksFollowed}`;
}

// The edges between pairs of points, each from the top of a child to the bottom of its parent.
function edgesBetween(pairs, halfHeight) {
  const parts = [];
  for (const [from, to] of pairs) {
    parts.push(`M${from.x} ${from.y - halfHeight}L${to.x} ${to.y + halfHeight}`);
  }
  return parts.join('');
}

// The edges of a path, from each node to the next, its parent.
function edgesAlong(points, halfHeight) {
  return edgesBetween(
    points.slice(1).map((to, i) => [points[i], to]),
    halfHeight,
  );
}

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

// Each node's children, ascending, from children[childStart[node]] to the one before
// children[childStart[node + 1]], in two typed arrays made in linear time.
function childListsOf(parents) {
  const n = parents.length;
  const childStart = new Int32Array(n + 1);
  for (let x = 0; x < n; ++x) if (parents[x] !== x) ++childStart[parents[x] + 1];
  for (let x = 0; x < n; ++x) childStart[x + 1] += childStart[x];
  const children = new Int32Array(Math.max(childStart[n], 1));
  const filled = childStart.slice(0, n);
  for (let x = 0; x < n; ++x) if (parents[x] !== x) children[filled[parents[x]]++] = x;
  return { childStart, children };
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

// The nodes a page draws, as it packs them (#drawn-nodes), in typed arrays: each node drawn,
// ascending, its parent's index among them, the nodes under it not drawn, and its kind (0, 1
// on a lookup's path, 2 looked up); then the trees left out whole, { root, nodes }, root -1
// for the rest of them. listed says whether the page lists the drawn nodes' parents, else
// carried holds every node's. Null for a text that does not hold a drawing.
function readDrawing(text, listed, carried) {
  const numbers = unpacked(text);
  let at = 0;
  const next = () => (at < numbers.length ? numbers[at++] : NaN);
  const count = next();
  const treeCount = next();
  if (!(count >= 0 && treeCount >= 0)) return null;
  const nodes = new Int32Array(count);
  const parentIndex = new Int32Array(count);
  const hidden = new Float64Array(count);
  const kind = new Uint8Array(count);
  let node = -1;
  for (let i = 0; i < count; ++i) {
    node += next() + 1;
    nodes[i] = node;
    if (listed) {
      const step = next();
      parentIndex[i] = i + (step % 2 === 0 ? step / 2 : -(step + 1) / 2);
    }
    const value = next();
    kind[i] = value % 3;
    hidden[i] = (value - kind[i]) / 3;
  }
  const trees = [];
  for (let t = 0; t < treeCount; ++t) trees.push({ root: next() - 1, nodes: next() });
  if (Number.isNaN(node + trees.reduce((sum, tree) => sum + tree.root + tree.nodes, 0))) {
    return null;
  }
  if (!listed) {
    for (let i = 0; i < count; ++i) parentIndex[i] = indexAmong(nodes, carried[nodes[i]]);
  }
  for (let i = 0; i < count; ++i) {
    if (!(parentIndex[i] >= 0 && parentIndex[i] < count)) return null;
  }
  return { nodes, parentIndex, hidden, kind, trees };
}

// Where a node stands among the ascending nodes given, -1 where it is not among them.
function indexAmong(nodes, node) {
  let low = 0;
  let high = nodes.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (nodes[middle] < node) low = middle + 1;
    else high = middle;
  }
  return nodes[low] === node ? low : -1;
}

// The measures of the drawing, in pixels: every node a pill wide enough for the largest number
// drawn, every mark for the longest count, "+ 4,512", and a column a pill and a gap wide.
const PILL_HEIGHT = 24;
const ROW_HEIGHT = 40;
const MARGIN = 24;
const RING = 5; // how far a root's ring stands out
const TILE_WIDTH = 1024;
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

// The markup of a drawn node: its pill, a root's ring, and its number; classed as a lookup's
// or as on a lookup's path.
function nodeMarkup(drawing, layout, i) {
  const node = drawing.nodes[i];
  const parent = drawing.nodes[drawing.parentIndex[i]];
  const root = parent === node;
  const kind = ['', ' path', ' looked'][drawing.kind[i]];
  return (
    `<g class="n${root ? ' root' : ''}${kind}" data-node="${node}" data-parent="${parent}" ` +
    `transform="translate(${layout.x[i]} ${layout.y[i]})">${root ? '<rect class="ring"/>' : ''}` +
    `<rect/><text>${node}</text></g>`
  );
}

// The markup of a mark: the nodes under a drawn node that are not drawn, or a tree left out.
function markMarkup(drawing, layout, m) {
  const count = layout.markCount[m];
  const parentIndex = layout.markParent[m];
  const parent = parentIndex < 0 ? '' : String(drawing.nodes[parentIndex]);
  const label = `+ ${withThousands(count)}`;
  const nodes = count === 1 ? ' node' : ' nodes';
  const treeRoot =
    parentIndex < 0 ? drawing.trees[m - (layout.markParent.length - drawing.trees.length)].root : 0;
  let title = `${label}${nodes} under ${parent} not drawn`;
  if (parentIndex < 0) {
    title =
      treeRoot >= 0
        ? `the tree of root ${treeRoot}, ${withThousands(count)}${nodes}, not drawn`
        : `the other trees left out, ${withThousands(count)}${nodes}`;
  }
  const item = layout.count + m;
  return (
    `<g class="m" data-hidden="${count}" data-parent="${parent}" ` +
    `transform="translate(${layout.x[item]} ${layout.y[item]})"><title>${title}</title>` +
    `<rect/><text>${label}</text></g>`
  );
}

// The rules of the page's style that measure every node, ring and mark.
function shapeStyle(geometry) {
  const w = geometry.pillWidth;
  const h = PILL_HEIGHT;
  const rule = (selector, left, top, ruleWidth, ruleHeight, rx) =>
    `${selector}{x:${left}px;y:${top}px;width:${ruleWidth}px;height:${ruleHeight}px;rx:${rx}px}`;
  const half = (length) => -Math.floor(length / 2);
  return (
    rule('.n>rect', half(w), half(h), w, h, h / 2) +
    rule('.n>rect.ring', half(w) - RING, half(h) - RING, w + 2 * RING, h + 2 * RING, h / 2 + RING) +
    rule('.m>rect', half(geometry.markWidth), half(h), geometry.markWidth, h, 4)
  );
}

// The edges between items of the layout, each [child, parent] by index (a mark's by its
// item), from the top of the child's pill to the foot of its parent's, where placed(item)
// says they stand: plain ones, those of the lookups' paths, and the dashed ones to marks.
function edgePaths(drawing, layout, edges, placed) {
  const parts = { plain: [], looked: [], toHidden: [] };
  const h = PILL_HEIGHT / 2;
  for (const [child, parent] of edges) {
    const a = placed(child);
    const b = placed(parent);
    let kind = 'toHidden';
    if (child < layout.count) kind = drawing.kind[child] > 0 ? 'looked' : 'plain';
    parts[kind].push(`M${a.x} ${a.y - h}L${b.x} ${b.y + h}`);
  }
  return {
    plain: parts.plain.join(''),
    looked: parts.looked.join(''),
    toHidden: parts.toHidden.join(''),
  };
}

// The drawing's picture of its edges, across it, under the tiles of its nodes: plain ones,
// those of the lookups' paths, the dashed ones to marks, and the lit path's. Every size is in
// pixels times --s, the scale.
function layerMarkup(layout) {
  return (
    `<svg class="layer" viewBox="0 0 ${layout.width} ${layout.height}" preserveAspectRatio="none">` +
    '<path class="edges" d=""/><path class="edges looked" d=""/>' +
    '<path class="edges to-hidden" d=""/><path id="lit" d=""/>' +
    '<path id="lab-was" d=""/><path id="lab-now" d=""/></svg>'
  );
}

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

// Where the nodes of a path, node to root, stand once it is straightened: each in its own row,
// all in the column of the node. Every node of the path stands within the columns of its
// subtree, so it moves past no other node of its row and its edges cross none.
function straightened(path, placeOf) {
  const { x } = placeOf(path[0]);
  return path.map((node) => ({ node, x, y: placeOf(node).y }));
}

// Where the other children of a straightened path's nodes stand: gathered beside the path's
// column x, a column apart, those laid out left of it to its left and the rest to its right, in
// their order; a child whose subtree's span holds x stands at x. A node's children are the only
// nodes of their row within its span, and each child moves only towards x, inside its parent's
// span, so no two nodes meet; and as the children keep their order in their row, and their own
// children stay in their spans, no edges cross. childrenOf(node) lists a node's children,
// spanOf(node) the span of its subtree, { low, high }, placeOf(node) where it stands now, and
// gap is a column's width.
function gathered(path, childrenOf, spanOf, placeOf, x, gap) {
  const onPath = new Set(path);
  const places = [];
  for (const parent of path) {
    const left = [];
    const right = [];
    for (const child of childrenOf(parent)) {
      if (onPath.has(child)) continue;
      const { low, high } = spanOf(child);
      if (high < x) left.push(child);
      else if (low > x) right.push(child);
      else places.push({ node: child, x });
    }
    let next = x;
    for (const child of left.reverse()) {
      next = Math.max(placeOf(child).x, next - gap);
      places.push({ node: child, x: next });
    }
    next = x;
    for (const child of right) {
      next = Math.min(placeOf(child).x, next + gap);
      places.push({ node: child, x: next });
    }
  }
  return places;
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

// The numbers the page holds for the overview, each a run of characters of the URL-safe
// base-64 alphabet: five bits a character, lowest first, a character of 32 and up saying that
// more follow.
function unpacked(text) {
  const numbers = [];
  let number = 0;
  let weight = 1;
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    const digit = code < 128 ? DIGIT_OF[code] : -1;
    if (digit < 0) continue;
    number += (digit % 32) * weight;
    weight *= 32;
    if (digit < 32) {
      numbers.push(number);
      number = 0;
      weight = 1;
    }
  }
  return numbers;
}

// The overview's bars from those numbers, four a bar: its node, its size, the nodes before it
// in its row that are not carried, and its depth times 4 plus 1 on a lookup's path and 2 when
// drawn. The bars come roots first, each node before its children; a node's children stand
// from its left edge and the roots from the forest's, so each bar's left edge, counted in
// nodes, follows from the bars before it.
function overviewBars(numbers) {
  const bars = [];
  const next = [0]; // by depth: where the next bar of that depth stands
  for (let i = 0; i + 3 < numbers.length; i += 4) {
    const depth = Math.floor(numbers[i + 3] / 4);
    const flags = numbers[i + 3] % 4;
    const left = next[depth] + numbers[i + 2];
    bars.push({
      node: numbers[i],
      size: numbers[i + 1],
      depth,
      left,
      onAPath: (flags & 1) !== 0,
      drawn: (flags & 2) !== 0,
    });
    next[depth] = left + numbers[i + 1];
    next[depth + 1] = left;
  }
  return bars;
}

// A number with a comma between each three digits, as the drawing's marks have it.
function withThousands(number) {
  return String(number).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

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

// What the overview's tip says of a bar.
function tipFor(bar, nodes) {
  const share = (100 * bar.size) / nodes;
  const percent = share >= 1 ? share.toFixed(0) : share.toPrecision(2);
  const held = bar.size === 1 ? '1 node' : `${withThousands(bar.size)} nodes`;
  const drawn = bar.drawn ? 'drawn' : 'not drawn';
  return `Node ${bar.node}, depth ${bar.depth}: its subtree holds ${held}, ${percent}% of the forest; ${drawn}.`;
}

// The drawing's elements, in tiles of TILE_WIDTH by TILE_HEIGHT pixels, each a picture of its
// own that the browser lays out and paints only while it is in view, and that is made when it
// is first needed: all of them at once for a drawing of up to NODES_MADE_AT_ONCE nodes, else
// as they come into view, or a node of theirs is asked about. Each node and mark is made once,
// in the tile of its place in the layout; a node moved stands in the tile of where it is.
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
  constructor(document, forest, drawing, layout) {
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
    this.onMade = null; // told of the items of each tile made
    this.lazy = layout.count > NODES_MADE_AT_ONCE;
    if (!this.lazy) for (const key of this.itemsOf.keys()) this.make(key);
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
    if (this.onMade !== null) this.onMade(items);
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

// The span of columns of every subtree drawn, by index: from the leftmost to the rightmost of
// its nodes and of the marks under them, in the layout's x. Children before parents, by their
// depths counted apart, so that the time is linear in the nodes.
function subtreeSpans(parentIndex, x, depth, markParent, markX) {
  const n = parentIndex.length;
  const low = Float64Array.from(x.subarray(0, n));
  const high = Float64Array.from(x.subarray(0, n));
  markParent.forEach((parent, m) => {
    if (parent < 0) return;
    low[parent] = Math.min(low[parent], markX[m]);
    high[parent] = Math.max(high[parent], markX[m]);
  });
  let deepest = 0;
  for (let i = 0; i < n; ++i) deepest = Math.max(deepest, depth[i]);
  const start = new Int32Array(deepest + 2);
  for (let i = 0; i < n; ++i) ++start[depth[i] + 1];
  for (let d = 0; d <= deepest; ++d) start[d + 1] += start[d];
  const byDepth = new Int32Array(n);
  for (let i = 0; i < n; ++i) byDepth[start[depth[i]]++] = i;
  for (let k = n - 1; k >= 0; --k) {
    const i = byDepth[k];
    const parent = parentIndex[i];
    if (parent === i) continue;
    low[parent] = Math.min(low[parent], low[i]);
    high[parent] = Math.max(high[parent], high[i]);
  }
  return { low, high };
}

// The drawing as the script moves it: the path asked about stands straightened, its nodes
// moved into the column and the tile of the node asked, the other children of its nodes
// gathered near it, and the edges drawn again from where the nodes stand. Where each node
// stands at home is the layout's; its element is had from the tiles.
class Straightening {
  constructor(document, forest, drawing, layout, tiles) {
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
    tiles.onMade = (items) => this.fitMade(items);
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
    if (!this.tiles.elements.has(i)) this.tiles.pictureAt(this.layout.x[i], this.layout.y[i]);
    return this.tiles.elements.get(i);
  }

  // The items of a tile just made: a node moved away goes where it stands, a node of the path
  // asked about is lit, and the mark that added nodes cover is hidden.
  fitMade(items) {
    for (const item of items) {
      if (item >= this.layout.count) {
        if (this.covered !== null && item === this.covered.item) {
          this.tiles.elements.get(item).style.display = 'none';
        }
        continue;
      }
      const node = this.drawing.nodes[item];
      if (this.lit.has(node)) this.tiles.elements.get(item).classList.add('on-path');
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
    const first = path.findIndex((node) => this.has(node));
    const mark = first > 0 ? this.markOf.get(path[first]) : undefined;
    if (mark === undefined) return first < 0 ? [] : path.slice(first);
    const top = this.home(path[first]).y;
    const step = mark.at.y - top;
    this.setHeight(Math.max(this.height, top + (first + 1) * step));
    const svg = 'http://www.w3.org/2000/svg';
    for (let i = first - 1; i >= 0; --i) {
      const node = path[i];
      const element = this.document.createElementNS(svg, 'g');
      element.setAttribute('class', 'n added');
      element.dataset.node = String(node);
      element.dataset.parent = String(parentOf(node));
      element.append(this.document.createElementNS(svg, 'rect'));
      const label = this.document.createElementNS(svg, 'text');
      label.textContent = String(node);
      element.append(label);
      const place = { x: mark.at.x, y: top + (first - i) * step };
      this.addedElement.set(node, element);
      this.addedPlace.set(node, place);
      this.added.push(node);
      this.standAt(node, place);
    }
    const markElement = this.tiles.elements.get(mark.item);
    if (markElement !== undefined) markElement.style.display = 'none';
    this.covered = mark;
    return path;
  }

  // Takes away the nodes drawn for the moment, and shows the mark they stood for again.
  removeAdded() {
    if (this.added.length === 0) return;
    for (const node of this.added) {
      this.addedElement.get(node).remove();
      this.lit.delete(node);
      this.moved.delete(node);
    }
    this.addedElement.clear();
    this.addedPlace.clear();
    this.added = [];
    const markElement = this.tiles.elements.get(this.covered.item);
    if (markElement !== undefined) markElement.style.display = '';
    this.covered = null;
    this.straight = null;
    this.setHeight(this.layout.height);
  }

  // The drawing as tall as what stands in it: its picture of the edges, and the box they fill.
  setHeight(height) {
    if (height === this.height) return;
    this.height = height;
    this.tiles.height = Math.max(height, this.layout.height);
    const box = this.layer.getAttribute('viewBox').split(' ');
    box[3] = String(height);
    this.layer.setAttribute('viewBox', box.join(' '));
    this.forest.style.height = `calc(${height}px*var(--s))`;
    if (this.onHeight) this.onHeight(height);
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
    const { drawing, layout, tiles } = this;
    const { nodes, parentIndex } = drawing;
    const madeAt = (i) => tiles.pictures.has(tiles.keyAt(layout.x[i], layout.y[i]));
    const edges = []; // [child, parent] by index; a mark as its item
    for (const [key, items] of tiles.itemsOf) {
      if (!tiles.pictures.has(key)) continue;
      for (const item of items) {
        if (item >= layout.count) {
          const parent = layout.markParent[item - layout.count];
          if (parent >= 0 && !(this.covered !== null && this.covered.item === item)) {
            edges.push([item, parent]);
          }
          continue;
        }
        if (parentIndex[item] !== item) edges.push([item, parentIndex[item]]);
        if (!tiles.lazy) continue;
        for (let c = this.childStart[item]; c < this.childStart[item + 1]; ++c) {
          const child = this.children[c];
          if (!madeAt(child) && !this.moved.has(nodes[child])) edges.push([child, item]);
        }
      }
    }
    if (tiles.lazy) {
      for (const node of this.moved.keys()) {
        const i = this.indexOf(node);
        if (i >= 0 && !madeAt(i) && parentIndex[i] !== i) edges.push([i, parentIndex[i]]);
      }
    }
    const placed = (item) =>
      item < layout.count ? this.placeOf(nodes[item]) : { x: layout.x[item], y: layout.y[item] };
    const paths = edgePaths(drawing, layout, edges, placed);
    this.paths.plain.setAttribute('d', paths.plain);
    this.paths.looked.setAttribute('d', paths.looked);
    this.paths.toHidden.setAttribute('d', paths.toHidden);
    this.drawLabLinks();
  }

  // The links the laboratory's last operation changed: dashed to the parent each had, solid
  // to the one it has now, for the nodes drawn.
  drawLabLinks() {
    const was = [];
    const now = [];
    const h = this.half;
    for (const [node, old, parent] of this.labLinks) {
      if (!this.has(node) || !this.has(old) || !this.has(parent)) continue;
      const a = this.placeOf(node);
      const [b, c] = [this.placeOf(old), this.placeOf(parent)];
      was.push(`M${a.x} ${a.y - h}L${b.x} ${b.y + h}`);
      now.push(`M${a.x} ${a.y - h}L${c.x} ${c.y + h}`);
    }
    this.layer.querySelector('#lab-was').setAttribute('d', was.join(''));
    this.layer.querySelector('#lab-now').setAttribute('d', now.join(''));
  }
}

// The forest as the laboratory changes it, by the library's own rules (UnionFind::find and
// the four-argument unify): its parents, each root's group size, the groups, the ranks made all
// 0 on the first link by rank, and the work counted as the library counts it. linksFollowed
// counts each move of a walk from one node to another (a halving jump is one; compression
// walks up to the root, then again as it repoints), linksChanged each parent written with a
// new value. Every parent written goes into the journal, with the node and its old parent, and
// with what it changed, so that an operation can be undone.
const FIND_POLICIES = ['none', 'compression', 'halving', 'splitting'];
const [JOURNAL_PARENT, JOURNAL_SIZE, JOURNAL_RANK, JOURNAL_GROUPS, JOURNAL_RANKS_MADE] = [
  0, 1, 2, 3, 4,
];
// Past this many entries the journal is dropped, and undo runs the operations again instead.
const JOURNAL_ENTRIES = 10000000;
const LINK_POLICIES = ['size', 'rank', 'index'];
class LabForest {
  constructor(parents, mostEntries = JOURNAL_ENTRIES) {
    this.start = Int32Array.from(parents);
    this.mostEntries = mostEntries;
    this.restart();
  }

  // The forest as it was made, with nothing counted and nothing in the journal.
  restart() {
    const n = this.start.length;
    this.parent = Int32Array.from(this.start);
    this.size = new Int32Array(n); // by root, its group's nodes
    this.groups = 0;
    // Each node's root, each walk stopping at the first node whose root is known, and
    // recording it along the way: linear however deep the trees.
    const rootOf = new Int32Array(n).fill(-1);
    const p = this.parent;
    for (let x = 0; x < n; ++x) {
      let y = x;
      while (rootOf[y] < 0 && p[y] !== y) y = p[y];
      const root = rootOf[y] >= 0 ? rootOf[y] : y;
      for (let z = x; rootOf[z] < 0; z = p[z]) rootOf[z] = root;
      ++this.size[root];
      if (p[x] === x) ++this.groups;
    }
    this.rank = null;
    this.linksFollowed = 0;
    this.linksChanged = 0;
    // What each write replaced, three numbers an entry: what it was (JOURNAL_*), the node or
    // the count, and the old value; up to mostEntries entries, past which it is dropped.
    this.journal = new Int32Array(3 * 1024);
    this.entries = 0;
    this.journalDropped = false;
  }

  setParent(node, parent) {
    const old = this.parent[node];
    if (old === parent) return;
    this.record(JOURNAL_PARENT, node, old);
    this.parent[node] = parent;
    ++this.linksChanged;
  }

  // The root of a, the path walked shortened as the policy says; the nodes stood on are
  // given to walked, if given.
  find(a, policy, walked = () => {}) {
    const p = this.parent;
    let x = a;
    walked(x);
    if (policy === 'none' || policy === 'compression') {
      let moves = 0;
      for (; p[x] !== x; ++moves) {
        x = p[x];
        walked(x);
      }
      this.linksFollowed += moves;
      if (policy === 'compression') {
        this.linksFollowed += moves;
        for (let y = a; y !== x;) {
          const next = p[y];
          this.setParent(y, x);
          y = next;
        }
      }
      return x;
    }
    while (p[x] !== x) {
      const parent = p[x];
      this.setParent(x, p[parent]);
      x = policy === 'halving' ? p[x] : parent;
      ++this.linksFollowed;
      walked(x);
    }
    return x;
  }

  // Merges the groups of a and b, each root found under the find policy, one hung under the
  // other as the link policy says (on a tie b's under a's); the merged root.
  unify(a, b, link, policy, walked = () => {}) {
    let rootA = this.find(a, policy, walked);
    let rootB = this.find(b, policy, walked);
    if (rootA === rootB) return rootA;
    if (link === 'size' && this.size[rootA] < this.size[rootB]) [rootA, rootB] = [rootB, rootA];
    if (link === 'index' && rootA < rootB) [rootA, rootB] = [rootB, rootA];
    if (link === 'rank') {
      if (this.rank === null) {
        this.rank = new Uint8Array(this.parent.length);
        this.record(JOURNAL_RANKS_MADE, 0, 0);
      }
      if (this.rank[rootA] < this.rank[rootB]) [rootA, rootB] = [rootB, rootA];
      else if (this.rank[rootA] === this.rank[rootB]) {
        this.record(JOURNAL_RANK, rootA, this.rank[rootA]);
        ++this.rank[rootA];
      }
    }
    this.setParent(rootB, rootA);
    this.record(JOURNAL_SIZE, rootA, this.size[rootA]);
    this.record(JOURNAL_GROUPS, this.groups, 0);
    this.size[rootA] += this.size[rootB];
    --this.groups;
    return rootA;
  }

  record(what, x, old) {
    if (this.journalDropped) return;
    if (this.entries === this.mostEntries) {
      this.journalDropped = true;
      this.journal = new Int32Array(0);
      return;
    }
    if (3 * this.entries === this.journal.length) {
      const grown = new Int32Array(2 * this.journal.length);
      grown.set(this.journal);
      this.journal = grown;
    }
    this.journal.set([what, x, old], 3 * this.entries++);
  }

  // The journal's entry i: [what, node or count, old value].
  entry(i) {
    return this.journal.subarray(3 * i, 3 * i + 3);
  }

  // Where the journal stands now, and the forest taken back to where it stood then, counts
  // and all, while the journal holds it.
  mark() {
    return { at: this.entries, followed: this.linksFollowed, changed: this.linksChanged };
  }

  canUndoTo(mark) {
    return !this.journalDropped && mark.at <= this.entries;
  }

  undoTo(mark) {
    while (this.entries > mark.at) {
      const [what, x, old] = this.entry(--this.entries);
      if (what === JOURNAL_PARENT) this.parent[x] = old;
      else if (what === JOURNAL_SIZE) this.size[x] = old;
      else if (what === JOURNAL_RANK) this.rank[x] = old;
      else if (what === JOURNAL_GROUPS) this.groups = x;
      else this.rank = null;
    }
    this.linksFollowed = mark.followed;
    this.linksChanged = mark.changed;
  }
}

// The view painted where its scale leaves labels illegible: each node a dot of its pill's
// size (a pixel at the least) in its colour, each edge a line, on a canvas over the part of
// the frame in view, painted again as the view moves. Only what falls in view is painted,
// and a dot of a pixel where one is painted already is not painted again.
class Painter {
  constructor(document, canvas, frame, view, drawing = null, layout = null) {
    this.document = document;
    this.canvas = canvas;
    this.frame = frame;
    this.view = view;
    this.drawing = drawing;
    this.layout = layout;
    this.pending = false;
    this.painted = 0; // the dots painted last time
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
    const { canvas, frame, view, drawing } = this;
    const painted = detailAt(view.scale) !== 'labels';
    canvas.hidden = !painted;
    if (!painted) return;
    const window = this.document.defaultView;
    const ratio = window.devicePixelRatio || 1;
    const [width, height] = [frame.clientWidth, frame.clientHeight];
    Object.assign(canvas.style, {
      left: `${frame.scrollLeft}px`,
      top: `${frame.scrollTop}px`,
      width: `${width}px`,
      height: `${height}px`,
    });
    if (
      canvas.width !== Math.round(width * ratio) ||
      canvas.height !== Math.round(height * ratio)
    ) {
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
    }
    const context = canvas.getContext('2d');
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, width, height);
    const s = view.scale;
    const [left, top] = [frame.scrollLeft / s, frame.scrollTop / s];
    const [right, bottom] = [left + width / s, top + height / s];
    const pillWidth = Math.max(this.layout.geometry.pillWidth * s, 1);
    const pillHeight = Math.max(PILL_HEIGHT * s, 1);
    const reach = Math.max(this.layout.geometry.columnWidth, ROW_HEIGHT);
    const inView = (x, y) =>
      x >= left - reach && x <= right + reach && y >= top - reach && y <= bottom + reach;
    const style = window.getComputedStyle(frame);
    const colour = (name) => style.getPropertyValue(name).trim();
    const { lit } = drawing;

    // The edges: plain, then the lookups' paths, then the lit path, each over the ones before.
    const lines = {
      plain: new window.Path2D(),
      looked: new window.Path2D(),
      lit: new window.Path2D(),
    };
    const line = (path, from, to) => {
      if (Math.max(from.x, to.x) < left || Math.min(from.x, to.x) > right) return;
      if (Math.max(from.y, to.y) < top || Math.min(from.y, to.y) > bottom) return;
      path.moveTo((from.x - left) * s, (from.y - top) * s);
      path.lineTo((to.x - left) * s, (to.y - top) * s);
    };
    const { nodes, parentIndex, kind: kinds } = drawing.drawing;
    const { count } = this.layout;
    const [xs, ys] = [this.layout.x, this.layout.y];
    // Where the node of an index stands: read from the layout's arrays unless it stands away
    // from home, which few nodes do. The few moved, and lit, are flagged by index, which is
    // quicker to ask than a map of nodes, and most of a view of a whole large forest is read
    // as numbers, with no place made.
    const flags = new Uint8Array(count); // 1 moved, 2 lit
    for (const node of drawing.moved.keys()) {
      const i = drawing.indexOf(node);
      if (i >= 0) flags[i] |= 1;
    }
    for (const node of lit) {
      const i = drawing.indexOf(node);
      if (i >= 0) flags[i] |= 2;
    }
    const xAt = (i) => ((flags[i] & 1) !== 0 ? drawing.moved.get(nodes[i]).x : xs[i]);
    const yAt = (i) => ((flags[i] & 1) !== 0 ? drawing.moved.get(nodes[i]).y : ys[i]);
    const placeAt = (i, place) => {
      place.x = xAt(i);
      place.y = yAt(i);
      return place;
    };
    const [from, to] = [
      { x: 0, y: 0 },
      { x: 0, y: 0 },
    ];
    for (let i = 0; i < count; ++i) {
      const parent = parentIndex[i];
      if (parent === i) continue;
      // An edge within a pixel is left to the dots that stand at its ends.
      const still = (flags[i] | flags[parent]) === 0;
      const dx = still ? xs[i] - xs[parent] : xAt(i) - xAt(parent);
      const dy = still ? ys[i] - ys[parent] : yAt(i) - yAt(parent);
      if (Math.abs(dx) * s < 1 && Math.abs(dy) * s < 1) continue;
      let kind = kinds[i] > 0 ? 'looked' : 'plain';
      if ((flags[i] & 2) !== 0) kind = 'lit';
      line(lines[kind], placeAt(i, from), placeAt(parent, to));
    }
    for (const node of drawing.added) {
      const parent = Number(drawing.addedElement.get(node).dataset.parent);
      line(lines.lit, drawing.placeOf(node), drawing.placeOf(parent));
    }
    for (const mark of drawing.marks) {
      if (mark !== drawing.covered) line(lines.plain, mark.at, drawing.placeOf(mark.parent));
    }
    const stroke = (path, name, lineWidth) => {
      context.strokeStyle = colour(name);
      context.lineWidth = lineWidth;
      context.stroke(path);
    };
    stroke(lines.plain, '--line', 1);
    stroke(lines.looked, '--path-line', 2);
    stroke(lines.lit, '--lit-line', 3);
    // The links the laboratory's last operation changed, where they ran and where they run.
    const [was, now] = [new window.Path2D(), new window.Path2D()];
    for (const [node, old, parent] of drawing.labLinks) {
      if (!drawing.has(node) || !drawing.has(old) || !drawing.has(parent)) continue;
      line(was, drawing.placeOf(node), drawing.placeOf(old));
      line(now, drawing.placeOf(node), drawing.placeOf(parent));
    }
    context.setLineDash([5, 4]);
    stroke(was, '--expected', 2);
    context.setLineDash([]);
    stroke(now, '--expected', 3);

    // The dots, each kind in its colour, the lit path's over the rest.
    const taken = new Uint8Array(Math.ceil(width) * Math.ceil(height));
    const dots = { node: [], path: [], looked: [], lit: [], mark: [] };
    let dotsPainted = 0;
    const dotAt = (kind, atX, atY, dotWidth) => {
      if (!inView(atX, atY)) return;
      const x = (atX - left) * s;
      const y = (atY - top) * s;
      if (dotWidth <= 1 && pillHeight <= 1 && kind !== 'lit') {
        const at = Math.floor(y) * Math.ceil(width) + Math.floor(x);
        if (x < 0 || y < 0 || x >= width || y >= height || taken[at] === 1) return;
        taken[at] = 1;
      }
      dots[kind].push(x - dotWidth / 2, y - pillHeight / 2, dotWidth);
      ++dotsPainted;
    };
    const dot = (kind, p, dotWidth) => dotAt(kind, p.x, p.y, dotWidth);
    const kindNames = ['node', 'path', 'looked'];
    for (let i = 0; i < count; ++i) {
      if (flags[i] === 0) dotAt(kindNames[kinds[i]], xs[i], ys[i], pillWidth);
      else dotAt((flags[i] & 2) !== 0 ? 'lit' : kindNames[kinds[i]], xAt(i), yAt(i), pillWidth);
    }
    for (const node of drawing.added) dot('lit', drawing.placeOf(node), pillWidth);
    const markWidth = Math.max(this.layout.geometry.markWidth * s, 1);
    for (const mark of drawing.marks) if (mark !== drawing.covered) dot('mark', mark.at, markWidth);
    this.layout.markParent.forEach((parent, m) => {
      const item = this.layout.count + m;
      if (parent < 0) dot('mark', { x: this.layout.x[item], y: this.layout.y[item] }, markWidth);
    });
    const fills = {
      node: '--node',
      path: '--path',
      looked: '--looked',
      mark: '--panel',
      lit: '--lit',
    };
    for (const kind of ['mark', 'node', 'path', 'looked', 'lit']) {
      context.fillStyle = colour(fills[kind]);
      context.strokeStyle = colour(kind === 'lit' ? '--lit-line' : '--line');
      context.lineWidth = 1;
      const d = dots[kind];
      const outlined = pillHeight >= 4;
      for (let i = 0; i < d.length; i += 3) {
        context.fillRect(d[i], d[i + 1], d[i + 2], pillHeight);
        if (outlined) context.strokeRect(d[i], d[i + 1], d[i + 2], pillHeight);
      }
      if (!outlined && kind !== 'lit' && kind !== 'looked') {
        // Plain dots too small to outline are painted in the edges' colour, to be seen.
        context.fillStyle = colour('--line');
        for (let i = 0; i < d.length; i += 3) {
          context.fillRect(d[i], d[i + 1], d[i + 2], pillHeight);
        }
      }
    }
    this.painted = dotsPainted;
    canvas.dataset.painted = String(dotsPainted);
  }

  // The drawn node painted nearest a point of the frame, within its pill or a few pixels, or
  // null.
  nodeAt(x, y) {
    const s = this.view.scale;
    const at = { x: (this.frame.scrollLeft + x) / s, y: (this.frame.scrollTop + y) / s };
    const reachX = Math.max(this.layout.geometry.pillWidth / 2, 6 / s);
    const reachY = Math.max(PILL_HEIGHT / 2, 6 / s);
    let best = null;
    let bestDistance = Infinity;
    const { nodes } = this.drawing.drawing;
    const candidates = [...this.drawing.added];
    for (let i = 0; i < nodes.length; ++i) {
      const near =
        Math.abs(this.layout.x[i] - at.x) <= reachX && Math.abs(this.layout.y[i] - at.y) <= reachY;
      if (near) candidates.push(nodes[i]);
    }
    // A node moved may stand near the point, away from home.
    candidates.push(...this.drawing.moved.keys());
    for (const node of candidates) {
      const p = this.drawing.placeOf(node);
      const dx = Math.abs(p.x - at.x);
      const dy = Math.abs(p.y - at.y);
      if (dx > reachX || dy > reachY) continue;
      const distance = dx * dx + dy * dy;
      if (distance < bestDistance) [best, bestDistance] = [node, distance];
    }
    return best;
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

// Paints the overview on its canvas, at the screen's pixel ratio, in the page's colours: the
// path asked about lit, the lookups' paths marked, the bar pointed at outlined.
function paintOverview(document, canvas, overview, lit, pointedBar) {
  const ratio = document.defaultView.devicePixelRatio || 1;
  const [width, height] = [canvas.clientWidth, canvas.clientHeight];
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
  }
  const context = canvas.getContext('2d');
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  const style = document.defaultView.getComputedStyle(canvas);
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
  context.clearRect(0, 0, width, height);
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
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  // The depth of every row, or of every few, where rows are too thin for each to be named.
  const rowHeight = overview.rowHeight(barsWidth, height);
  const every = Math.ceil(14 / rowHeight);
  context.fillStyle = colour('--muted');
  context.font = '10px system-ui, sans-serif';
  context.textAlign = 'right';
  context.textBaseline = 'middle';
  const rows = Math.min(overview.rowsShown(barsWidth), Math.ceil(height / rowHeight));
  for (let row = 0; row < rows; row += every) {
    const y = Math.min(Math.max((row + 0.5) * rowHeight, 6), height - 6);
    context.fillText(String(overview.shown.depth + row), DEPTH_SCALE_WIDTH - 4, y);
  }
  Object.assign(canvas.dataset, {
    barsLeft: DEPTH_SCALE_WIDTH,
    rowHeight,
    firstDepth: overview.shown.depth,
  });
}

// What the overview shows, named above it.
function shownFor(overview) {
  const { first, size, depth } = overview.shown;
  const held = size === 1 ? '1 node' : `${withThousands(size)} nodes`;
  if (first === 0 && size === overview.nodes && depth === 0) {
    return `Shown: the whole forest, ${held}.`;
  }
  const share = (100 * size) / overview.nodes;
  const percent = share >= 1 ? share.toFixed(0) : share.toPrecision(2);
  return `Shown: node ${overview.bars[first].node}'s subtree, at depth ${depth}, ${held} (${percent}%).`;
}

// The overview: pointing at a bar says what it is, a click shows its subtree across the whole
// width and asks about its node, which brings it into view in the drawing (or says it is not
// drawn); Escape and "The whole forest" show the whole forest again. litNodes() gives the nodes
// of the path asked about, and ask(node) asks. Returns what draws it again.
function startOverview(document, nodes, litNodes, ask) {
  const pane = document.getElementById('overview-pane');
  const canvas = document.getElementById('overview');
  const tip = document.getElementById('overview-tip');
  const overview = new Overview(
    overviewBars(unpacked(document.getElementById('overview-bars').textContent)),
    nodes,
  );
  pane.hidden = false;
  const shownLabel = document.getElementById('overview-shown');
  shownLabel.textContent = shownFor(overview);
  const hint = tip.textContent;
  let pointed = -1;
  const drawOverview = () =>
    paintOverview(document, canvas, overview, litNodes(), overview.bars[pointed]);
  function point(index) {
    pointed = index;
    if (index < 0) {
      tip.textContent = hint;
      for (const key of ['of', 'size', 'depth']) delete tip.dataset[key];
    } else {
      const bar = overview.bars[index];
      Object.assign(tip.dataset, { of: bar.node, size: bar.size, depth: bar.depth });
      tip.textContent = tipFor(bar, nodes);
    }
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
    ask(String(overview.bars[index].node));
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

// Every node's parent, where the page carries them, else null.
function carriedParents(document, nodes) {
  const element = document.getElementById('parents');
  if (element === null || element.dataset.packing === 'none') return null;
  return unpackParents(element.textContent.trim(), nodes, element.dataset.packing);
}

// A frame of its own height, so that fitting does not shrink the frame with the drawing. It
// ends inside the window as the page opens, so that what it opens on is seen unscrolled, and
// is never less than half the window tall.
function sizeFrameAtOpening(window, frame, view) {
  const windowHeight = window.innerHeight;
  const room = Math.max(windowHeight - frame.getBoundingClientRect().top - 8, windowHeight / 2);
  frame.style.height = `${Math.ceil(Math.min(view.height + 2, room))}px`;
}

// Brings the frame into the window below the box, the answer and the path, which stay at its
// top: the frame as tall as the room they leave (never under a third of the window, nor
// taller than the drawing), the page scrolled only when the frame is not in there.
function bringFrameIn(window, frame, asking, view) {
  const windowHeight = window.innerHeight;
  const askingHeight = asking.getBoundingClientRect().height;
  const roomBelow = Math.max(windowHeight - askingHeight - 8, windowHeight / 3);
  frame.style.height = `${Math.ceil(Math.min(view.height + 2, roomBelow))}px`;
  const box = frame.getBoundingClientRect();
  if (box.top < asking.getBoundingClientRect().bottom || box.bottom > windowHeight) {
    frame.style.scrollMarginTop = `${askingHeight}px`;
    frame.scrollIntoView({ block: 'start' });
  }
}

// The path of the node answered, node to root, each node a button that asks about it: the
// whole path, however long; past PATH_NODES_AT_ONCE nodes in a box of its own height, which
// lists more of them as it is scrolled to its end.
const PATH_NODES_AT_ONCE = 1000;
function listPath(document, pathList, path, phrases) {
  pathList.replaceChildren();
  pathList.onscroll = null;
  pathList.classList.toggle('long', path.length > PATH_NODES_AT_ONCE);
  if (path.length === 0) return;
  pathList.append(linksFollowed(path, phrases));
  let listed = 0;
  const listMore = () => {
    const part = document.createDocumentFragment();
    for (const end = Math.min(path.length, listed + PATH_NODES_AT_ONCE); listed < end; ++listed) {
      if (listed > 0) part.append(phrases.pathStep);
      const step = document.createElement('button');
      step.type = 'button';
      step.dataset.ask = String(path[listed]);
      step.textContent = String(path[listed]);
      part.append(step);
    }
    pathList.append(part);
  };
  listMore();
  if (listed === path.length) return;
  pathList.onscroll = () => {
    if (pathList.scrollTop + 2 * pathList.clientHeight < pathList.scrollHeight) return;
    listMore();
    if (listed === path.length) pathList.onscroll = null;
  };
}

// Every way the page asks about a node: the box, a node of the drawing clicked (not dragged),
// a node of the path listed, and a lookup of the list. Each puts the node in the box.
function listenForAsks(document, input, ask, dragged, paintedNodeAt, fillLabCommand) {
  const askAbout = (text) => {
    input.value = text;
    ask(text);
  };
  document.getElementById('path').addEventListener('click', (event) => {
    const step = event.target.closest('[data-ask]');
    if (step !== null) askAbout(step.dataset.ask);
  });
  document.getElementById('ask').addEventListener('submit', (event) => {
    event.preventDefault();
    ask(input.value);
  });
  // A click on a node's element, or, where the view is painted, on its dot.
  const frame = document.getElementById('drawing');
  frame.addEventListener('click', (event) => {
    if (dragged()) return;
    const element = event.target.closest('[data-node]');
    if (element !== null) {
      if (!fillLabCommand(Number(element.dataset.node))) askAbout(element.dataset.node);
      return;
    }
    if (document.getElementById('painted').hidden) return;
    const box = frame.getBoundingClientRect();
    const node = paintedNodeAt(
      event.clientX - box.left - frame.clientLeft,
      event.clientY - box.top - frame.clientTop,
    );
    if (node !== null && !fillLabCommand(node)) askAbout(String(node));
  });
  for (const link of document.querySelectorAll('[data-lookup]')) {
    link.addEventListener('click', (event) => {
      event.preventDefault();
      askAbout(link.dataset.lookup);
    });
  }
  return askAbout;
}

// What a word of a laboratory's command means as a node: the node, or unionfind's refusal.
function labNode(word, nodes, phrases) {
  const answered = answerFor(word, nodes, () => 0, phrases);
  return answered.node === null ? { refusal: answered.line } : { node: answered.node };
}

// A laboratory's command read: { kind, nodes } or { refusal }. The commands are find A,
// unify A B, undo, redo and reset, their numbers by unionfind's rules.
const LAB_COMMANDS = 'the commands are find A, unify A B, undo, redo and reset';
function readLabCommand(text, nodes, phrases) {
  const words = wordsOf(text);
  const arity = { find: 1, unify: 2, undo: 0, redo: 0, reset: 0 };
  const kind = words[0];
  if (words.length === 0 || !Object.hasOwn(arity, kind) || words.length !== arity[kind] + 1) {
    const what = words.length === 0 ? 'an empty command' : shown(text.trim());
    return { refusal: `${what} is not a command: ${LAB_COMMANDS}.` };
  }
  const read = words.slice(1).map((word) => labNode(word, nodes, phrases));
  const refused = read.find((r) => r.refusal !== undefined);
  if (refused !== undefined) return { refusal: refused.refusal };
  return { kind, nodes: read.map((r) => r.node) };
}

// Operations as the address keeps them, each with the policies it ran under:
// "f.halving.5", "u.rank.compression.3.7", "all.none" (every node found) and "looked.none"
// (the run's lookups found again), joined by "~".
function labAddress(operations) {
  return operations
    .map((o) => [o.kind === 'find' ? 'f' : o.kind === 'unify' ? 'u' : o.kind, ...o.words].join('.'))
    .join('~');
}

function readLabAddress(text, nodes) {
  const operations = [];
  for (const part of text.split('~')) {
    const [kind, ...words] = part.split('.');
    const numbers = words.filter((w) => /^[0-9]+$/.test(w)).map(Number);
    if (numbers.some((n) => n >= nodes)) return null;
    const names = words.filter((w) => !/^[0-9]+$/.test(w));
    const findOk = (name) => FIND_POLICIES.includes(name);
    if (kind === 'f' && names.length === 1 && findOk(names[0]) && numbers.length === 1) {
      operations.push({ kind: 'find', find: names[0], nodes: numbers });
    } else if (
      kind === 'u' &&
      names.length === 2 &&
      LINK_POLICIES.includes(names[0]) &&
      findOk(names[1]) &&
      numbers.length === 2
    ) {
      operations.push({ kind: 'unify', link: names[0], find: names[1], nodes: numbers });
    } else if ((kind === 'all' || kind === 'looked') && names.length === 1 && findOk(names[0])) {
      operations.push({ kind, find: names[0], nodes: [] });
    } else {
      return null;
    }
  }
  return operations;
}

// The laboratory: runs find and unify on the forest the page carries, under the policies
// chosen, and says what each costs; undoes and redoes them; keeps them in the address.
// changed(walked, node) is told of each change: the nodes walked, and the node to show.
function startLab(document, lab, nodes, phrases, lookups, changed) {
  const panel = document.getElementById('lab');
  const command = document.getElementById('lab-command');
  const findPolicy = document.getElementById('find-policy');
  const linkPolicy = document.getElementById('link-policy');
  const log = document.getElementById('lab-log');
  const total = document.getElementById('lab-total');
  const refusal = document.getElementById('lab-refusal');
  const window = document.defaultView;
  panel.hidden = false;
  const start = lab.mark();
  const done = []; // each operation run, with the mark before it and its log line
  let undone = [];

  function showTotal() {
    const [followed, changedLinks, { groups }] = [lab.linksFollowed, lab.linksChanged, lab];
    total.textContent =
      `Since the start: ${withThousands(followed)} ` +
      `${followed === 1 ? 'link' : 'links'} followed, ${withThousands(changedLinks)} ` +
      `changed; ${withThousands(groups)} ${groups === 1 ? 'group' : 'groups'} now.`;
    Object.assign(total.dataset, {
      linksFollowed: followed,
      linksChanged: changedLinks,
      groups,
    });
  }
  function keepAddress() {
    const address = done.length === 0 ? '' : `#lab=${labAddress(done.map((d) => d.operation))}`;
    window.history.replaceState(null, '', `${window.location.pathname}${address}`);
  }
  // Applies an operation to the forest: what the log says of it, the nodes walked, and the
  // node to show.
  function apply(operation, walk = () => {}) {
    const { kind, find, link } = operation;
    const [a, b] = operation.nodes;
    let said;
    let shownNode = a;
    if (kind === 'find') {
      said = `find ${a} (${find}): root ${lab.find(a, find, walk)}`;
    } else if (kind === 'unify') {
      said = `unify ${a} ${b} (${link}, ${find}): root ${lab.unify(a, b, link, find, walk)}`;
    } else {
      const batch = kind === 'all' ? Array.from({ length: nodes }, (_, x) => x) : lookups;
      for (const x of batch) lab.find(x, find);
      said =
        kind === 'all'
          ? `find every node (${find})`
          : `the run's ${withThousands(lookups.length)} lookups again (${find})`;
      shownNode = batch.length > 0 ? batch[batch.length - 1] : undefined;
    }
    return { said, shownNode };
  }
  // Runs an operation, logs it, and tells what changed.
  function run(operation) {
    const before = lab.mark();
    const walked = new Set();
    const { kind, find, link } = operation;
    const { said, shownNode } = apply(operation, (x) => walked.add(x));
    const followed = lab.linksFollowed - before.followed;
    const changedLinks = lab.linksChanged - before.changed;
    const line = `${said}; ${withThousands(followed)} ${followed === 1 ? 'link' : 'links'} followed, ${withThousands(changedLinks)} changed`;
    operation.words = [...(kind === 'unify' ? [link] : []), find, ...operation.nodes.map(String)];
    done.push({ operation, before, line });
    const item = document.createElement('li');
    item.textContent = line;
    Object.assign(item.dataset, { linksFollowed: followed, linksChanged: changedLinks });
    log.append(item);
    // The links a single operation changed, each once: its node, its parent before, and now.
    const links = new Map();
    if (kind === 'find' || kind === 'unify') {
      for (let i = before.at; i < lab.entries; ++i) {
        const [what, node, old] = lab.entry(i);
        if (what === JOURNAL_PARENT && !links.has(node)) links.set(node, old);
      }
    }
    const single = kind === 'find' || kind === 'unify';
    return {
      walked: single ? [...walked] : [],
      shownNode,
      links: [...links].map(([node, old]) => [node, old, lab.parent[node]]),
      moved: single, // a batch, as undo and reset, is drawn after at once
    };
  }
  function after(result) {
    showTotal();
    keepAddress();
    changed(result.walked, result.shownNode, result.links ?? [], result.moved === true);
  }
  function undo() {
    const last = done.pop();
    if (last === undefined) return;
    if (lab.canUndoTo(last.before)) {
      lab.undoTo(last.before);
    } else {
      // The journal grew too long to keep: the operations before are run again from the start.
      lab.restart();
      for (const d of done) apply(d.operation);
    }
    log.lastElementChild.remove();
    undone.push(last.operation);
    after({ walked: [], shownNode: last.operation.nodes[0], links: [] });
  }
  function redo() {
    const operation = undone.pop();
    if (operation !== undefined) after(run(operation));
  }
  function reset() {
    if (lab.canUndoTo(start)) lab.undoTo(start);
    else lab.restart();
    done.length = 0;
    undone = [];
    log.replaceChildren();
    after({ walked: [], shownNode: undefined, links: [] });
  }
  function operate(operation) {
    undone = [];
    after(run(operation));
  }
  document.getElementById('lab-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const read = readLabCommand(command.value, nodes, phrases);
    refusal.textContent = read.refusal ?? '';
    if (read.refusal !== undefined) return;
    command.value = '';
    if (read.kind === 'undo') undo();
    else if (read.kind === 'redo') redo();
    else if (read.kind === 'reset') reset();
    else {
      const operation = { kind: read.kind, nodes: read.nodes, find: findPolicy.value };
      if (read.kind === 'unify') operation.link = linkPolicy.value;
      operate(operation);
    }
  });
  document.getElementById('lab-undo').addEventListener('click', undo);
  document.getElementById('lab-redo').addEventListener('click', redo);
  document.getElementById('lab-reset').addEventListener('click', reset);
  document
    .getElementById('lab-every')
    .addEventListener('click', () => operate({ kind: 'all', nodes: [], find: findPolicy.value }));
  document
    .getElementById('lab-lookups')
    .addEventListener('click', () =>
      operate({ kind: 'looked', nodes: [], find: findPolicy.value }),
    );
  document.addEventListener('keydown', (event) => {
    const inField = /^(INPUT|SELECT|TEXTAREA)$/.test(event.target.tagName ?? '');
    if (inField || !(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'z') return;
    event.preventDefault();
    if (event.shiftKey) redo();
    else undo();
  });
  showTotal();
  // The operations in the address, run again on opening.
  const address = /^#lab=(.+)$/.exec(window.location.hash);
  const operations = address === null ? null : readLabAddress(address[1], nodes);
  if (operations !== null) {
    let last = null;
    for (const operation of operations) last = run(operation);
    if (last !== null) after(last);
  }
  // A node clicked fills in a command that waits for a number.
  return (node) => {
    const words = wordsOf(command.value);
    const wanted = { find: 1, unify: 2 }[words[0]];
    if (wanted === undefined || words.length > wanted) return false;
    command.value = `${words.join(' ')} ${node}`;
    return true;
  };
}

// What the page draws of the forest of parents once the laboratory has changed it: the nodes
// it drew, and the roots above them that a link hung them under, each with the nodes under it
// not drawn now; the trees left out whole as they stand now (past kTreeMarks, the rest
// together); and the lookups' paths in the forest as it is. Linear in the nodes.
const TREE_MARKS = 100;
function drawingOfChanged(parents, drawnBefore, lookups) {
  const n = parents.length;
  const isDrawn = new Uint8Array(n);
  for (const x of drawnBefore) isDrawn[x] = 1;
  for (const x of drawnBefore) {
    for (let y = parents[x]; isDrawn[y] === 0; y = parents[y]) isDrawn[y] = 1;
  }
  // Each subtree's nodes, children before parents: leaves first, then each node once all its
  // children are counted.
  const size = new Int32Array(n).fill(1);
  const waiting = new Int32Array(n);
  for (let x = 0; x < n; ++x) if (parents[x] !== x) ++waiting[parents[x]];
  const ready = new Int32Array(n);
  let [head, tail] = [0, 0];
  for (let x = 0; x < n; ++x) if (waiting[x] === 0) ready[tail++] = x;
  while (head < tail) {
    const x = ready[head++];
    const parent = parents[x];
    if (parent === x) continue;
    size[parent] += size[x];
    if (--waiting[parent] === 0) ready[tail++] = parent;
  }
  let count = 0;
  for (let x = 0; x < n; ++x) count += isDrawn[x];
  const nodes = new Int32Array(count);
  for (let x = 0, i = 0; x < n; ++x) if (isDrawn[x] === 1) nodes[i++] = x;
  const parentIndex = new Int32Array(count);
  const hidden = new Float64Array(count);
  for (let i = 0; i < count; ++i) {
    parentIndex[i] = indexAmong(nodes, parents[nodes[i]]);
    hidden[i] += size[nodes[i]] - 1;
    if (parentIndex[i] !== i) hidden[parentIndex[i]] -= size[nodes[i]];
  }
  const kind = new Uint8Array(count);
  for (const looked of lookups) {
    for (const x of pathOf(looked, (y) => parents[y])) {
      const i = indexAmong(nodes, x);
      if (i >= 0) kind[i] = Math.max(kind[i], x === looked ? 2 : 1);
    }
  }
  const trees = [];
  for (let x = 0; x < n; ++x) {
    if (parents[x] !== x || isDrawn[x] === 1) continue;
    if (trees.length < TREE_MARKS) trees.push({ root: x, nodes: size[x] });
    else if (trees.length === TREE_MARKS) trees.push({ root: -1, nodes: size[x] });
    else trees[TREE_MARKS].nodes += size[x];
  }
  return { nodes, parentIndex, hidden, kind, trees };
}

// Moves the nodes drawn from where they stood, placedBefore(node), to where they stand now,
// within LAB_GLIDE milliseconds, the edges fading in after them; at once where the browser is
// asked for less motion. placedBefore(node) is null for a node not drawn before.
const LAB_GLIDE = 250;
function glide(window, forest, tiles, drawn, placedBefore) {
  if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) return;
  let gliding = 0;
  for (const [item, element] of tiles.elements) {
    if (item >= drawn.nodes.length) continue;
    const from = placedBefore(drawn.nodes[item]);
    if (from === null) continue;
    const to = /translate\(([-0-9.e]+)[ ,]+([-0-9.e]+)\)/.exec(element.getAttribute('transform'));
    if (from.x === Number(to[1]) && from.y === Number(to[2])) continue;
    // An animation's transform stands in for the element's own while it glides.
    element.animate(
      [
        { transform: `translate(${from.x}px, ${from.y}px)` },
        { transform: `translate(${to[1]}px, ${to[2]}px)` },
      ],
      { duration: LAB_GLIDE, easing: 'ease-out' },
    );
    ++gliding;
  }
  if (gliding === 0) return;
  forest.classList.add('gliding');
  window.setTimeout(() => forest.classList.remove('gliding'), LAB_GLIDE);
}

// Opens on the first lookup's whole path, at the largest scale up to 1 that holds it; a run
// with none opens at a scale of 1 on the top of its largest tree, its root at the top.
function openView(document, view, frame, drawing, pathTo) {
  const firstLookup = document.querySelector('[data-lookup]');
  const first = firstLookup === null ? null : Number(firstLookup.dataset.lookup);
  const largestRoot = Number(document.getElementById('forest').dataset.largestRoot);
  if (first !== null && drawing.has(first)) {
    const path = pathTo(first);
    drawing.straighten(path);
    view.reveal(path.slice(0, PATH_NODES_IN_FRAME).map((node) => drawing.placeOf(node)));
  } else if (drawing.has(largestRoot)) {
    view.setScale(1, 0, 0);
    frame.scrollLeft = drawing.placeOf(largestRoot).x - frame.clientWidth / 2;
    frame.scrollTop = 0;
  } else {
    view.fit();
  }
}

function startPage(document) {
  const window = document.defaultView;
  const forest = document.getElementById('forest');
  const frame = document.getElementById('drawing');
  const form = document.getElementById('ask');
  const asking = document.getElementById('asking');
  const answer = document.getElementById('answer');
  const pathList = document.getElementById('path');
  const nodes = Number(form.dataset.nodes);
  const phrases = JSON.parse(document.getElementById('phrases').textContent);
  const carried = carriedParents(document, nodes);
  const drawnData = document.getElementById('drawn-nodes');
  const drawing0 = readDrawing(
    drawnData.textContent.trim(),
    drawnData.dataset.parents === 'listed',
    carried,
  );
  // The laboratory changes the forest the box answers from: a copy of the parents carried.
  const lab = carried === null ? null : new LabForest(carried);
  frame.hidden = false;
  let layout = null;
  let tiles = null;
  let drawing = null;
  const view = new View(forest, frame, 0, 0);
  const painter = new Painter(document, document.getElementById('painted'), frame, view);
  // Lays the drawing out and draws it, from the data given: the page's, or the forest as the
  // laboratory changed it.
  function build(data) {
    layout = layOutDrawing(data);
    drawForest(document, forest, data, layout);
    tiles = new Tiles(document, forest, data, layout);
    drawing = new Straightening(document, forest, data, layout, tiles);
    drawing.drawEdges();
    drawing.onHeight = (height) => {
      view.height = height;
    };
    Object.assign(view, { width: layout.width, height: layout.height });
    Object.assign(painter, { drawing, layout });
    view.setScale(view.scale);
  }
  build(drawing0);
  const drawnParentOf = (node) => drawing0.nodes[drawing0.parentIndex[drawing.indexOf(node)]];
  const parentOf = lab === null ? drawnParentOf : (node) => lab.parent[node];
  const pathTo = (node) => pathOf(node, parentOf);
  const rootOf = (node) => (lab !== null || drawing.has(node) ? pathTo(node).pop() : null);
  // As the view changes: painted where labels are too small to read, else its tiles made as
  // they come into view, with their edges.
  const viewChanged = () => {
    painter.request();
    if (!tiles.lazy || detailAt(view.scale) !== 'labels') return;
    const s = view.scale;
    const [left, top] = [frame.scrollLeft / s, frame.scrollTop / s];
    const made = tiles.makeIn(
      left,
      top,
      left + frame.clientWidth / s,
      top + frame.clientHeight / s,
    );
    if (made) drawing.drawEdges();
  };
  view.onChange = viewChanged;
  frame.addEventListener('scroll', viewChanged);
  new window.ResizeObserver(viewChanged).observe(frame);
  document.getElementById('controls').hidden = false;
  form.hidden = false;
  sizeFrameAtOpening(window, frame, view);

  // The path of the node answered, lit and straightened, and the view brought onto it: the
  // part of it that is drawn, which runs up to the root, as what is drawn holds each drawn
  // node's parent.
  function light(wholePath) {
    const path = drawing.drawUndrawn(wholePath, parentOf);
    if (path.length > 0) drawing.straighten(path, false);
    drawing.setLit(path);
    const points = path.map((node) => drawing.placeOf(node));
    document.getElementById('lit').setAttribute('d', edgesAlong(points, PILL_HEIGHT / 2));
    if (points.length > 0) {
      bringFrameIn(window, frame, asking, view);
      view.reveal(points.slice(0, PATH_NODES_IN_FRAME));
    }
    // Once, for the tiles the view has made as it came onto the path.
    if (drawing.edgesStale) drawing.drawEdges();
  }
  // Asking repaints the overview, and the overview asks: it is started once ask exists.
  let drawOverview = () => {};
  function ask(text) {
    const answers = wordsOf(text).map((word) => answerFor(word, nodes, rootOf, phrases));
    answer.textContent = answers.map((a) => a.line).join('\n');
    const answered = answers.filter((a) => a.node !== null);
    const path = answered.length > 0 ? pathTo(answered[answered.length - 1].node) : [];
    listPath(document, pathList, path, phrases);
    light(path);
    drawOverview();
    painter.request();
  }
  const dragged = startMoving(document, frame, view);
  // A node clicked fills in the laboratory's command where it waits for a number.
  let fillLabCommand = () => false;
  const askAbout = listenForAsks(
    document,
    document.getElementById('node'),
    ask,
    dragged,
    (x, y) => painter.nodeAt(x, y),
    (node) => fillLabCommand(node),
  );
  drawOverview = startOverview(document, nodes, () => drawing.lit, askAbout);
  openView(document, view, frame, drawing, pathTo);
  if (lab === null) {
    document.getElementById('lab-none').hidden = false;
    return;
  }
  const lookups = [...document.querySelectorAll('[data-lookup]')].map((e) =>
    Number(e.dataset.lookup),
  );
  // The drawing follows the forest as the laboratory leaves it: the nodes it draws, with
  // the roots that links hung them under, and what each leaves out now.
  let current = drawing0;
  fillLabCommand = startLab(
    document,
    lab,
    nodes,
    phrases,
    lookups,
    (walked, node, links, moved) => {
      // Where each node stood before, for the nodes to move from there to where they stand now.
      const [oldNodes, oldX, oldY] = [current.nodes, layout.x, layout.y];
      const movedBefore = new Map(drawing.moved);
      current =
        lab.mark().at === 0 && lab.linksChanged === 0
          ? drawing0
          : drawingOfChanged(lab.parent, current.nodes, lookups);
      build(current);
      drawing.labLinks = links;
      ask(node === undefined ? '' : String(node));
      drawing.drawLabLinks();
      for (const x of walked) if (drawing.has(x)) drawing.elementOf(x).classList.add('walked');
      const placed = (x) => {
        if (movedBefore.has(x)) return movedBefore.get(x);
        const i = indexAmong(oldNodes, x);
        return i < 0 ? null : { x: oldX[i], y: oldY[i] };
      };
      if (moved) glide(window, forest, tiles, current, placed);
      painter.request();
    },
  );
}

// What the page's tests take from the script; the page itself starts it.
export {
  shown,
  readWordAsInt,
  wordsOf,
  answerFor,
  pathOf,
  linksFollowed,
  BitReader,
  bitsFor,
  layOut,
  layOutByWalk,
  readDrawing,
  indexAmong,
  layOutDrawing,
  edgePaths,
  TILE_WIDTH,
  tileAt,
  tileBox,
  nodeMarkup,
  markMarkup,
  shapeStyle,
  unpackParents,
  edgesBetween,
  edgesAlong,
  straightened,
  gathered,
  subtreeSpans,
  Tiles,
  LabForest,
  readLabCommand,
  labAddress,
  readLabAddress,
  drawingOfChanged,
  FIND_POLICIES,
  LINK_POLICIES,
  boundsOf,
  detailAt,
  View,
  Painter,
  unpacked,
  overviewBars,
  withThousands,
  Overview,
  shownFor,
  tipFor,
};

if (typeof document !== 'undefined') startPage(document);
