// The laboratory's session: what each operation logs and changes, and undo, redo and reset.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules } = require('./page_fixtures.js');
const page = scriptModules('lab_forest', 'lab_session');

// A chain 0 -> 1 -> 2 -> 3 and 4 alone; the run looked up 0 and 4.
const chain = [1, 2, 3, 3, 4];

test('each operation logs what it cost and tells what it changed, link by link', () => {
  const session = new page.LabSession(new page.LabForest(chain), 5, [0, 4]);
  const found = session.operate({ kind: 'find', nodes: [0], find: 'compression' });
  assert.equal(found.log.add.line, 'find 0 (compression): root 3; 6 links followed, 2 changed');
  assert.deepEqual(found.walked, [0, 1, 2, 3]);
  assert.deepEqual(found.links, [
    [0, 1, 3],
    [1, 2, 3],
  ]);
  assert.equal(found.moved, true);
  const united = session.operate({ kind: 'unify', nodes: [4, 0], find: 'none', link: 'index' });
  assert.equal(united.log.add.line, 'unify 4 0 (index, none): root 4; 1 link followed, 1 changed');
  assert.deepEqual(united.links, [[3, 3, 4]]);
  assert.equal(session.totals().text, 'Since the start: 7 links followed, 3 changed; 1 group now.');
  // A batch is drawn at once, and shows the last node it found.
  const batch = session.operate({ kind: 'looked', nodes: [], find: 'halving' });
  assert.equal(
    batch.log.add.line,
    "the run's 2 lookups again (halving); 1 link followed, 1 changed",
  );
  assert.deepEqual([batch.walked, batch.links, batch.moved, batch.shownNode], [[], [], false, 4]);
});

test('a batch is compared with the batches run from the same forest under other policies, and with no other', () => {
  // A chain of 8, 0 at its foot: none follows 28 links in all, halving far fewer.
  const deep = [1, 2, 3, 4, 5, 6, 7, 7];
  const session = new page.LabSession(new page.LabForest(deep), 8, []);
  const all = (find) => session.operate({ kind: 'all', nodes: [], find }).log.add.line;
  assert.equal(all('none'), 'find every node (none); 28 links followed, 0 changed');
  session.undo();
  assert.match(all('halving'), /; 11 links followed, 8 changed; 2\.5 times fewer than none$/);
  // From the forest halving left, there is nothing to compare with.
  assert.match(all('none'), /changed$/);
  session.reset();
  assert.match(
    all('splitting'),
    /; 1\.\d times fewer than none, 1\.\d times (more|fewer) than halving$/,
  );
  // On a forest of one link a node, compression walks twice what none does, and says why.
  const shallow = new page.LabSession(new page.LabForest([1, 1, 1, 1]), 4, []);
  shallow.operate({ kind: 'all', nodes: [], find: 'none' });
  shallow.undo();
  assert.equal(
    shallow.operate({ kind: 'all', nodes: [], find: 'compression' }).log.add.line,
    'find every node (compression); 6 links followed, 0 changed; 2.0 times more than none ' +
      '(compression walks each path twice)',
  );
});

test('undo, redo and reset take the forest and the counts back and forth, and a new operation ends the redo', () => {
  for (const mostEntries of [page.JOURNAL_ENTRIES, 2]) {
    const lab = new page.LabForest(chain, mostEntries);
    const session = new page.LabSession(lab, 5, []);
    const first = session.operate({ kind: 'find', nodes: [0], find: 'halving' });
    const afterFirst = [Array.from(lab.parents()), session.totals().text];
    session.operate({ kind: 'unify', nodes: [0, 4], find: 'none', link: 'size' });
    assert.deepEqual(session.undo().log, { removeLast: true }, `journal of ${mostEntries}`);
    assert.deepEqual([Array.from(lab.parents()), session.totals().text], afterFirst);
    const redone = session.redo();
    assert.equal(
      redone.log.add.line,
      'unify 0 4 (size, none): root 3; 2 links followed, 1 changed',
    );
    assert.equal(session.redo(), null);
    session.undo();
    session.operate({ kind: 'find', nodes: [4], find: 'none' });
    assert.equal(session.redo(), null);
    assert.equal(session.operations().length, 2);
    // Reset is drawn at once, as undo is: nothing glides back.
    const reset = session.reset();
    assert.deepEqual([reset.log, reset.moved], [{ clear: true }, false]);
    assert.deepEqual(Array.from(lab.parents()), chain);
    assert.equal(
      session.totals().text,
      'Since the start: 0 links followed, 0 changed; 2 groups now.',
    );
    assert.equal(session.undo(), null);
    assert.equal(first.shownNode, 0);
  }
});

// What undo and redo mean, the plain way: the operations done, in order, and those undone,
// last first; the forest is what running the operations done from the start makes of it.
class HistoryModel {
  constructor(parents) {
    this.parents = parents;
    this.done = [];
    this.undone = [];
  }

  apply(step) {
    if (step.kind === 'undo') {
      if (this.done.length > 0) this.undone.push(this.done.pop());
    } else if (step.kind === 'redo') {
      if (this.undone.length > 0) this.done.push(this.undone.pop());
    } else if (step.kind === 'reset') {
      [this.done, this.undone] = [[], []];
    } else {
      this.done.push(step);
      this.undone = [];
    }
  }

  // The forest and the log's lines as the operations done leave them.
  replayed() {
    const lab = new page.LabForest(this.parents);
    const session = new page.LabSession(lab, this.parents.length, [0]);
    const lines = this.done.map((operation) => session.run(operation).log.add.line);
    return { lab, lines };
  }
}

// The forest's state, as the tests compare it.
const stateOf = (lab) => ({
  parent: Array.from(lab.parent),
  size: Array.from(lab.sizes()),
  rank: lab.rank === null ? null : Array.from(lab.rank),
  groups: lab.groups,
  followed: lab.linksFollowed,
  changed: lab.linksChanged,
});

test('random operations, undos, redos and resets under every pair of policies leave the forest and the log as the plain model says', () => {
  // A linear congruential generator in 32 bits, its high bits taken: the low ones repeat soon.
  let seed = 7;
  const random = (below) => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return (seed >>> 16) % below;
  };
  const n = 8;
  // Every node alone, where links tie often, and a forest as unionfind wires it.
  const forests = [Array.from({ length: n }, (_, x) => x)];
  forests.push(Array.from({ length: n }, (_, x) => x + random(n - x)));
  for (const find of page.FIND_POLICIES) {
    for (const link of page.LINK_POLICIES) {
      // A journal long enough, and one so short that undo runs the operations again.
      for (const [parents, mostEntries] of forests.flatMap((f) => [
        [f, page.JOURNAL_ENTRIES],
        [f, 6],
      ])) {
        const lab = new page.LabForest(parents, mostEntries);
        const session = new page.LabSession(lab, n, [0]);
        const model = new HistoryModel(parents);
        const log = [];
        for (let i = 0; i < 120; ++i) {
          const roll = random(10);
          let step;
          if (roll < 3) step = { kind: 'undo' };
          else if (roll < 5) step = { kind: 'redo' };
          else if (roll === 5 && random(4) === 0) step = { kind: 'reset' };
          else if (roll === 5) step = { kind: random(2) === 0 ? 'all' : 'looked', nodes: [], find };
          else if (roll < 8) step = { kind: 'find', nodes: [random(n)], find };
          else step = { kind: 'unify', nodes: [random(n), random(n)], find, link };
          const controls = { undo: () => session.undo(), redo: () => session.redo() };
          controls.reset = () => session.reset();
          const result = (controls[step.kind] ?? (() => session.operate(step)))();
          if (result !== null && result.log.add) log.push(result.log.add.line);
          if (result !== null && result.log.removeLast) log.pop();
          if (result !== null && result.log.clear) log.length = 0;
          model.apply(step);
          const expected = model.replayed();
          const where = `${find}, ${link}, journal of ${mostEntries}, step ${i} (${step.kind})`;
          assert.deepEqual(log, expected.lines, where);
          assert.deepEqual(stateOf(lab), stateOf(expected.lab), where);
        }
      }
    }
  }
});
