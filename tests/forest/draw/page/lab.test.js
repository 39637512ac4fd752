// The laboratory's forest against the library, its undo, its journal, and the drawing of a
// forest it changed.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { scriptModules, contract, phrases } = require('./page_fixtures.js');
const process = require('node:process');
const page = scriptModules('lab_forest', 'lab_commands', 'lab_session', 'lab_address');

test(
  "the laboratory's find and unify follow the library's under every pair of policies",
  { skip: process.env.UNIONFIND_POLICY_REFERENCE === undefined && 'no reference program' },
  () => {
    const { execFileSync } = require('node:child_process');
    // A linear congruential generator in 32 bits, its high bits taken: the low ones repeat soon.
    let seed = 11;
    const random = (below) => {
      seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
      return (seed >>> 16) % below;
    };
    for (const findPolicy of page.FIND_POLICIES) {
      for (const linkPolicy of page.LINK_POLICIES) {
        for (const n of [1, 2, 40, 300]) {
          // A forest as unionfind wires it, every parent at or above its node, or not; Rem's
          // union runs on the first only, as the laboratory allows it.
          const wired = n % 3 === 0 || linkPolicy === 'rem';
          const parents = Array.from({ length: n }, (_, x) =>
            wired ? x + random(n - x) : random(4) === 0 ? x : random(n),
          );
          // A forest with cycles is not one: a node whose walk comes back is made a root.
          for (let x = 0; x < n; ++x) {
            const seen = new Set();
            for (let y = x; parents[y] !== y; y = parents[y]) {
              if (seen.has(y)) {
                parents[y] = y;
                break;
              }
              seen.add(y);
            }
          }
          const operations = Array.from({ length: 3 * n }, () =>
            random(3) === 0
              ? ['find', random(n), findPolicy]
              : ['unify', random(n), random(n), linkPolicy, findPolicy],
          );
          const input = `${n}\n${parents.join(' ')}\n${operations.map((o) => o.join(' ')).join('\n')}\n`;
          const expected = execFileSync(process.env.UNIONFIND_POLICY_REFERENCE, { input })
            .toString()
            .trimEnd()
            .split('\n');
          const lab = new page.LabForest(parents);
          const roots = operations.map(([kind, a, b, link, find]) =>
            kind === 'find' ? lab.find(a, b) : lab.unify(a, b, link, find),
          );
          const sizes = Array.from(lab.parent, (p, x) => (p === x ? lab.sizes()[x] : 0));
          const got = [
            ...roots.map(String),
            `parents ${lab.parent.join(' ')}`,
            `sizes ${sizes.join(' ')}`,
            `groups ${lab.groups}`,
            `followed ${lab.linksFollowed}`,
            `changed ${lab.linksChanged}`,
          ];
          assert.deepEqual(got, expected, `${findPolicy} and ${linkPolicy} on ${n} nodes`);
        }
      }
    }
  },
);

test('the laboratory undoes each operation back to the run as wired, counts and all', () => {
  const parents = [1, 2, 3, 3, 5, 5, 6];
  const lab = new page.LabForest(parents);
  const start = lab.mark();
  const marks = [];
  for (const [a, b] of [
    [0, 4],
    [6, 0],
    [4, 6],
  ]) {
    marks.push(lab.mark());
    lab.unify(a, b, 'rank', 'compression');
  }
  lab.find(0, 'halving');
  assert.equal(lab.groups, 1);
  lab.undoTo(marks[2]); // the last unify found one group: the find after it is undone
  assert.equal(lab.groups, 1);
  lab.undoTo(marks[1]);
  assert.equal(lab.groups, 2);
  lab.undoTo(start);
  assert.deepEqual([...lab.parent], parents);
  assert.deepEqual([lab.groups, lab.linksFollowed, lab.linksChanged, lab.rank], [3, 0, 0, null]);
  assert.deepEqual([lab.sizes()[3], lab.sizes()[5], lab.sizes()[6]], [4, 2, 1]);
});

test('undone, a link by rank gives each root back the rank it had', () => {
  // 1 under 0 and 3 under 2, both ranks 1; then 2 under 0, whose rank becomes 2, undone: the
  // ranks tie again, so 0 goes under 2. Had 0 kept its rank of 2, 2 would go under 0.
  const lab = new page.LabForest([0, 1, 2, 3]);
  lab.unify(0, 1, 'rank', 'none');
  lab.unify(2, 3, 'rank', 'none');
  const before = lab.mark();
  assert.equal(lab.unify(0, 2, 'rank', 'none'), 0);
  lab.undoTo(before);
  assert.equal(lab.unify(2, 0, 'rank', 'none'), 2);
});

test('past the entries it may keep the journal is dropped, and the forest made again from the start', () => {
  const parents = [1, 2, 3, 3, 4]; // 0 under 1 under 2 under 3; 4 alone
  const lab = new page.LabForest(parents, 2);
  const start = lab.mark();
  lab.find(0, 'compression'); // 0 and 1 repointed: the journal full
  lab.find(0, 'none');
  assert.equal(lab.canUndoTo(start), true);
  lab.unify(0, 4, 'rank', 'none'); // the ranks made: one entry too many
  assert.equal(lab.canUndoTo(start), false);
  lab.restart();
  assert.deepEqual([...lab.parent], parents);
  assert.deepEqual([lab.linksFollowed, lab.linksChanged, lab.groups, lab.rank], [0, 0, 2, null]);
  assert.equal(lab.canUndoTo(lab.mark()), true);
});

test('a drawing of part of a changed forest takes in the roots its nodes were hung under, and counts what it leaves out', () => {
  // 0 under 1 under 2, 3 under 2, 4 alone, 5 and 6 under 7. Drawn: 1 and 2, as a page draws
  // the top of a tree; then 2's tree hung under 7, a tree left out.
  const parents = Int32Array.from([1, 2, 7, 2, 4, 7, 7, 7]);
  const drawn = page.drawingOfChanged(parents, Int32Array.from([1, 2]), [0], contract.treeMarks);
  assert.deepEqual([...drawn.nodes], [1, 2, 7]);
  assert.deepEqual([...drawn.parentIndex], [1, 2, 2]);
  // Under 1: 0; under 2: 3; under 7: 5 and 6. The lookup of 0, not drawn, marks its path.
  assert.deepEqual([...drawn.hidden], [1, 1, 2]);
  assert.deepEqual([...drawn.kind], [1, 1, 1]);
  assert.deepEqual(drawn.trees, [{ root: 4, nodes: 1 }]);
  // Node 0 with a child of its own, under a node whose only child it is, which is counted
  // only once 0's subtree is: 3 under 0 under 1 under 2, 2 drawn alone.
  const deep = page.drawingOfChanged(Int32Array.from([1, 2, 2, 0]), [2], [], contract.treeMarks);
  assert.deepEqual([...deep.nodes, ...deep.hidden], [2, 3]);
  // Past a hundred trees left out, the rest are counted together.
  const roots = Int32Array.from({ length: 300 }, (_, x) => x);
  const many = page.drawingOfChanged(roots, Int32Array.from([0]), [], contract.treeMarks);
  assert.equal(many.trees.length, 101);
  assert.deepEqual(many.trees[100], { root: -1, nodes: 199 });
});

test("a command is read by unionfind's rules for its numbers, and refused in one line", () => {
  const commands = 'the commands are find A, unify A B, undo, redo and reset';
  const cases = [
    ['find 3', { kind: 'find', nodes: [3] }],
    ['  unify\t+7 007 ', { kind: 'unify', nodes: [7, 7] }],
    ['undo', { kind: 'undo', nodes: [] }],
    ['reset', { kind: 'reset', nodes: [] }],
    ['', { refusal: `an empty command is not a command: ${commands}.` }],
    ['  flip 3  ', { refusal: `"flip 3" is not a command: ${commands}.` }],
    ['find', { refusal: `"find" is not a command: ${commands}.` }],
    ['unify 1 2 3', { refusal: `"unify 1 2 3" is not a command: ${commands}.` }],
    ['redo 1', { refusal: `"redo 1" is not a command: ${commands}.` }],
    ['find 24', { refusal: 'unionfind: node "24" is out of range; enter a node from 0 to 23' }],
    ['unify 1 x', { refusal: 'unionfind: "x" is not a node number; enter a node from 0 to 23' }],
  ];
  for (const [text, read] of cases) {
    assert.deepEqual(page.readLabCommand(text, 24, phrases), read, JSON.stringify(text));
  }
});

test('the address keeps the operations and reads them back, and refuses what does not fit the page', () => {
  const operations = [
    { kind: 'find', find: 'halving', nodes: [5] },
    { kind: 'unify', link: 'rank', find: 'compression', nodes: [3, 23] },
    { kind: 'all', find: 'none', nodes: [] },
    { kind: 'looked', find: 'splitting', nodes: [] },
  ];
  const address = page.labAddress(operations);
  assert.equal(address, 'f.halving.5~u.rank.compression.3.23~all.none~looked.splitting');
  assert.deepEqual(page.readLabAddress(address, 24), { operations, refused: null });
  for (const refused of [
    'f.none.24', // a node past the last
    'u.size.none.0.24',
    'f.foo.4',
    'f.none',
    'u.none.size.1.2', // the policies in the wrong order
    'all.rank',
    'x.none.1',
    '',
  ]) {
    // Alone, and after a good operation, which is read, and before one, which is not.
    assert.deepEqual(page.readLabAddress(refused, 24), {
      operations: [],
      refused: { part: refused, place: 1 },
    });
    assert.deepEqual(page.readLabAddress(`f.halving.3~${refused}~f.none.4`, 24), {
      operations: [{ kind: 'find', find: 'halving', nodes: [3] }],
      refused: { part: refused, place: 2 },
    });
  }
  assert.equal(
    page.addressRefusal({ part: 'f.foo.4', place: 2 }, 1),
    'The address\'s operation 2, "f.foo.4", is not one this page can run: the operation before ' +
      'it was run.',
  );
  assert.equal(
    page.addressRefusal({ part: '', place: 1 }, 0),
    "The address's operation 1, an empty part, is not one this page can run: nothing was run.",
  );
});

// A window that keeps the addresses it is given, at the path and query string given.
function windowAt(pathname, search) {
  const window = { location: { pathname, search }, addresses: [] };
  window.history = { replaceState: (state, title, url) => window.addresses.push(url) };
  return window;
}

test('the address follows every operation, undo, redo and reset as the whole history reads', () => {
  const lab = new page.LabForest(Array.from({ length: 24 }, (_, x) => Math.min(x + 1, 23)));
  const session = new page.LabSession(lab, 24, [3]);
  const window = windowAt('/run.html', '?run=7');
  const address = new page.LabAddress(window, () => assert.fail('nothing to say'));
  const random = (() => {
    let seed = 5;
    return (n) => (seed = (seed * 48271) % 2147483647) % n;
  })();
  for (let step = 0; step < 300; ++step) {
    const roll = random(10);
    if (roll < 5) {
      session.operate({ kind: 'find', nodes: [random(24)], find: 'halving' });
    } else if (roll < 7) {
      session.operate({
        kind: 'unify',
        nodes: [random(24), random(24)],
        find: 'none',
        link: 'rank',
      });
    } else if (roll < 8) {
      session.undo();
    } else if (roll < 9) {
      session.redo();
    } else if (random(5) === 0) {
      session.reset();
    }
    address.follow(session);
    const whole = page.labAddress(session.operations());
    const expected = `/run.html?run=7${whole === '' ? '' : `#lab=${whole}`}`;
    if (window.addresses.length > 0) {
      assert.equal(window.addresses.at(-1), expected, `step ${step}`);
    }
  }
});

test('past what a browser keeps, the address stops growing, says so once, and follows undo back', () => {
  const said = [];
  const room = 35; // what the path leaves of the most an address may hold: three finds
  const window = windowAt('/'.padEnd(page.ADDRESS_MOST - room, 'p'), '');
  const address = new page.LabAddress(window, (line) => said.push(line));
  const session = new page.LabSession(new page.LabForest([1, 2, 2]), 3, []);
  for (let i = 0; i < 6; ++i) {
    session.operate({ kind: 'find', nodes: [0], find: 'none' });
    address.follow(session);
  }
  const kept = window.addresses.at(-1);
  assert.ok(kept.length <= page.ADDRESS_MOST, kept.length);
  assert.ok(kept.endsWith('p#lab=f.none.0~f.none.0~f.none.0'), kept.slice(-60));
  assert.deepEqual(said, [
    'The address keeps the first 3 operations: a longer one would pass what a browser keeps, ' +
      'so a reload runs those alone.',
  ]);
  for (let i = 0; i < 4; ++i) {
    session.undo();
    address.follow(session);
  }
  assert.ok(window.addresses.at(-1).endsWith('p#lab=f.none.0~f.none.0'));
});

test('every node found by none counts the links each find would follow, and changes nothing', () => {
  const random = (() => {
    let seed = 11;
    return (n) => (seed = (seed * 48271) % 2147483647) % n;
  })();
  const chain = Array.from({ length: 5000 }, (_, x) => Math.min(x + 1, 4999));
  const down = Array.from({ length: 5000 }, (_, x) => Math.max(x - 1, 0));
  const wired = Array.from({ length: 3000 }, (_, x) => x + random(3000 - x));
  for (const parents of [chain, down, wired, [0], []]) {
    const walked = new page.LabForest(parents);
    for (let x = 0; x < parents.length; ++x) walked.find(x, 'none');
    const counted = new page.LabForest(parents);
    counted.findEveryNodeByNone();
    assert.equal(counted.linksFollowed, walked.linksFollowed);
    assert.deepEqual(Array.from(counted.parents()), parents);
    assert.equal(counted.linksChanged, 0);
  }
});
