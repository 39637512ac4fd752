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
    assert.deepEqual(session.reset().log, { clear: true });
    assert.deepEqual(Array.from(lab.parents()), chain);
    assert.equal(
      session.totals().text,
      'Since the start: 0 links followed, 0 changed; 2 groups now.',
    );
    assert.equal(session.undo(), null);
    assert.equal(first.shownNode, 0);
  }
});
