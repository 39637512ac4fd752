// The readers of the numbers the page packs for its script: the parents, the nodes drawn and
// the overview's bars, each encoding as page_contract.hpp specifies it, the one place it is
// written down. Pure: it owns no state; the alphabet comes from the page's constants.

import { indexAmong } from './trees.js';

/**
 * The drawing: the nodes a page draws, which every part that lays out, draws or paints reads.
 * @typedef {object} Drawing
 * @property {Int32Array} nodes each node drawn, ascending
 * @property {Int32Array} parentIndex each one's parent's index among them
 * @property {Float64Array} hidden the nodes under each that are not drawn
 * @property {Uint8Array} kind 0, 1 on a lookup's path, 2 looked up
 * @property {Array<{ root: number, nodes: number }>} trees the trees left out, root -1 for the rest
 */

/**
 * A bar of the overview: a carried subtree in the row of its depth.
 * @typedef {object} Bar
 * @property {number} node
 * @property {number} size the nodes it holds, its own included
 * @property {number} depth
 * @property {number} left its left edge, counted in nodes
 * @property {boolean} onAPath on a lookup's path
 * @property {boolean} drawn
 */

// Each character's digit in the alphabet, by its code, -1 for a character of no digit.
function digitsOf(alphabet) {
  const digitOf = new Int8Array(128).fill(-1);
  for (let i = 0; i < alphabet.length; ++i) digitOf[alphabet.charCodeAt(i)] = i;
  return digitOf;
}

// Numbers read from a run of bits, lowest first, six a character of the URL-safe base-64
// alphabet, each number in as many bits as it is asked for (up to 31).
class BitReader {
  constructor(text, digitOf) {
    this.text = text;
    this.digitOf = digitOf;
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
      const digit = code >= 0 && code < 128 ? this.digitOf[code] : -1;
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
function unpackParents(text, nodes, packing, digitOf) {
  const reader = new BitReader(text, digitOf);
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

// The nodes a page draws, as it packs them (#drawn-nodes), in typed arrays: each node drawn,
// ascending, its parent's index among them, the nodes under it not drawn, and its kind (0, 1
// on a lookup's path, 2 looked up); then the trees left out whole, { root, nodes }, root -1
// for the rest of them. listed says whether the page lists the drawn nodes' parents, else
// carried holds every node's. Null for a text that does not hold a drawing.
function readDrawing(text, listed, carried, digitOf) {
  const numbers = unpacked(text, digitOf);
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

// The numbers the page holds for the overview, each a run of characters of the URL-safe
// base-64 alphabet: five bits a character, lowest first, a character of 32 and up saying that
// more follow.
function unpacked(text, digitOf) {
  const numbers = [];
  let number = 0;
  let weight = 1;
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    const digit = code < 128 ? digitOf[code] : -1;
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

export { digitsOf, BitReader, bitsFor, unpackParents, readDrawing, unpacked, overviewBars };
