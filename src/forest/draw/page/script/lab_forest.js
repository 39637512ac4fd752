// The forest as the laboratory changes it, by the library's own find and unify, with the
// journal that undoes them. It owns the parents, sizes, ranks, counts and journal, and knows
// whether Rem's union may run.

// The forest as the laboratory changes it, by the library's own rules (UnionFind::find and
// the four-argument unify): its parents, each root's group size, the groups, the ranks made all
// 0 on the first link by rank, and the work counted as the library counts it. linksFollowed
// counts each move of a walk from one node to another (a halving jump is one; compression
// walks up to the root, then again as it repoints), linksChanged each parent written with a
// new value. Every parent written goes into the journal, with the node and its old parent, and
// with what it changed, so that an operation can be undone.
const FIND_POLICIES = ['none', 'compression', 'halving', 'splitting'];
const [
  JOURNAL_PARENT,
  JOURNAL_SIZE,
  JOURNAL_RANK,
  JOURNAL_GROUPS,
  JOURNAL_RANKS_MADE,
  JOURNAL_ABOVE_BROKEN,
] = [0, 1, 2, 3, 4, 5];
// Past this many entries the journal is dropped, and undo runs the operations again instead.
const JOURNAL_ENTRIES = 10000000;
const LINK_POLICIES = ['size', 'rank', 'index', 'rem'];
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
    this.size = null; // by root, its group's nodes: made when first asked for
    this.groups = 0;
    for (let x = 0; x < n; ++x) if (this.parent[x] === x) ++this.groups;
    this.rank = null;
    // What ended "every parent at or above its node", which Rem's union needs: null while it
    // holds; { node, parent } for a listing that gives a node a parent below it; or { node,
    // parent, link } for the link by size or rank that hung a root under a lower one.
    this.belowNode = null;
    for (let x = 0; x < n && this.belowNode === null; ++x) {
      if (this.parent[x] < x) this.belowNode = { node: x, parent: this.parent[x] };
    }
    this.linksFollowed = 0;
    this.linksChanged = 0;
    // What each write replaced, three numbers an entry: what it was (JOURNAL_*), the node or
    // the count, and the old value; up to mostEntries entries, past which it is dropped.
    this.journal = new Int32Array(3 * 1024);
    this.entries = 0;
    this.journalDropped = false;
  }

  // Each root's group size, made on the first link by size from the forest as it stands:
  // each walk stops at the first node whose root is known, recording it along the way, linear
  // however deep the trees.
  sizes() {
    if (this.size !== null) return this.size;
    const n = this.parent.length;
    this.size = new Int32Array(n);
    const rootOf = new Int32Array(n).fill(-1);
    const p = this.parent;
    for (let x = 0; x < n; ++x) {
      let y = x;
      while (rootOf[y] < 0 && p[y] !== y) y = p[y];
      const root = rootOf[y] >= 0 ? rootOf[y] : y;
      for (let z = x; rootOf[z] < 0; z = p[z]) rootOf[z] = root;
      ++this.size[root];
    }
    return this.size;
  }

  // find(x, 'none') of every node, which changes nothing: its links followed are the sum of
  // the nodes' depths, each depth had from its parent's, linear however deep the trees.
  findEveryNodeByNone() {
    const p = this.parent;
    const n = p.length;
    const depth = new Int32Array(n).fill(-1);
    const waiting = new Int32Array(n); // the nodes of a walk whose depths are not known yet
    let sum = 0;
    for (let x = 0; x < n; ++x) {
      let count = 0;
      let y = x;
      while (depth[y] < 0 && p[y] !== y) {
        waiting[count++] = y;
        y = p[y];
      }
      if (depth[y] < 0) depth[y] = 0;
      for (let d = depth[y]; count > 0;) depth[waiting[--count]] = ++d;
      sum += depth[x];
    }
    this.linksFollowed += sum;
  }

  // A node's parent as the forest stands.
  parentOf(node) {
    return this.parent[node];
  }

  // Every node's parent as the forest stands, to read, not to write.
  parents() {
    return this.parent;
  }

  // Whether the forest stands as it was made: nothing done, or all of it undone.
  isAsMade() {
    return this.entries === 0 && this.linksChanged === 0;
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

  // What keeps Rem's union from running, as belowNode says, or null where it may.
  remBlocked() {
    return this.belowNode;
  }

  // Merges the groups of a and b, each root found under the find policy, one hung under the
  // other as the link policy says (on a tie b's under a's); the merged root. Under 'rem', by
  // Rem's union instead, as the library runs it.
  unify(a, b, link, policy, walked = () => {}) {
    if (link === 'rem') {
      if (this.belowNode === null) return this.unifyByRem(a, b, walked);
      link = 'index'; // as the library does where Rem's union may not run
      policy = 'halving';
    }
    let rootA = this.find(a, policy, walked);
    let rootB = this.find(b, policy, walked);
    if (rootA === rootB) return rootA;
    const size = this.sizes();
    if (link === 'size' && size[rootA] < size[rootB]) [rootA, rootB] = [rootB, rootA];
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
    if (rootB > rootA && this.belowNode === null) {
      this.belowNode = { node: rootB, parent: rootA, link };
      this.record(JOURNAL_ABOVE_BROKEN, 0, 0);
    }
    this.record(JOURNAL_SIZE, rootA, size[rootA]);
    this.record(JOURNAL_GROUPS, this.groups, 0);
    size[rootA] += size[rootB];
    --this.groups;
    return rootA;
  }

  // Rem's union with splicing, as UnionFind::uniteRem: the two paths walked together, up
  // from the node whose parent is the lower; a root there takes the other side's parent and
  // the union is done, any other node takes it too (the splice) and the walk goes on from its
  // old parent. Each step up is a link followed. The group sizes are kept by the two roots,
  // found before without counting, the higher of which ends the root; the merged root.
  // (The library recounts the sizes when next read instead; the two agree whenever read.)
  unifyByRem(a, b, walked) {
    const p = this.parent;
    const rootOf = (x) => {
      while (p[x] !== x) x = p[x];
      return x;
    };
    const [rootA, rootB] = [rootOf(a), rootOf(b)];
    const size = rootA === rootB ? null : this.sizes(); // as the forest stands before
    let [x, y] = [a, b];
    walked(x);
    walked(y);
    while (p[x] !== p[y]) {
      if (p[x] > p[y]) [x, y] = [y, x];
      const up = p[x];
      this.setParent(x, p[y]);
      if (up === x) break;
      x = up;
      ++this.linksFollowed;
      walked(x);
    }
    if (rootA === rootB) return rootA;
    const [above, below] = rootA > rootB ? [rootA, rootB] : [rootB, rootA];
    this.record(JOURNAL_SIZE, above, size[above]);
    size[above] += size[below];
    this.record(JOURNAL_GROUPS, this.groups, 0);
    --this.groups;
    return above;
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
    const at = 3 * this.entries++;
    this.journal[at] = what;
    this.journal[at + 1] = x;
    this.journal[at + 2] = old;
  }

  // The parents written since the journal stood at `at`, each node once: [node, its parent
  // before, its parent now].
  linksChangedSince(at) {
    const links = new Map();
    for (let i = at; i < this.entries; ++i) {
      const [what, node, old] = this.entry(i);
      if (what === JOURNAL_PARENT && !links.has(node)) links.set(node, old);
    }
    return [...links].map(([node, old]) => [node, old, this.parent[node]]);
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
    const j = this.journal;
    while (this.entries > mark.at) {
      const at = 3 * --this.entries;
      const [what, x, old] = [j[at], j[at + 1], j[at + 2]];
      if (what === JOURNAL_PARENT) this.parent[x] = old;
      else if (what === JOURNAL_SIZE) this.size[x] = old;
      else if (what === JOURNAL_RANK) this.rank[x] = old;
      else if (what === JOURNAL_GROUPS) this.groups = x;
      else if (what === JOURNAL_ABOVE_BROKEN) this.belowNode = null;
      else this.rank = null;
    }
    this.linksFollowed = mark.followed;
    this.linksChanged = mark.changed;
  }
}

export { FIND_POLICIES, JOURNAL_ENTRIES, LINK_POLICIES, LabForest };
