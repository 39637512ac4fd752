// The laboratory's session: the operations run on its forest, what each costs and says, and
// undo, redo and reset. Pure: it owns the operations done and undone; the forest owns its
// parents and counts.

import { withThousands } from './words.js';

// "1 link" or "2 links", the count with thousands.
function linksCounted(count) {
  return `${withThousands(count)} ${count === 1 ? 'link' : 'links'}`;
}

// What the totals say, and their numbers.
function totalsOf(lab) {
  const { linksFollowed: followed, linksChanged: changed, groups } = lab;
  const text =
    `Since the start: ${linksCounted(followed)} followed, ${withThousands(changed)} changed; ` +
    `${withThousands(groups)} ${groups === 1 ? 'group' : 'groups'} now.`;
  return { text, followed, changed, groups };
}

/**
 * A laboratory change: what an operation, undo, redo or reset did, for the page to show.
 * @typedef {object} LabChange
 * @property {number[]} walked the nodes a single find or unify stood on
 * @property {number | undefined} shownNode the node to ask about after it
 * @property {number | undefined} alsoShown after a unify, B: its path is lit with A's
 * @property {[number, number, number][]} links each link changed: node, parent before, now
 * @property {boolean} moved whether the nodes glide to where they stand now
 * @property {object} log { add: { line, followed, changed } }, { removeLast } or { clear }
 */

// Operations run on a LabForest, in order, each undoable: find A, unify A B, every node found
// ("all") and the run's lookups found again ("looked"), each with the policies it ran under.
// Each call that changes the forest returns what changed, for the page to show:
// { walked, shownNode, alsoShown, links, moved, log }, log saying what became of the log's lines:
// { add: line } for an operation run, { removeLast: true } for one undone, { clear: true }.
class LabSession {
  constructor(lab, nodes, lookups) {
    this.lab = lab;
    this.nodes = nodes;
    this.lookups = lookups;
    this.start = lab.mark();
    this.done = []; // each operation run, with the mark before it
    this.undone = [];
    // The forests the operations leave, each by a number: 0 the forest as made, and a new one
    // for each operation run. The batches run, each with the forest it started from, outlive
    // undo, so that a batch is compared with those run from the very same forest.
    this.state = 0;
    this.states = 0;
    this.batches = [];
  }

  // The operations done, as they were given.
  operations() {
    return this.done.map((d) => d.operation);
  }

  operationCount() {
    return this.done.length;
  }

  lastOperation() {
    return this.done.at(-1)?.operation;
  }

  totals() {
    return totalsOf(this.lab);
  }

  // Why an operation cannot run on the forest as it stands, in one line, or null: a unify
  // under rem where some parent lies below its node.
  refusalOf(operation) {
    if (operation.kind !== 'unify' || operation.link !== 'rem') return null;
    const blocked = this.lab.remBlocked();
    if (blocked === null) return null;
    const needs = "rem can't run: Rem's union needs every parent at or above its node";
    if (blocked.link === undefined) {
      return `${needs}, and this run's listing gives node ${blocked.node} the parent ${blocked.parent}.`;
    }
    return (
      `${needs}, and the link by ${blocked.link} that hung root ${blocked.node} under ` +
      `${blocked.parent} ended that: undo it, or reset.`
    );
  }

  // Runs a new operation: what was undone can no longer be redone.
  operate(operation) {
    this.undone = [];
    return this.run(operation);
  }

  undo() {
    const last = this.done.pop();
    if (last === undefined) return null;
    if (this.lab.canUndoTo(last.before)) {
      this.lab.undoTo(last.before);
    } else {
      // The journal grew too long to keep: the operations before are run again from the start.
      this.lab.restart();
      for (const d of this.done) this.apply(d.operation);
    }
    this.undone.push(last.operation);
    this.state = last.from;
    const shownNode = last.operation.nodes[0];
    return { walked: [], shownNode, links: [], moved: false, log: { removeLast: true } };
  }

  redo() {
    const operation = this.undone.pop();
    return operation === undefined ? null : this.run(operation);
  }

  reset() {
    if (this.lab.canUndoTo(this.start)) this.lab.undoTo(this.start);
    else this.lab.restart();
    this.done = [];
    this.undone = [];
    this.state = 0;
    return { walked: [], shownNode: undefined, links: [], moved: false, log: { clear: true } };
  }

  // Runs an operation and logs it.
  run(operation) {
    const { lab } = this;
    const before = lab.mark();
    const walked = new Set();
    const { kind } = operation;
    const { said, shownNode, alsoShown } = this.apply(operation, (x) => walked.add(x));
    const followed = lab.linksFollowed - before.followed;
    const changed = lab.linksChanged - before.changed;
    const single = kind === 'find' || kind === 'unify';
    const from = this.state;
    const compared = single ? '' : this.comparedWithBatches(operation, from, followed);
    const line =
      `${said}; ${linksCounted(followed)} followed, ${withThousands(changed)} changed` + compared;
    this.done.push({ operation, before, from });
    this.state = ++this.states;
    if (!single) this.batches.push({ from, kind, find: operation.find, followed });
    return {
      walked: single ? [...walked] : [],
      shownNode,
      alsoShown,
      // The links a single operation changed, each once.
      links: single ? lab.linksChangedSince(before.at) : [],
      moved: single, // a batch, as undo and reset, is drawn after at once
      log: { add: { line, followed, changed } },
    };
  }

  // How a batch's links followed compare with the latest batch of its kind run from the same
  // forest under each other find policy: "; 7.3 times fewer than none, as many as halving".
  comparedWithBatches(operation, from, followed) {
    const latest = new Map();
    for (const batch of this.batches) {
      const same = batch.from === from && batch.kind === operation.kind;
      if (same && batch.find !== operation.find) latest.set(batch.find, batch.followed);
    }
    const words = [];
    for (const [find, other] of latest) {
      if (other === 0 || followed === 0) continue;
      const times = (a, b) => (a / b).toFixed(1);
      if (other > followed) words.push(`${times(other, followed)} times fewer than ${find}`);
      else if (other < followed) words.push(`${times(followed, other)} times more than ${find}`);
      else words.push(`as many as ${find}`);
    }
    if (words.length === 0) return '';
    const twice =
      operation.find === 'compression' && (latest.get('none') ?? Infinity) < followed
        ? ' (compression walks each path twice)'
        : '';
    return `; ${words.join(', ')}${twice}`;
  }

  // Applies an operation to the forest: what the log says of it, and the node to show.
  apply(operation, walk = () => {}) {
    const { lab } = this;
    const { kind, find, link } = operation;
    const [a, b] = operation.nodes;
    if (kind === 'find') {
      return { said: `find ${a} (${find}): root ${lab.find(a, find, walk)}`, shownNode: a };
    }
    if (kind === 'unify') {
      const groups = lab.groups;
      const root = lab.unify(a, b, link, find, walk);
      const done = lab.groups === groups ? `already one group, under root ${root}` : `root ${root}`;
      const policies = link === 'rem' ? 'rem' : `${link}, ${find}`; // rem finds no root first
      return { said: `unify ${a} ${b} (${policies}): ${done}`, shownNode: a, alsoShown: b };
    }
    const batch = kind === 'all' ? Array.from({ length: this.nodes }, (_, x) => x) : this.lookups;
    if (kind === 'all' && find === 'none') lab.findEveryNodeByNone();
    else for (const x of batch) lab.find(x, find);
    const said =
      kind === 'all'
        ? `find every node (${find})`
        : `the run's ${withThousands(this.lookups.length)} lookups again (${find})`;
    return { said, shownNode: batch.length > 0 ? batch[batch.length - 1] : undefined };
  }
}

export { LabSession };
