// The laboratory's commands and address read and written, and the drawing of a forest it
// changed. Pure: it owns no state.

import { FIND_POLICIES, LINK_POLICIES } from './lab_forest.js';
import { indexAmong, pathOf } from './trees.js';
import { answerFor, shown, wordsOf } from './words.js';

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
function labAddressPart(o) {
  const named = { find: 'f', unify: 'u' };
  const words = [...(o.kind === 'unify' ? [o.link] : []), o.find, ...o.nodes.map(String)];
  return [named[o.kind] ?? o.kind, ...words].join('.');
}

function labAddress(operations) {
  return operations.map(labAddressPart).join('~');
}

// One part of an address read: the operation, or null where it is none on a page of nodes.
function readLabAddressPart(part, nodes) {
  const [kind, ...words] = part.split('.');
  const numbers = words.filter((w) => /^[0-9]+$/.test(w)).map(Number);
  if (numbers.some((n) => n >= nodes)) return null;
  const names = words.filter((w) => !/^[0-9]+$/.test(w));
  const findOk = (name) => FIND_POLICIES.includes(name);
  if (kind === 'f' && names.length === 1 && findOk(names[0]) && numbers.length === 1) {
    return { kind: 'find', find: names[0], nodes: numbers };
  }
  const linkOk = names.length === 2 && LINK_POLICIES.includes(names[0]) && findOk(names[1]);
  if (kind === 'u' && linkOk && numbers.length === 2) {
    return { kind: 'unify', link: names[0], find: names[1], nodes: numbers };
  }
  if ((kind === 'all' || kind === 'looked') && names.length === 1 && findOk(names[0])) {
    return { kind, find: names[0], nodes: [] };
  }
  return null;
}

// An address read as far as it goes: its operations up to the first part that is none, and
// that part, with its place (from 1), where there is one.
function readLabAddress(text, nodes) {
  const operations = [];
  const parts = text.split('~');
  for (const [i, part] of parts.entries()) {
    const operation = readLabAddressPart(part, nodes);
    if (operation === null) return { operations, refused: { part, place: i + 1 } };
    operations.push(operation);
  }
  return { operations, refused: null };
}

// What the page says of an address it could not read whole, in one line.
function addressRefusal(refused, ran) {
  const what = refused.part === '' ? 'an empty part' : shown(refused.part);
  const operations = ran === 1 ? 'the operation before it was' : `the ${ran} before it were`;
  return (
    `The address's operation ${refused.place}, ${what}, is not one this page can run: ` +
    `${ran === 0 ? 'nothing was run' : `${operations} run`}.`
  );
}

// What the page draws of the forest of parents once the laboratory has changed it: the nodes
// it drew, and the roots above them that a link hung them under, each with the nodes under it
// not drawn now; the trees left out whole as they stand now (past treeMarks of them, as the
// page's constants say, the rest together); and the lookups' paths in the forest as it is.
// Linear in the nodes.
function drawingOfChanged(parents, drawnBefore, lookups, treeMarks) {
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
    if (trees.length < treeMarks) trees.push({ root: x, nodes: size[x] });
    else if (trees.length === treeMarks) trees.push({ root: -1, nodes: size[x] });
    else trees[treeMarks].nodes += size[x];
  }
  return { nodes, parentIndex, hidden, kind, trees };
}

export {
  addressRefusal,
  labAddressPart,
  labNode,
  LAB_COMMANDS,
  readLabCommand,
  labAddress,
  readLabAddress,
  drawingOfChanged,
};
