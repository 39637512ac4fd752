// Walks over a forest of parents: a node's path to its root, each node's children, and where
// a node stands among sorted nodes. Pure: it owns no state.

// The nodes from a node up to its root.
function pathOf(node, parentOf) {
  const path = [node];
  for (let x = node; parentOf(x) !== x; x = parentOf(x)) path.push(parentOf(x));
  return path;
}

// A node's root, walked to without keeping the path.
function rootOf(node, parentOf) {
  let x = node;
  while (parentOf(x) !== x) x = parentOf(x);
  return x;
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

// The index of a path's first node drawn, -1 for none. What is drawn holds each drawn node's
// parent, so the drawn nodes of a path run from the first of them to its root, and the first
// is found by halving, however long the path.
function firstDrawn(path, isDrawn) {
  let [first, none] = [0, path.length];
  while (first < none) {
    const middle = (first + none) >> 1;
    if (isDrawn(path[middle])) none = middle;
    else first = middle + 1;
  }
  return first === path.length ? -1 : first;
}

export { firstDrawn, rootOf, pathOf, childListsOf, indexAmong };
